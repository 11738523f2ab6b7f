/*
 * Writes JSON strings, integers and quoted hexadecimal ids onto the end of a caller's string,
 * leaving what is already there untouched; commas and braces are the caller's part.
 */
#include "server/json_text.h"

#include <charconv>

namespace zalvoria {

void AppendJsonString(std::string& out, std::string_view text) {
    static const char kHex[] = "0123456789abcdef";
    out.push_back('"');
    size_t plain = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        // Bytes from 0x80 up are left as they are, so UTF-8 passes through; the unsigned cast
        // keeps them from counting as negative and being escaped.
        if (c >= 0x20 && c != '"' && c != '\\') {
            continue;
        }
        out.append(text.data() + plain, i - plain);
        plain = i + 1;
        switch (c) {
            case '"':
                out.append("\\\"");
                break;
            case '\\':
                out.append("\\\\");
                break;
            case '\n':
                out.append("\\n");
                break;
            case '\r':
                out.append("\\r");
                break;
            case '\t':
                out.append("\\t");
                break;
            default:
                out.append("\\u00");
                out.push_back(kHex[c >> 4]);
                out.push_back(kHex[c & 0x0F]);
        }
    }
    out.append(text.data() + plain, text.size() - plain);
    out.push_back('"');
}

void AppendJsonNumber(std::string& out, int64_t number) {
    // The longest value, -9223372036854775808, takes 20 characters, so the conversion cannot run
    // out of room.
    char digits[24];
    auto [end, error] = std::to_chars(digits, digits + sizeof digits, number);
    (void)error;
    out.append(digits, end);
}

void AppendPlayFabId(std::string& out, uint64_t player) {
    static const char kHex[] = "0123456789ABCDEF";
    char text[18];
    text[0] = '"';
    // i counts digits from the lowest: 0 fills text[16], 15 fills text[1].
    for (int i = 0; i < 16; ++i) {
        text[16 - i] = kHex[(player >> (4 * i)) & 0x0F];
    }
    text[17] = '"';
    out.append(text, sizeof text);
}

}  // namespace zalvoria
