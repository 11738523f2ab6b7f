#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zalvoria {

// What a shipped set keeps to beyond what its generator guarantees, read as a teacher would.
// The set maker runs these on every drawn line: a line breaking one is dropped and drawn
// again, so a seeded set still comes out the same every time.
struct LineRules {
    // No line comes back within this many questions of itself (0: no such rule).
    std::size_t repeatGap = 0;
    // Multiplying by 1, dividing by 1 and a number divided by itself ("7 ÷ 7 = 1").
    bool allowOnes = true;
    // At most this share of the lines hold whole numbers only (1: no such rule).
    double wholeLineShare = 1.0;
    // A quotient has at most one decimal place more than its dividend ("12.5 ÷ 2 = 6.25").
    bool shortQuotients = false;
    // No block of 100 questions reads easier than the one before it by any of three measures
    // (see LineDigits), and the first block is no easier than where the set before it ended.
    bool climb = false;
};

// How many questions make one block of a set, for the climb.
inline constexpr std::size_t kClimbBlock = 100;

// The operand digits of a question line: "12.5 x 4 = 50" has 4, "7 + 8 = 15" has 2.
std::size_t OperandDigits(std::string_view line);

// How hard one question line reads, in digits of its operands with decimals counted:
// "12.5 x 4 = 50" has 4 digits over 2 operands, and its longest operand has 3. A block's
// measures are the digits per question, the digits per operand and the longest operand's
// digits per question; a third number with fewer digits keeps the first, but lowers the other
// two.
struct LineDigits {
    std::size_t digits = 0;
    std::size_t operands = 0;
    std::size_t longest = 0;
};
LineDigits DigitsOfLine(std::string_view line);

// Where a set ends: its last block (the lines from the last multiple of 100 to the end), which
// the first block of the set after it climbs from.
using BlockDigits = std::vector<LineDigits>;
BlockDigits LastBlockDigits(const std::vector<std::string_view>& lines);

// The rules as one keep-or-drop step for a generator. `operation` is "add", "minus",
// "multiply" or "divide"; `questions` is how many the set will have (its last block may be
// short); `start` is where the set before this one ended (empty: nothing before it). Whatever
// the rules, a line whose whole answer is past the game's 32-bit check is dropped.
class LineRuleCheck {
public:
    LineRuleCheck(LineRules rules, std::string operation, std::size_t questions,
                  BlockDigits start = {});

    bool Keep(std::string_view line, const std::vector<std::string>& setSoFar);

private:
    // Takes in the lines collected since the last call.
    void CatchUp(const std::vector<std::string>& setSoFar);
    // Once a block has its 100 questions, it becomes the one the next block climbs from.
    void StartBlockWhenFull();
    bool KeepsOnes(std::string_view line) const;
    bool KeepsClimb(const LineDigits& line, std::size_t question) const;

    LineRules rules_;
    std::string operation_;
    std::size_t questions_ = 0;

    // Counted over the lines seen so far.
    std::size_t seen_ = 0;
    std::size_t wholeLines_ = 0;
    // The block being filled, line by line, and the one before it (for the first block, the
    // last block of the set before).
    std::size_t blockStart_ = 0;
    BlockDigits block_;
    BlockDigits previousBlock_;
};

}  // namespace zalvoria
