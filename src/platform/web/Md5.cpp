// MD5 for the browser build, on libmd: OpenSSL's libcrypto would add more than a megabyte of
// wasm for this one digest.
#include "platform/Md5.h"

#include <md5.h>

namespace acre {

struct Md5::State {
    MD5_CTX ctx;
};

Md5::Md5() : state_(std::make_unique<State>()) {
    MD5Init(&state_->ctx);
}

Md5::~Md5() = default;

void Md5::update(const void* data, size_t size) {
    MD5Update(&state_->ctx, static_cast<const uint8_t*>(data), size);
}

void Md5::finish(uint8_t digest[16]) {
    MD5Final(digest, &state_->ctx);
    MD5Init(&state_->ctx);
}

}  // namespace acre
