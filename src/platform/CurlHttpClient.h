// The HTTP client on libcurl's multi interface: the default behind Service<HttpClient>.
#pragma once

#include "platform/CurlMulti.h"
#include "platform/HttpClient.h"

namespace acre {

class CurlHttpClient final : public HttpClient {
  public:
    void send(HttpRequest request, Callback callback,
              std::weak_ptr<const void> owner = {}) override;
    void pump(double budgetSeconds) override;
    size_t pending() const override { return multi_.running(); }

  private:
    CurlMulti multi_;
};

}  // namespace acre
