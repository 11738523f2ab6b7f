#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zalvoria::test {

// A compiled catalogue as msgfmt writes one (little-endian, no hash table), made from
// (English, translation) pairs; a counting text is "singular\0plural" with its forms joined by
// "\0". `bigEndian` writes the other byte order.
inline std::string MoBytes(std::vector<std::pair<std::string, std::string>> texts,
                           bool bigEndian = false) {
    std::string out;
    auto word = [&](std::uint32_t v) {
        for (int k = 0; k < 4; ++k) {
            out += char((v >> (bigEndian ? 8 * (3 - k) : 8 * k)) & 0xff);
        }
    };
    const auto n = std::uint32_t(texts.size());
    const std::uint32_t originals = 28, translations = originals + 8 * n;
    std::uint32_t at = translations + 8 * n;
    word(0x950412de);
    word(0);
    word(n);
    word(originals);
    word(translations);
    word(0);
    word(at);
    std::string strings;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> table[2];
    for (int side = 0; side < 2; ++side) {
        for (const auto& text : texts) {
            const std::string& s = side == 0 ? text.first : text.second;
            table[side].emplace_back(std::uint32_t(s.size()), at);
            strings += s;
            strings += '\0';
            at += std::uint32_t(s.size()) + 1;
        }
    }
    for (const auto& side : table) {
        for (const auto& [length, offset] : side) {
            word(length);
            word(offset);
        }
    }
    return out + strings;
}

}  // namespace zalvoria::test
