#pragma once

#include <string>
#include <string_view>

namespace zalvoria {

// Teachers' passwords, kept only as a slow salted hash: scrypt (through OpenSSL) with a random
// 16-byte salt, written "scrypt$N$r$p$SALT$HASH" (hexadecimal), so the cost can grow later
// while the hashes made before still check.
std::string HashPassword(std::string_view password);
// Whether `password` is the one `stored` was made from; compares in constant time. False for
// a stored text that is not such a hash.
bool PasswordMatches(std::string_view password, std::string_view stored);

// Random texts from the system's generator, in letters and digits that cannot be taken for
// one another (no 0 and O, no 1, I and L).
// A one-time password handed to a teacher: 16 characters, about 79 bits.
std::string NewPassword();
// A class's join code: 6 capital letters, without I, L and O.
std::string NewJoinCode();
// Whether `code` could be a join code (after upper-casing what a child typed).
bool IsJoinCodeShape(std::string_view code);

// `a` and `b` equal, in time that depends only on their lengths.
bool SameInConstantTime(std::string_view a, std::string_view b);

}  // namespace zalvoria
