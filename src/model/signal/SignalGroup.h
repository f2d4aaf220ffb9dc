// A named group of signal ids. Each id is taken from the bus's global counter when the group
// is built, so ids depend only on the order in which groups and names ask for them.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace acre {

class SignalGroup {
  public:
    explicit SignalGroup(std::string name) : name_(std::move(name)) {}
    virtual ~SignalGroup() = default;
    SignalGroup(const SignalGroup&) = delete;
    SignalGroup& operator=(const SignalGroup&) = delete;

    const std::string& name() const { return name_; }
    // The id of `signal`, or nullopt when this group does not define it (emitting nullopt
    // does nothing).
    std::optional<int> id(std::string_view signal) const;

  protected:
    // Takes the next global id for `signal`.
    int define(std::string signal);

  private:
    std::string name_;
    std::map<std::string, int, std::less<>> ids_;
};

}  // namespace acre
