// Incremental MD5 over bytes as they arrive (OpenSSL EVP), giving the lower-case hexadecimal
// digest the resource manifests carry.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct evp_md_ctx_st;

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
    evp_md_ctx_st* ctx_;
};

}  // namespace acre
