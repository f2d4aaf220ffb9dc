/*
 * Turns each request into a curl transfer and its result into one HttpResponse. send() sets up the
 * handle and gives it to the multi object; collect() gathers the body while pump() runs, and on
 * completion answerOf() builds the response for the callback. One Exchange per request carries the
 * state between these steps.
 */
#include "platform/CurlHttpClient.h"

#include "platform/Log.h"
#include "platform/ZipArchive.h"

namespace acre {
namespace {

// Curl holds raw pointers into this object, for the received bytes and for the request body, so it
// must outlive the transfer.
struct Exchange {
    HttpRequest request;
    HttpClient::Callback callback;
    std::weak_ptr<const void> owner;
    bool hasOwner = false;
    std::string received;
    bool tooLarge = false;
};

// Curl calls this for each piece of the body. Returning less than it was given makes curl abort
// the transfer, and the flag lets answerOf() name the real cause instead of a write error.
size_t collect(char* data, size_t size, size_t count, void* user) {
    auto* exchange = static_cast<Exchange*>(user);
    size_t n = size * count;
    if (exchange->received.size() + n > CurlHttpClient::kMaxBodyBytes) {
        exchange->tooLarge = true;
        return 0;
    }
    exchange->received.append(data, n);
    return n;
}

HttpResponse answerOf(Exchange& exchange, CURL* easy, CURLcode result) {
    HttpResponse response;
    response.status = CurlMulti::statusOf(easy, result);
    if (result != CURLE_OK) {
        response.error = exchange.tooLarge ? "body too large" : curl_easy_strerror(result);
    } else if (response.status < 200 || response.status > 206) {
        // Only 200 to 206 count as success: a 204 passes with an empty body, while a 304 is an
        // error.
        response.error = fmt::format("HTTP status {}", response.status);
    } else if (exchange.request.unpack) {
        response.body = ZipArchive::unpackBytes(exchange.received, exchange.request.url,
                                                CurlHttpClient::kMaxBodyBytes);
        if (!response.body) response.error = "cannot unpack the body";
    } else {
        // The bytes are moved out, so an exchange can be answered only once.
        response.body = std::move(exchange.received);
    }
    return response;
}

}  // namespace

std::unique_ptr<HttpClient> HttpClient::makeDefault() {
    return std::make_unique<CurlHttpClient>();
}

void CurlHttpClient::send(HttpRequest request, Callback callback, std::weak_ptr<const void> owner) {
    auto exchange = std::make_shared<Exchange>();
    // An owner never given is told apart from one that has expired.
    exchange->hasOwner = owner.owner_before(std::weak_ptr<const void>{}) ||
                         std::weak_ptr<const void>{}.owner_before(owner);
    // This move empties the parameter, so the test for a given owner has to come first.
    exchange->owner = std::move(owner);
    exchange->request = std::move(request);
    exchange->callback = std::move(callback);

    const HttpRequest& r = exchange->request;
    CURL* easy = CurlMulti::makeEasy(r.url);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(r.timeoutSeconds * 1000));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, exchange.get());
    if (r.method == "POST") {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
    } else if (r.method != "GET") {
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, r.method.c_str());
    }
    if (!r.body.empty()) {
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
        // Curl does not copy this data; it stays valid because r refers to the request inside the
        // exchange. The explicit size lets the body contain zero bytes.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r.body.data());
        // A body on a GET keeps the method: curl would otherwise turn it into a POST.
        if (r.method == "GET") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "GET");
    } else if (r.method == "POST") {
        // Without a stated size of 0, curl would ask its read callback for a body.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, 0L);
    }
    // The captured pointer keeps the exchange alive until the transfer is done or dropped.
    multi_.add(easy, [exchange](CURL* handle, CURLcode result) {
        HttpResponse response = answerOf(*exchange, handle, result);
        if (!response.ok()) {
            Log::warn("http {} {} failed: {}", exchange->request.method, exchange->request.url,
                      response.error);
        }
        if (!exchange->hasOwner) return exchange->callback(response);
        // The owner stays alive while its callback runs.
        if (auto keep = exchange->owner.lock()) exchange->callback(response);
    });
}

void CurlHttpClient::pump(double budgetSeconds) {
    multi_.pump(budgetSeconds);
}

}  // namespace acre
