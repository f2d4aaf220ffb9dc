// Incremental MD5 over bytes as they arrive, giving the lower-case hexadecimal digest the
// resource manifests carry. The digest itself is OpenSSL's EVP on the desktop (Md5OpenSsl.cpp)
// and libmd's in the browser (web/Md5.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace acre {

class Md5 {
  public:
    Md5();
    ~Md5();
    Md5(const Md5&) = delete;
    Md5& operator=(const Md5&) = delete;

    void update(const void* data, size_t size);
    // The digest of everything fed so far; the object starts over afterwards.
    std::string hexDigest();

    static std::string ofBytes(std::string_view bytes);
    // Empty when the file cannot be read.
    static std::string ofFile(const std::string& path);

  private:
    // The 16 bytes of the digest; the state starts over.
    void finish(uint8_t digest[16]);

    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace acre
