/*
 * Sends HTTP requests through Fetch and turns each raw result into an HttpResponse. send only
 * starts the request; the conversion and the caller's callback run later, inside pump, once the
 * browser has finished it.
 */
#include "platform/web/FetchHttpClient.h"

#include "platform/Log.h"
#include "platform/ZipArchive.h"

namespace acre {

std::unique_ptr<HttpClient> HttpClient::makeDefault() {
    return std::make_unique<FetchHttpClient>();
}

// owner_before compares control blocks: two empty weak_ptrs rank equal, while an expired one still
// has its block and so ranks before or after an empty one. With an expired owner the callback is
// dropped.
void FetchHttpClient::send(HttpRequest request, Callback callback,
                           std::weak_ptr<const void> owner) {
    // An owner never given is told apart from one that has expired.
    const bool hasOwner = owner.owner_before(std::weak_ptr<const void>{}) ||
                          std::weak_ptr<const void>{}.owner_before(owner);
    // Copied out because `request` is gone by the time the answer arrives.
    const bool unpack = request.unpack;
    const std::string what = request.method + " " + request.url;
    fetch_.start(request.method, request.url, request.body, request.timeoutSeconds,
                 [=, callback = std::move(callback)](Fetch::Result& result) {
                     HttpResponse response;
                     response.status = result.status;
                     if (result.status == 0) {
                         response.error = result.error;
                     } else if (result.status < 200 || result.status > 206) {
                         response.error = fmt::format("HTTP status {}", result.status);
                     } else if (result.body.size() > kMaxBodyBytes) {
                         response.error = "body too large";
                     } else if (unpack) {
                         // The cap holds twice: for the packed body above and here for the
                         // unpacked one.
                         response.body = ZipArchive::unpackBytes(result.body, what, kMaxBodyBytes);
                         if (!response.body) response.error = "cannot unpack the body";
                     } else {
                         response.body = std::move(result.body);
                     }
                     if (!response.ok()) Log::warn("http {} failed: {}", what, response.error);
                     if (!hasOwner) return callback(response);
                     // The owner stays alive while its callback runs.
                     if (auto keep = owner.lock()) callback(response);
                 });
}

void FetchHttpClient::pump(double) {
    // The time budget is ignored: all the finished answers are handed out in one call.
    fetch_.pump();
}

}  // namespace acre
