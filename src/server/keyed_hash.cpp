/*
 * Turns a message into a raw SHA-256 digest, with or without a key, through OpenSSL, and throws
 * std::runtime_error when the library reports failure.
 */
#include "server/keyed_hash.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <stdexcept>

namespace zalvoria {

std::string KeyedHash(const std::string& key, const std::string& message) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
             reinterpret_cast<const unsigned char*>(message.data()), message.size(), digest,
             &length) == nullptr) {
        throw std::runtime_error("keyed hash failed");
    }
    // The length is passed on because raw digest bytes may include zeros, which would end a C
    // string early.
    return std::string(reinterpret_cast<const char*>(digest), length);
}

std::string Sha256(const std::string& message) {
    // Looked up once: finding the algorithm by name costs more than hashing a ticket.
    static EVP_MD* const sha256 = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    // EVP_MAX_MD_SIZE has room for larger digests too; length comes back as 32.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (sha256 == nullptr ||
        EVP_Digest(message.data(), message.size(), digest, &length, sha256, nullptr) != 1) {
        throw std::runtime_error("hash failed");
    }
    return std::string(reinterpret_cast<const char*>(digest), length);
}

}  // namespace zalvoria
