/*
 * Finds a signal's id in two steps, first the group by name, then the signal within it. Groups are
 * created on demand and owned by one static map.
 */
#include "model/signal/Signal.h"

#include <map>
#include <memory>
#include <string>

#include "model/signal/SignalGamePlay.h"
#include "platform/Log.h"

namespace acre {

const SignalGroup* Signal::get(std::string_view group) {
    static std::map<std::string, std::unique_ptr<SignalGroup>, std::less<>> groups;
    if (auto it = groups.find(group); it != groups.end()) return it->second.get();
    std::unique_ptr<SignalGroup> made;
    if (group == "GamePlay") made = std::make_unique<SignalGamePlay>();
    // An unknown name is not stored, so each lookup of it logs again.
    if (!made) {
        Log::error("signal group \"{}\" does not exist", group);
        return nullptr;
    }
    return groups.emplace(std::string(group), std::move(made)).first->second.get();
}

std::optional<int> Signal::id(std::string_view group, std::string_view signal) {
    const SignalGroup* found = get(group);
    return found ? found->id(signal) : std::nullopt;
}

}  // namespace acre
