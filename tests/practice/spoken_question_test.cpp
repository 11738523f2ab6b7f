/*
 * Checks the words a question is spoken with, first against fixed sentences and then against the
 * shipped sets. For the sets, each line is read into operands, spoken, and cut apart at the
 * operation words. A small parser here turns each piece back into digits, which must equal the
 * operand's own digits once leading zeros are dropped. The parser shares no code with the speaker,
 * so a mistake in one is not hidden by the same mistake in the other.
 */
#include "practice/sets/spoken_question.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "practice/sets/question_line.h"
#include "test_assets.h"

namespace zalvoria {
namespace {

// Reads spoken words back into the digits they stand for, independently of how they were
// made: groups of "... hundred ...-..." with their scale words, then one digit per word after
// "point". "" when a word is not understood.
std::string DigitsOfWords(const std::string& words) {
    const std::map<std::string, long long> units = {
        {"zero", 0},     {"one", 1},      {"two", 2},        {"three", 3},     {"four", 4},
        {"five", 5},     {"six", 6},      {"seven", 7},      {"eight", 8},     {"nine", 9},
        {"ten", 10},     {"eleven", 11},  {"twelve", 12},    {"thirteen", 13}, {"fourteen", 14},
        {"fifteen", 15}, {"sixteen", 16}, {"seventeen", 17}, {"eighteen", 18}, {"nineteen", 19},
        {"twenty", 20},  {"thirty", 30},  {"forty", 40},     {"fifty", 50},    {"sixty", 60},
        {"seventy", 70}, {"eighty", 80},  {"ninety", 90}};
    const std::map<std::string, long long> scales = {
        {"thousand", 1000LL}, {"million", 1000000LL}, {"billion", 1000000000LL}};
    std::istringstream in(words);
    std::string word;
    // The total holds the groups already closed by a scale word, and the group holds the value
    // below 1000 being built. For "ninety-seven thousand, eight hundred twenty-three" the group
    // reaches 97, the total becomes 97000, and the new group goes 8, 800, 823, giving 97823.
    long long total = 0;
    long long group = 0;
    std::string fraction;
    bool afterPoint = false;
    while (in >> word) {
        // The comma that ends a scale word, as in "thousand,", would make the lookup fail.
        if (!word.empty() && word.back() == ',') {
            word.pop_back();
        }
        // This comes before the other branches because words after "point" are single digits and
        // are not added up: "zero five" must give "05", not 5. A word such as "ten" is refused
        // here.
        if (afterPoint) {
            const auto digit = units.find(word);
            if (digit == units.end() || digit->second > 9) {
                return "";
            }
            fraction += static_cast<char>('0' + digit->second);
            continue;
        }
        if (word == "point") {
            afterPoint = true;
        } else if (word == "hundred") {
            // This multiplies what the group holds so far, so "two hundred seventy-eight" goes 2,
            // 200, 278.
            group *= 100;
        } else if (const auto scale = scales.find(word); scale != scales.end()) {
            total += group * scale->second;
            // The group restarts, or the thousands would be counted again in the final sum.
            group = 0;
        } else {
            long long value = 0;
            std::istringstream parts(word);
            std::string part;
            // A hyphenated word is the sum of its parts, "forty-five" being 40 + 5. A word without
            // a hyphen is a single part.
            while (std::getline(parts, part, '-')) {
                const auto unit = units.find(part);
                if (unit == units.end()) {
                    return "";
                }
                value += unit->second;
            }
            group += value;
        }
    }
    // The last group has no scale word after it, so it is added here. "zero" gives "0", which
    // keeps a whole part in front of the point.
    std::string digits = std::to_string(total + group);
    if (afterPoint) {
        digits += "." + fraction;
    }
    return digits;
}

// The operand as a number's digits: leading zeros of the whole part dropped.
std::string Canonical(std::string text) {
    // The last digit before the point or the end is kept: "007" becomes "7", "000" becomes "0" and
    // "0.5" stays as it is.
    while (text.size() > 1 && text.front() == '0' && text[1] != '.') {
        text.erase(0, 1);
    }
    // The parser writes a whole part in front of the point, so ".5" has to become "0.5" to compare
    // equal.
    if (!text.empty() && text.front() == '.') {
        text.insert(0, "0");
    }
    return text;
}

TEST(SpokenQuestion, ReadsTheOperandsWithTheScenesOperation) {
    const auto line = ReadQuestionLine("345 + 278 = 623", Operators::add);
    EXPECT_EQ(SpokenQuestion(line, Operators::add),
              "three hundred forty-five plus two hundred seventy-eight");
    EXPECT_EQ(SpokenQuestion(ReadQuestionLine("4.05 x 12 = 48.6", Operators::multiply),
                             Operators::multiply),
              "four point zero five times twelve");
    EXPECT_EQ(SpokenQuestion(ReadQuestionLine("97823.656 \u00f7 16 = 6113.978", Operators::divide),
                             Operators::divide),
              "ninety-seven thousand, eight hundred twenty-three point six five six divided by "
              "sixteen");
    EXPECT_EQ(
        SpokenQuestion(ReadQuestionLine("50 - 8 - 2 = 40", Operators::minus), Operators::minus),
        "fifty minus eight minus two");
    EXPECT_EQ(SpokenNumber("240296.75"),
              "two hundred forty thousand, two hundred ninety-six point seven five");
}

// Every shipped set's first and last line: the spoken question holds exactly the line's
// operands, in order, each between the scene's operation words, and the answer reads back to
// its digits.
TEST(SpokenQuestion, EveryShippedSetsFirstAndLastLineIsReadAsItsNumbers) {
    const struct {
        const char* folder;
        Operators operators;
    } operations[] = {{"add", Operators::add},
                      {"minus", Operators::minus},
                      {"multiply", Operators::multiply},
                      {"divide", Operators::divide}};
    const Assets assets = testing::TestAssets();
    int checked = 0;
    for (const auto& operation : operations) {
        for (const char* difficulty : {"easy", "intermediate", "hard"}) {
            for (int set = 1; set <= 4; ++set) {
                const std::string name = std::string("sets/") + operation.folder + "/" +
                                         difficulty + "-set" + std::to_string(set) + ".txt";
                // The loops try twelve names for each operation, and a name with no file is passed
                // over. The count at the end keeps these skips from hiding a set that went
                // missing.
                if (!assets.Has(name)) {
                    continue;
                }
                std::vector<std::string> lines = SplitSetText(assets.Read(name));
                // Blank lines at the end of the file would otherwise be taken for the last
                // question.
                while (!lines.empty() && lines.back().empty()) {
                    lines.pop_back();
                }
                ASSERT_FALSE(lines.empty()) << name;
                for (const std::string& text : {lines.front(), lines.back()}) {
                    const QuestionLine line = ReadQuestionLine(text, operation.operators);
                    const std::string spoken = SpokenQuestion(line, operation.operators);
                    // The blanks on both sides belong to the separator, so the pieces come out
                    // without stray spaces.
                    const std::string separator =
                        " " + std::string(OperationWords(operation.operators)) + " ";
                    std::vector<std::string> pieces;
                    for (std::size_t from = 0;;) {
                        const std::size_t at = spoken.find(separator, from);
                        // At the last piece the search gives npos, and substr then cuts at the end
                        // of the string, so the piece is stored before the loop stops.
                        pieces.push_back(spoken.substr(from, at - from));
                        if (at == std::string::npos) {
                            break;
                        }
                        from = at + separator.size();
                    }
                    // This must hold before the pieces are indexed against the operands below.
                    ASSERT_EQ(pieces.size(), line.operands.size()) << name << ": " << spoken;
                    for (std::size_t i = 0; i < pieces.size(); ++i) {
                        EXPECT_EQ(DigitsOfWords(pieces[i]), Canonical(line.operands[i].text))
                            << name << ": " << text << " read as " << spoken;
                    }
                    EXPECT_EQ(DigitsOfWords(SpokenNumber(line.answer)), Canonical(line.answer))
                        << name << ": " << text;
                    ++checked;
                }
            }
        }
    }
    // 80 lines are two from each of 40 sets. A set with a single line still counts twice, since
    // its first and last line are both checked.
    EXPECT_EQ(checked, 4 * 10 * 2);
}

}  // namespace
}  // namespace zalvoria
