#include "practice/steps/same_shape.h"

#include <cstdint>
#include <numeric>
#include <vector>

#include "platform/services/random.h"
#include "practice/sets/question_line.h"
#include "practice/steps/worked_builder.h"
#include "practice/steps/worked_solution.h"

namespace zalvoria {

namespace {

using worked::Digits;

constexpr int kTries = 40;
// A division's numbers are drawn as 64-bit whole numbers.
constexpr int kLongestDivision = 18;

// A number of the same shape as `like`: the same digits before and after the point, the first
// one not 0 (unless `like` starts "0."), the last one 0 only where `like`'s is.
Digits DrawLike(const Digits& like, Random& random, int lowestSingle = 0) {
    Digits d = like;
    const int n = int(d.digits.size());
    for (int i = 0; i < n; ++i) {
        int low = 0;
        if (i == 0 && like.digits[0] != '0' && (like.WholeDigits() > 1 || n == 1)) {
            low = 1;
        }
        if (n == 1) {
            low = std::max(low, lowestSingle);
        }
        if (i == n - 1 && like.scale > 0) {
            low = like.digits.back() == '0' ? -1 : std::max(low, 1);
        }
        // "0.5" stays "0." something.
        if (i == 0 && like.digits[0] == '0' && like.WholeDigits() == 1 && like.scale > 0) {
            low = -1;
        }
        d.digits[std::size_t(i)] = low < 0 ? '0' : char('0' + random.Range(low, 10));
    }
    return d;
}

std::uint64_t Power10(int n) {
    std::uint64_t p = 1;
    for (int i = 0; i < n; ++i) {
        p *= 10;
    }
    return p;
}

// "4200" with two places gives "42.00".
Digits FromWhole(std::uint64_t value, int scale, int wholeDigits) {
    std::string digits = std::to_string(value);
    const int width = wholeDigits + scale;
    if (int(digits.size()) < width) {
        digits.insert(0, std::size_t(width - int(digits.size())), '0');
    }
    return Digits{digits, scale};
}

// A dividend of the dividend's shape that the drawn divisor divides with at most `places`
// decimals in the quotient; false when that shape has none.
bool DrawDividend(const Digits& like, const Digits& divisor, int places, Random& random,
                  Digits& out) {
    const std::uint64_t d = std::stoull(divisor.digits);
    const int whole = like.WholeDigits();
    const std::uint64_t top = Power10(whole + like.scale) - 1;
    const std::uint64_t bottom = like.digits[0] == '0' ? 1 : Power10(whole - 1 + like.scale);
    // dividend / divisor has `places` decimals when N * 10^(divisor places + places) is a
    // multiple of d * 10^(dividend places): N must be a multiple of `step`.
    const std::uint64_t scaled = d * Power10(like.scale);
    const std::uint64_t step = scaled / std::gcd(scaled, Power10(divisor.scale + places));
    const std::uint64_t from = (bottom + step - 1) / step;
    const std::uint64_t to = top / step;
    if (from == 0 || from > to) {
        return false;
    }
    const std::uint64_t span = to - from + 1;
    // Two draws make a wide range as even as it needs to be.
    const auto high = std::uint64_t(random.Range(0, 1 << 30));
    const auto low = std::uint64_t(random.Range(0, 1 << 30));
    const std::uint64_t m = from + ((high << 30) + low) % span;
    out = FromWhole(m * step, like.scale, whole);
    return true;
}

std::optional<std::vector<Digits>> DrawDivision(const std::vector<Digits>& like, int answerPlaces,
                                                Random& random) {
    const Digits& dividend = like[0];
    const Digits& divisor = like[1];
    if (int(dividend.digits.size()) + divisor.scale + answerPlaces + 1 > kLongestDivision ||
        int(divisor.digits.size()) + dividend.scale > kLongestDivision) {
        return std::nullopt;
    }
    Digits d = DrawLike(divisor, random, 2);
    if (d.IsZero()) {
        d.digits.back() = '1';
    }
    for (int places = answerPlaces; places <= answerPlaces + 3; ++places) {
        Digits n;
        if (DrawDividend(dividend, d, places, random, n)) {
            return std::vector<Digits>{n, d};
        }
    }
    return std::nullopt;
}

std::vector<Digits> DrawOperands(const std::vector<Digits>& like, Operators operation,
                                 Random& random) {
    std::vector<Digits> out;
    for (const Digits& d : like) {
        // A factor of one digit is at least 2, unless the line multiplies by 0 or 1 itself.
        const bool single =
            operation == Operators::multiply && d.digits.size() == 1 && d.digits[0] >= '2';
        out.push_back(DrawLike(d, random, single ? 2 : 0));
    }
    return out;
}

// The smallest take-aways under the largest first number: always below zero never, when the
// line itself is not.
std::vector<Digits> GentlestTakeAway(const std::vector<Digits>& like) {
    std::vector<Digits> out = like;
    for (std::size_t i = 0; i < out.size(); ++i) {
        std::string& digits = out[i].digits;
        for (std::size_t k = 0; k < digits.size(); ++k) {
            digits[k] = i == 0 ? '9' : '0';
        }
        if (i > 0) {
            digits[out[i].WholeDigits() > 1 ? 0 : digits.size() - 1] = '1';
        }
        if (out[i].scale > 0 && like[i].digits.back() == '0') {
            digits.back() = '0';
        }
    }
    return out;
}

std::optional<std::string> LineOf(const std::vector<Digits>& operands, Operators operation,
                                  const std::string& avoid) {
    std::vector<std::string> texts;
    std::string line;
    for (const Digits& d : operands) {
        texts.push_back(d.Text());
        line += (line.empty() ? "" : " " + std::string(SignText(operation)) + " ") + texts.back();
    }
    const auto solution = WorkSolution(texts, operation);
    if (!solution) {
        return std::nullopt;
    }
    const std::string answer = ShortestNumber(solution->result);
    if (answer == avoid) {
        return std::nullopt;
    }
    return line + " = " + answer;
}

}  // namespace

std::string ShortestNumber(std::string_view number) {
    std::string text(number);
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') {
            text.pop_back();
        }
        if (text.back() == '.') {
            text.pop_back();
        }
    }
    const std::size_t first = text.find_first_not_of('0');
    if (first == std::string::npos || text[first] == '.') {
        text.erase(0, first == std::string::npos ? text.size() - 1 : first - 1);
    } else {
        text.erase(0, first);
    }
    return text;
}

