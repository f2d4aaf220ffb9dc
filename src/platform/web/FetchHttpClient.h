// The HTTP client of the browser build, on its fetch: the default behind Service<HttpClient>.
// Only the page's own server, or one that allows it by CORS, can be reached.
#pragma once

#include "platform/HttpClient.h"
#include "platform/web/Fetch.h"

namespace acre {

class FetchHttpClient final : public HttpClient {
  public:
    void send(HttpRequest request, Callback callback,
              std::weak_ptr<const void> owner = {}) override;
    // The browser moves requests on between frames; this hands out the answers.
    void pump(double budgetSeconds) override;
    size_t pending() const override { return fetch_.running(); }

  private:
    Fetch fetch_;
};

}  // namespace acre
