/*
 * Turns passwords into scrypt texts that carry their own cost and salt, checks passwords against
 * them, and draws random passwords and join codes. Hashing and checking meet in Scrypt, but the
 * check takes cost and salt from the stored text, not from the constants here. The random texts
 * share RandomText and differ in alphabet and length.
 */
#include "server/teacher_password.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <charconv>
#include <optional>
#include <stdexcept>
#include <vector>

#include "server/secure_random.h"

namespace zalvoria {
namespace {

// 32 MiB and some 50 to 100 ms a hash on a school's computer: slow for guessing, fine for a
// login.
constexpr uint64_t kCostN = 1u << 15;
// With N, this sets the memory: scrypt's table takes 128 * N * r bytes, here 128 * 32768 * 8 = 32
// MiB.
constexpr uint64_t kBlockR = 8;
constexpr uint64_t kParallelP = 1;
constexpr size_t kSaltBytes = 16;
// PasswordMatches refuses a stored hash of any other length, so changing this invalidates those
// already stored.
constexpr size_t kHashBytes = 32;
// Room for the largest cost a stored hash may name.
constexpr uint64_t kMostMemory = 256ull << 20;

constexpr std::string_view kPasswordLetters =
    "23456789ABCDEFGHJKMNPQRSTUVWXYZabcdefghjkmnpqrstuvwxyz";
// 23 letters, so six of them give 23^6, about 148 million codes.
constexpr std::string_view kCodeLetters = "ABCDEFGHJKMNPQRSTUVWXYZ";

std::string Scrypt(std::string_view password, const std::string& salt, uint64_t n, uint64_t r,
                   uint64_t p) {
    std::string out(kHashBytes, '\0');
    // OpenSSL answers 1 on success only; a cost it refuses, or one needing more than kMostMemory,
    // ends in the exception.
    if (EVP_PBE_scrypt(password.data(), password.size(),
                       reinterpret_cast<const unsigned char*>(salt.data()), salt.size(), n, r, p,
                       kMostMemory, reinterpret_cast<unsigned char*>(out.data()),
                       out.size()) != 1) {
        throw std::runtime_error("scrypt failed");
    }
    return out;
}

std::optional<std::string> FromHex(std::string_view hex) {
    if (hex.size() % 2 != 0) {
        return std::nullopt;
    }
    std::string bytes;
    for (size_t i = 0; i < hex.size(); i += 2) {
        unsigned value = 0;
        auto [end, error] = std::from_chars(hex.data() + i, hex.data() + i + 2, value, 16);
        // from_chars stops at the first character it cannot use: "4G" parses as 4 but ends one
        // character short, so the end is checked too.
        if (error != std::errc() || end != hex.data() + i + 2) {
            return std::nullopt;
        }
        bytes.push_back(static_cast<char>(value));
    }
    return bytes;
}

// Empty fields are kept: "a$$b" gives three. The views point into `text`, which must outlive them.
std::vector<std::string_view> Fields(std::string_view text) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    for (size_t at = text.find('$'); at != std::string_view::npos; at = text.find('$', start)) {
        fields.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    fields.push_back(text.substr(start));
    return fields;
}

std::optional<uint64_t> Number(std::string_view text) {
    uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole field must be digits: "12x" stops early, while an empty or overflowing number sets
    // the error.
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Uniform picks from `letters` (bytes past the last whole multiple are drawn again).
std::string RandomText(std::string_view letters, size_t length) {
    std::string text;
    // For 54 letters, 256 % 54 is 40 and the limit 216; without it, bytes 216 to 255 would make
    // the first 40 letters likelier than the rest.
    const unsigned limit = 256 - 256 % letters.size();
    while (text.size() < length) {
        // Twice the bytes needed, so the redrawn ones seldom cost another round.
        for (char byte : SecureRandomBytes(length * 2)) {
            unsigned value = static_cast<unsigned char>(byte);
            if (value < limit && text.size() < length) {
                text.push_back(letters[value % letters.size()]);
            }
        }
    }
    return text;
}

}  // namespace

std::string HashPassword(std::string_view password) {
    std::string salt = SecureRandomBytes(kSaltBytes);
    // The order of the fields is the one PasswordMatches reads back by position.
    return "scrypt$" + std::to_string(kCostN) + "$" + std::to_string(kBlockR) + "$" +
           std::to_string(kParallelP) + "$" + HexUpper(salt) + "$" +
           HexUpper(Scrypt(password, salt, kCostN, kBlockR, kParallelP));
}

bool PasswordMatches(std::string_view password, std::string_view stored) {
    std::vector<std::string_view> fields = Fields(stored);
    if (fields.size() != 6 || fields[0] != "scrypt") {
        return false;
    }
    std::optional<uint64_t> n = Number(fields[1]);
    std::optional<uint64_t> r = Number(fields[2]);
    std::optional<uint64_t> p = Number(fields[3]);
    std::optional<std::string> salt = FromHex(fields[4]);
    std::optional<std::string> hash = FromHex(fields[5]);
    // The bounds cap the work a stored text can ask for; the optionals are tested first, so none
    // is read while empty.
    if (!n || !r || !p || !salt || !hash || hash->size() != kHashBytes || *n > (1u << 20) ||
        *r > 32 || *p > 16) {
        return false;
    }
    std::string made;
    // Costs within the bounds can still be refused, such as an N that is not a power of two; that
    // counts as no match.
    try {
        made = Scrypt(password, *salt, *n, *r, *p);
    } catch (const std::runtime_error&) {
        return false;
    }
    return SameInConstantTime(made, *hash);
}

std::string NewPassword() {
    return RandomText(kPasswordLetters, 16);
}

std::string NewJoinCode() {
    return RandomText(kCodeLetters, 6);
}

bool IsJoinCodeShape(std::string_view code) {
    return code.size() == 6 && code.find_first_not_of(kCodeLetters) == std::string_view::npos;
}

bool SameInConstantTime(std::string_view a, std::string_view b) {
    // The sizes must be compared first, as CRYPTO_memcmp reads a.size() bytes from both.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace zalvoria
