#include "generation/line_rules.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>
#include <utility>

#include "generation/split_text.h"
#include "platform/services/number_text.h"

namespace zalvoria {

namespace {

// The operands of "a op b op c = answer", then the answer last.
std::vector<std::string_view> NumbersOf(std::string_view line) {
    const std::vector<std::string_view> tokens = SplitText(line, ' ');
    std::vector<std::string_view> numbers;
    for (std::size_t i = 0; i + 2 < tokens.size(); i += 2) {
        numbers.push_back(tokens[i]);
    }
    numbers.push_back(tokens.back());
    return numbers;
}

std::size_t DigitsOf(std::string_view number) {
    return static_cast<std::size_t>(std::count_if(number.begin(), number.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) != 0;
    }));
}

std::size_t PlacesOf(std::string_view number) {
    const std::size_t point = number.find('.');
    return point == std::string_view::npos ? 0 : number.size() - point - 1;
}

// The game checks a whole answer as a 32-bit number: a longer one could never be given. A
// product whose decimals cancel ("1520.696 x 125 x 240 x 196 = 8941692480") is such a line.
bool FitsTheCheck(std::string_view answer) {
    if (answer.find('.') != std::string_view::npos) {
        return true;
    }
    const std::optional<double> value = ParseDouble(answer);
    return value && *value >= 0 && *value <= static_cast<double>(INT32_MAX);
}

bool IsOne(std::string_view number) {
    const std::optional<double> value = ParseDouble(number);
    return value && *value == 1.0;
}

// Sums of a run of lines, for the three measures of a block.
struct DigitSums {
    std::size_t questions = 0;
    std::size_t digits = 0;
    std::size_t operands = 0;
    std::size_t longest = 0;

    void Add(const LineDigits& line) {
        ++questions;
        digits += line.digits;
        operands += line.operands;
        longest += line.longest;
    }
};

// a / b >= c / d, in whole numbers.
bool AtLeast(std::size_t a, std::size_t b, std::size_t c, std::size_t d) {
    return a * d >= c * b;
}

}  // namespace

std::size_t OperandDigits(std::string_view line) {
    return DigitsOfLine(line).digits;
}

LineDigits DigitsOfLine(std::string_view line) {
    const std::vector<std::string_view> numbers = NumbersOf(line);
    LineDigits measures;
    for (std::size_t i = 0; i + 1 < numbers.size(); ++i) {
        const std::size_t digits = DigitsOf(numbers[i]);
        measures.digits += digits;
        measures.longest = std::max(measures.longest, digits);
        ++measures.operands;
    }
    return measures;
}

BlockDigits LastBlockDigits(const std::vector<std::string_view>& lines) {
    BlockDigits block;
    if (lines.empty()) {
        return block;
    }
    for (std::size_t i = (lines.size() - 1) / kClimbBlock * kClimbBlock; i < lines.size(); ++i) {
        block.push_back(DigitsOfLine(lines[i]));
    }
    return block;
}

LineRuleCheck::LineRuleCheck(LineRules rules, std::string operation, std::size_t questions,
                             BlockDigits start)
    : rules_(rules),
      operation_(std::move(operation)),
      questions_(questions),
      previousBlock_(std::move(start)) {}

void LineRuleCheck::StartBlockWhenFull() {
    if (seen_ - blockStart_ == kClimbBlock) {
        previousBlock_ = std::move(block_);
        block_.clear();
        blockStart_ = seen_;
    }
}

void LineRuleCheck::CatchUp(const std::vector<std::string>& setSoFar) {
    for (; seen_ < setSoFar.size(); ++seen_) {
        StartBlockWhenFull();
        const std::string& line = setSoFar[seen_];
        block_.push_back(DigitsOfLine(line));
        if (line.find('.') == std::string::npos) {
            ++wholeLines_;
        }
    }
    StartBlockWhenFull();
}

