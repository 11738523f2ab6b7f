/*
 * Draws random bytes from OpenSSL, packs eight of them into a number, and writes bytes as
 * hexadecimal.
 */
#include "server/secure_random.h"

#include <openssl/rand.h>

#include <stdexcept>

namespace zalvoria {

std::string SecureRandomBytes(size_t count) {
    std::string bytes(count, '\0');
    // RAND_bytes reports success only as 1; an empty request skips it.
    if (count > 0 &&
        RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(count)) != 1) {
        throw std::runtime_error("random generator failed");
    }
    return bytes;
}

uint64_t SecureRandomU64() {
    std::string bytes = SecureRandomBytes(8);
    uint64_t value = 0;
    for (char byte : bytes) {
        // The first byte ends up highest. Without the cast, a negative char would set all the bits
        // above it.
        value = (value << 8) | static_cast<unsigned char>(byte);
    }
    return value;
}

std::string HexUpper(const std::string& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char byte : bytes) {
        auto b = static_cast<unsigned char>(byte);
        // High half first: 0xAF gives 'A', then 'F'.
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 0x0F]);
    }
    return out;
}

}  // namespace zalvoria