std::optional<std::string> MakeSameShapeLine(std::string_view line, Operators operation,
                                             Random& random) {
    const QuestionLine q = ReadQuestionLine(line, operation);
    std::vector<Digits> like;
    std::vector<std::string> texts;
    for (const Operand& o : q.operands) {
        Digits d;
        if (!worked::ReadDigits(o.text, d)) {
            return std::nullopt;
        }
        like.push_back(d);
        texts.push_back(o.text);
    }
    const auto own = WorkSolution(texts, operation);
    if (!own || like.size() < 2 || (operation == Operators::divide && like.size() != 2)) {
        return std::nullopt;
    }
    const std::string avoid = ShortestNumber(own->result);
    Digits answerShape;
    if (!worked::ReadDigits(q.answer, answerShape)) {
        worked::ReadDigits(own->result, answerShape);
    }
    const int answerPlaces = answerShape.scale;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        std::optional<std::vector<Digits>> operands;
        if (operation == Operators::divide) {
            operands = DrawDivision(like, answerPlaces, random);
            if (!operands) {
                return std::nullopt;
            }
        } else {
            operands = DrawOperands(like, operation, random);
        }
        if (auto made = LineOf(*operands, operation, avoid)) {
            return made;
        }
    }
    if (operation == Operators::minus) {
        return LineOf(GentlestTakeAway(like), operation, avoid);
    }
    return std::nullopt;
}

}  // namespace zalvoria
