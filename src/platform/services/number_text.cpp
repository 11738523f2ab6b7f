#include "platform/services/number_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <locale>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace zalvoria {

namespace {

// Powers of ten that a double holds exactly, one for each allowed number of places.
constexpr std::array<double, 16> kPowersOfTen = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

double PowerOfTen(int decimals) {
    if (decimals < 0 || decimals >= static_cast<int>(kPowersOfTen.size())) {
        throw std::out_of_range("decimal places must be 0 to 15, not " + FormatInt(decimals));
    }
    return kPowersOfTen[static_cast<std::size_t>(decimals)];
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Takes off one leading sign; true when it was "-".
bool TakeSign(std::string_view& text) {
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        const bool negative = text.front() == '-';
        text.remove_prefix(1);
        return negative;
    }
    return false;
}

// printf's exactly rounded forms of a double ("%.*e", "%.*f"), with "." for the point whatever
// the C locale says. (Every C library we build with rounds these exactly; not every C++ library
// has the floating-point std::to_chars.)
std::string Printed(const char* format, int decimals, double v) {
    std::array<char, 400> buffer{};
    const int length = std::snprintf(buffer.data(), buffer.size(), format, decimals, v);
    std::string text(buffer.data(),
                     static_cast<std::size_t>(std::clamp(length, 0, int(buffer.size()) - 1)));
    const char point = *std::localeconv()->decimal_point;
    if (point != '.' && point != '\0') {
        std::replace(text.begin(), text.end(), point, '.');
    }
    return text;
}

// The number a whole text reads as, in the classic locale; nullopt when the text is not all
// number or the value lies outside the type's range.
template <typename Number>
std::optional<Number> ReadClassic(std::string_view text) {
    std::istringstream in{std::string(text)};
    in.imbue(std::locale::classic());
    Number value{};
    in >> value;
    if (in.fail() || in.peek() != std::char_traits<char>::eof()) {
        return std::nullopt;
    }
    return value;
}

// v in the scientific form with `decimals` digits after the first: "d.ddde+x".
std::string Scientific(double v, int decimals) {
    return Printed("%.*e", decimals, v);
}

bool ReadsAsFinite(const std::string& scientific) {
    return ReadClassic<double>(scientific).has_value();
}

}  // namespace

std::string FormatInt(long long v) {
    std::array<char, 24> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), v);
    return std::string(buffer.data(), result.ptr);
}

std::string FormatGeneral(double v) {
    if (!std::isfinite(v)) {
        return std::isnan(v) ? "NaN" : (v > 0 ? "Infinity" : "-Infinity");
    }
    if (v == 0) {
        return "0";
    }
    // The exact rounding to 15 significant digits comes from the scientific form
    // "d.dddddddddddddde±x"; the digits are then laid out without an exponent.
    std::string scientific = Scientific(v, 14);
    if (!ReadsAsFinite(scientific)) {
        // Within a hair of the largest double, rounding up to 15 digits leaves the range of
        // doubles, and the text would read as no number at all: cut the digits there instead.
        scientific = Scientific(v, 16);
        scientific.erase(scientific.find('.') + 15, 2);
    }
    const std::size_t e = scientific.find('e');
    // from_chars takes "-" but not "+", which the exponent of large values carries.
    std::size_t exponentStart = e + 1;
    if (scientific[exponentStart] == '+') {
        ++exponentStart;
    }
    int exponent = 0;
    std::from_chars(scientific.data() + exponentStart, scientific.data() + scientific.size(),
                    exponent);

    std::string digits;
    for (const char c : scientific.substr(0, e)) {
        if (IsDigit(c)) {
            digits += c;
        }
    }
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }

    std::string text = v < 0 ? "-" : "";
    // The first digit stands for 10^exponent.
    const int wholeDigits = exponent + 1;
    if (wholeDigits <= 0) {
        text += "0.";
        text.append(static_cast<std::size_t>(-wholeDigits), '0');
        text += digits;
    } else if (static_cast<std::size_t>(wholeDigits) >= digits.size()) {
        text += digits;
        text.append(static_cast<std::size_t>(wholeDigits) - digits.size(), '0');
    } else {
        text += digits.substr(0, static_cast<std::size_t>(wholeDigits));
        text += '.';
        text += digits.substr(static_cast<std::size_t>(wholeDigits));
    }
    return text;
}

double RoundHalfEven(double v, int decimals) {
    const double scale = PowerOfTen(decimals);
    const double scaled = v * scale;
    double whole = std::round(scaled);
    // std::round sends halves away from zero; a tie goes to the even neighbour instead.
    if (std::fabs(whole - scaled) == 0.5) {
        whole = 2.0 * std::round(scaled / 2.0);
    }
    return whole / scale;
}

std::string FormatFixed(double v, int decimals) {
    // Adding 0.0 turns a negative zero (a small negative value rounded away) into "0".
    const double rounded = RoundHalfEven(v, decimals) + 0.0;
    if (!std::isfinite(rounded)) {
        return FormatGeneral(rounded);
    }
    return Printed("%.*f", decimals, rounded);
}

std::string FormatShortest(float v) {
    if (!std::isfinite(v)) {
        return FormatGeneral(v);
    }
    // Enough places for the smallest float; the loop ends long before for the values we log.
    constexpr int kMostPlaces = 60;
    std::string text;
    for (int places = 0; places <= kMostPlaces; ++places) {
        text = Printed("%.*f", places, double(v));
        if (ReadClassic<float>(text) == v) {
            break;
        }
    }
    return text;
}

std::optional<std::int32_t> ParseInt32(std::string_view text) {
    text = Trim(text);
    const bool negative = TakeSign(text);
    if (text.empty() || !IsDigit(text.front())) {
        return std::nullopt;
    }
    std::int64_t magnitude = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (result.ec != std::errc{} || result.ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < INT32_MIN || value > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

std::optional<double> ParseDouble(std::string_view text) {
    text = Trim(text);
    const bool negative = TakeSign(text);
    // Digits with at most one ".", and at least one digit: no exponent, no "inf" or "nan".
    int points = 0;
    int digits = 0;
    for (const char c : text) {
        if (c == '.') {
            ++points;
        } else if (IsDigit(c)) {
            ++digits;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0 || points > 1) {
        return std::nullopt;
    }
    const std::optional<double> value = ReadClassic<double>(text);
    if (!value) {
        return std::nullopt;
    }
    return negative ? -*value : *value;
}

}  // namespace zalvoria
