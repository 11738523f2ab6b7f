#pragma once

#include <cstdint>
#include <string>

namespace zalvoria {

// Unpredictable bytes from the operating system's generator (through OpenSSL), for session
// tickets, player ids and the server's hashing secret. Throws std::runtime_error when the
// generator fails, rather than handing out guessable values.
std::string SecureRandomBytes(size_t count);
uint64_t SecureRandomU64();

// Bytes as upper-case hexadecimal, two digits a byte.
std::string HexUpper(const std::string& bytes);

}  // namespace zalvoria
