#include "generation/line_rules.h"

#include <algorithm>
#include <cctype>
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

bool IsOne(std::string_view number) {
    const std::optional<double> value = ParseDouble(number);
    return value && *value == 1.0;
}

}  // namespace

std::size_t OperandDigits(std::string_view line) {
    const std::vector<std::string_view> numbers = NumbersOf(line);
    std::size_t digits = 0;
    for (std::size_t i = 0; i + 1 < numbers.size(); ++i) {
        digits += DigitsOf(numbers[i]);
    }
    return digits;
}

BlockDigits LastBlockDigits(const std::vector<std::string_view>& lines) {
    BlockDigits block;
    if (lines.empty()) {
        return block;
    }
    for (std::size_t i = (lines.size() - 1) / kClimbBlock * kClimbBlock; i < lines.size(); ++i) {
        const std::size_t digits = OperandDigits(lines[i]);
        block.digits += digits;
        block.most = std::max(block.most, digits);
        ++block.questions;
    }
    return block;
}

LineRuleCheck::LineRuleCheck(LineRules rules, std::string operation, std::size_t questions,
                             BlockDigits start)
    : rules_(rules), operation_(std::move(operation)), questions_(questions), start_(start) {}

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
        block_.push_back(OperandDigits(line));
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

// Keeps a line while the block it falls in can still end at or above the block before it. In
// a set, the questions left are taken to be as hard as the same questions of the block before
// (the range records change at the same places), so the block keeps up question by question.
// The first block only knows where the set before ended, and takes the questions left to have
// the most digits seen there or in this block so far. Low lines are dropped only once a block
// falls behind, so the harder questions come where it catches up.
bool LineRuleCheck::KeepsClimb(std::size_t digits, std::size_t question) const {
    std::size_t sum = digits;
    for (const std::size_t d : block_) {
        sum += d;
    }
    const std::size_t position = question - blockStart_;
    if (!previousBlock_.empty()) {
        std::size_t before = 0;
        for (std::size_t i = 0; i <= position && i < previousBlock_.size(); ++i) {
            before += previousBlock_[i];
        }
        return sum >= before;
    }
    if (start_.questions == 0) {
        return true;
    }
    const std::size_t blockSize =
        std::min(kClimbBlock, std::max(questions_, question + 1) - blockStart_);
    const std::size_t left = blockSize - position - 1;
    std::size_t most = std::max(start_.most, digits);
    for (const std::size_t d : block_) {
        most = std::max(most, d);
    }
    // (sum + left * most) / blockSize >= start.digits / start.questions, in whole numbers.
    return (sum + left * most) * start_.questions >= start_.digits * blockSize;
}

bool LineRuleCheck::Keep(std::string_view line, const std::vector<std::string>& setSoFar) {
    CatchUp(setSoFar);
    const std::size_t question = setSoFar.size();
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
    return !rules_.climb || KeepsClimb(OperandDigits(line), question);
}

}  // namespace zalvoria
