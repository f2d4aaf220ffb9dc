// The registry of socket message types: for each type number, the loader of the one function
// that serves both directions of that message. Given only an envelope positioned at the body,
// the function reads the body and returns the message record; given a record as well, it
// writes the record as the body (and returns null).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json_fwd.hpp>

#include "messaging/NMBaseMessage.h"

namespace acre {

class MessageRequire {
  public:
    using Handler = std::function<nlohmann::json(NMBaseMessage&, const nlohmann::json* record)>;
    using Loader = Handler (*)();

    // The message types of this program; docs/messaging.md gives their bodies.
    enum Type : int16_t {
        HEARTBEAT = 1,  // {"time": long}
        CHAT_LINE = 2,  // {"from": text, "text": text, "time": long}
    };

    static std::map<int, Loader> registry();
};

}  // namespace acre
