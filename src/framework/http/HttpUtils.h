// One HTTP request handed to a callback: the answer text for get and post, the decoded JSON
// record for getJSON. The callback runs exactly once per request, from the frame loop's HTTP
// pump, with nothing when the status was outside 200 to 206, no answer came, or (getJSON) the
// text was not JSON. When `owner` is given and has gone by then, it is not called.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace acre {

class HttpUtils {
  public:
    using TextCallback = std::function<void(const std::optional<std::string>& text)>;
    using JsonCallback = std::function<void(const std::optional<nlohmann::json>& record)>;

    // `data`, when not empty, is sent as the request body.
    static void get(const std::string& url, TextCallback callback, const std::string& data = "",
                    std::weak_ptr<const void> owner = {});
    static void post(const std::string& url, TextCallback callback, const std::string& data = "",
                     std::weak_ptr<const void> owner = {});
    static void getJSON(const std::string& url, JsonCallback callback, const std::string& data = "",
                        std::weak_ptr<const void> owner = {});
};

}  // namespace acre
