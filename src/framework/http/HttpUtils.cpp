/*
 * Turns each call into an HttpRequest for the shared HttpClient and reduces the response to what
 * the caller wants. get and post pass the body on as it came; getJSON puts a parsing step between
 * the body and the caller's callback.
 */
#include "framework/http/HttpUtils.h"

#include <nlohmann/json.hpp>

#include "platform/HttpClient.h"
#include "platform/JsonLimits.h"
#include "platform/Log.h"
#include "platform/Service.h"

namespace acre {
namespace {

void send(const char* method, const std::string& url, const std::string& data,
          std::weak_ptr<const void> owner, HttpUtils::TextCallback callback) {
    HttpRequest request;
    request.method = method;
    request.url = url;
    request.body = data;
    // The owner travels beside the callback, not inside it, so the client can check it when the
    // answer arrives.
    Service<HttpClient>::get().send(
        std::move(request),
        [callback = std::move(callback)](const HttpResponse& response) { callback(response.body); },
        std::move(owner));
}

}  // namespace

void HttpUtils::get(const std::string& url, TextCallback callback, const std::string& data,
                    std::weak_ptr<const void> owner) {
    send("GET", url, data, std::move(owner), std::move(callback));
}

void HttpUtils::post(const std::string& url, TextCallback callback, const std::string& data,
                     std::weak_ptr<const void> owner) {
    send("POST", url, data, std::move(owner), std::move(callback));
}

void HttpUtils::getJSON(const std::string& url, JsonCallback callback, const std::string& data,
                        std::weak_ptr<const void> owner) {
    send("GET", url, data, std::move(owner),
         [url, callback = std::move(callback)](const std::optional<std::string>& text) {
             // No text means there is nothing to parse, so the caller gets nothing and no parse
             // warning is logged.
             if (!text) return callback(std::nullopt);
             std::string why;
             std::optional<nlohmann::json> record =
                 parseJsonWithin(*text, JsonLimits::kHttpAnswer, why);
             // A refused text is logged with its reason, and the empty record still goes to the
             // callback below, so the caller hears of the failure.
             if (!record) Log::warn("getJSON {}: the answer {}", url, why);
             callback(record);
         });
}

}  // namespace acre