bool LineRuleCheck::KeepsOnes(std::string_view line) const {
    const std::vector<std::string_view> numbers = NumbersOf(line);
    if (operation_ == "multiply") {
        return std::none_of(numbers.begin(), numbers.end() - 1, IsOne);
    }
    if (operation_ == "divide" && numbers.size() == 3) {
        const std::optional<double> dividend = ParseDouble(numbers[0]);
        const std::optional<double> divisor = ParseDouble(numbers[1]);
        return !IsOne(numbers[1]) && !(dividend && divisor && *dividend == *divisor);
    }
    return true;
}

// Keeps a line while the block it falls in can still end at or above the block before it by
// every measure. In a set, the questions left in the block are taken to be as hard as the same
// questions of the block before (the range records change at the same places), so the block
// keeps up question by question. The first block only knows where the set before ended, whose
// ranges differ, and takes the questions left to be as hard as the hardest line seen there or
// in this block so far, by each measure. Low lines are dropped only once a block falls behind,
// so the harder questions come where it catches up.
bool LineRuleCheck::KeepsClimb(const LineDigits& line, std::size_t question) const {
    if (previousBlock_.empty()) {
        return true;
    }
    const std::size_t position = question - blockStart_;
    const std::size_t blockSize =
        std::min(kClimbBlock, std::max(questions_, question + 1) - blockStart_);
    DigitSums before;
    for (const LineDigits& d : previousBlock_) {
        before.Add(d);
    }
    DigitSums likely;
    for (const LineDigits& d : block_) {
        likely.Add(d);
    }
    likely.Add(line);
    // In the first block the digits per operand are filled in from the line with the most
    // digits per operand, which need not be the one with the most digits.
    DigitSums likelyPerOperand = likely;
    if (blockStart_ != 0) {
        for (std::size_t i = position + 1; i < std::min(blockSize, previousBlock_.size()); ++i) {
            likely.Add(previousBlock_[i]);
        }
        likelyPerOperand = likely;
    } else {
        LineDigits most = line;
        LineDigits densest = line;
        for (const BlockDigits* lines : {&previousBlock_, &block_}) {
            for (const LineDigits& d : *lines) {
                most.digits = std::max(most.digits, d.digits);
                most.longest = std::max(most.longest, d.longest);
                if (d.digits * densest.operands > densest.digits * d.operands) {
                    densest = d;
                }
            }
        }
        for (std::size_t i = position + 1; i < blockSize; ++i) {
            likely.Add(most);
            likelyPerOperand.Add(densest);
        }
    }
    return AtLeast(likely.digits, likely.questions, before.digits, before.questions) &&
           AtLeast(likelyPerOperand.digits, likelyPerOperand.operands, before.digits,
                   before.operands) &&
           AtLeast(likely.longest, likely.questions, before.longest, before.questions);
}

bool LineRuleCheck::Keep(std::string_view line, const std::vector<std::string>& setSoFar) {
    CatchUp(setSoFar);
    const std::size_t question = setSoFar.size();
    if (!FitsTheCheck(NumbersOf(line).back())) {
        return false;
    }
    if (rules_.repeatGap > 0) {
        const std::size_t from = question > rules_.repeatGap ? question - rules_.repeatGap : 0;
        if (std::find(setSoFar.begin() + static_cast<std::ptrdiff_t>(from), setSoFar.end(), line) !=
            setSoFar.end()) {
            return false;
        }
    }
    if (!rules_.allowOnes && !KeepsOnes(line)) {
        return false;
    }
    if (rules_.wholeLineShare < 1.0 && line.find('.') == std::string_view::npos &&
        static_cast<double>(wholeLines_ + 1) >
            rules_.wholeLineShare * static_cast<double>(question + 1)) {
        return false;
    }
    if (rules_.shortQuotients && operation_ == "divide") {
        const std::vector<std::string_view> numbers = NumbersOf(line);
        if (PlacesOf(numbers.back()) > PlacesOf(numbers.front()) + 1) {
            return false;
        }
    }
    return !rules_.climb || KeepsClimb(DigitsOfLine(line), question);
}

}  // namespace zalvoria
