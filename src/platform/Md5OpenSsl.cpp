#include <openssl/evp.h>

#include "platform/Md5.h"

namespace acre {
namespace {

// Fetched once: with the legacy EVP_md5(), OpenSSL looks the digest up again at every init.
const EVP_MD* md5Algorithm() {
    static EVP_MD* const md = EVP_MD_fetch(nullptr, "MD5", nullptr);
    return md;
}

}  // namespace

struct Md5::State {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    ~State() { EVP_MD_CTX_free(ctx); }
};

Md5::Md5() : state_(std::make_unique<State>()) {
    EVP_DigestInit_ex(state_->ctx, md5Algorithm(), nullptr);
}

Md5::~Md5() = default;

void Md5::update(const void* data, size_t size) {
    EVP_DigestUpdate(state_->ctx, data, size);
}

void Md5::finish(uint8_t digest[16]) {
    unsigned int length = 0;
    EVP_DigestFinal_ex(state_->ctx, digest, &length);
    EVP_DigestInit_ex(state_->ctx, md5Algorithm(), nullptr);
}

}  // namespace acre
