// The registry of signal groups by name. A group is built on its first lookup and kept for the
// whole process, so its ids never change once handed out.
#pragma once

#include <optional>
#include <string_view>

#include "model/signal/SignalGroup.h"

namespace acre {

class Signal {
  public:
    // The group, or nullptr (logged) when no group has that name.
    static const SignalGroup* get(std::string_view group);
    // The id of `signal` in `group`; nullopt when either is unknown.
    static std::optional<int> id(std::string_view group, std::string_view signal);
};

}  // namespace acre
