/*
 * Runs the bytes through OpenSSL's digest interface in one init, update and final sequence, then
 * spells the result in hex. A failure at any step is logged and gives an empty string, so callers
 * must tell that apart from a digest.
 */
#include "engine/md5.h"

#include <openssl/evp.h>

#include <memory>

#include "engine/log.h"

namespace engine {

std::string Md5Hex(std::string_view bytes) {
    // The deleter frees the context on the failure return as well as on success.
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(),
                                                                      &EVP_MD_CTX_free);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    // The order matters: the null check comes first, and a failed step skips the ones after it.
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1 ||
        EVP_DigestUpdate(ctx.get(), bytes.data(), bytes.size()) != 1 ||
        EVP_DigestFinal_ex(ctx.get(), digest, &size) != 1) {
        Log::Error("Md5Hex: OpenSSL could not compute an MD5 digest");
        return {};
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(size * 2);
    for (unsigned int i = 0; i < size; ++i) {
        // High half first, so byte 0x0A becomes "0a".
        hex.push_back(kHex[digest[i] >> 4]);
        hex.push_back(kHex[digest[i] & 0xF]);
    }
    return hex;
}

}  // namespace engine
