/*
 * Pins how digits are turned into English words at three levels of strictness. NumberWords takes a
 * text that has to be one number and gives nothing for text it does not accept, TypedWords also
 * reads unfinished input, and SpokenSentence replaces the numbers inside a sentence and leaves the
 * words around them alone. The tests share no state and compare exact strings, so commas, hyphens
 * and spaces count.
 */
#include "platform/services/number_words.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace zalvoria {
namespace {

TEST(NumberWords, ReadsWholeAndDecimalNumbersFromTheirDigits) {
    struct Case {
        const char* number;
        const char* words;
    };
    // Groups of three digits are joined by commas and a zero group is left out: 1001 is "one
    // thousand, one" but 1000000 just "one million". After the point the digits are read singly,
    // so the last zero of 85.30 is spoken.
    const Case cases[] = {
        {"0", "zero"},
        {"7", "seven"},
        {"12", "twelve"},
        {"19", "nineteen"},
        {"20", "twenty"},
        {"40", "forty"},
        {"99", "ninety-nine"},
        {"100", "one hundred"},
        {"105", "one hundred five"},
        {"345", "three hundred forty-five"},
        {"1000", "one thousand"},
        {"10000", "ten thousand"},
        {"1001", "one thousand, one"},
        {"14532", "fourteen thousand, five hundred thirty-two"},
        {"240296", "two hundred forty thousand, two hundred ninety-six"},
        {"1000000", "one million"},
        {"205236506",
         "two hundred five million, two hundred thirty-six thousand, five hundred six"},
        {"999999999999999",
         "nine hundred ninety-nine trillion, nine hundred ninety-nine billion, nine hundred "
         "ninety-nine million, nine hundred ninety-nine thousand, nine hundred ninety-nine"},
        {"4.05", "four point zero five"},
        {"0.5", "zero point five"},
        {".5", "zero point five"},
        {"85.30", "eighty-five point three zero"},
        {"97823.656", "ninety-seven thousand, eight hundred twenty-three point six five six"},
        {"205236506.82",
         "two hundred five million, two hundred thirty-six thousand, five hundred six point "
         "eight two"},
        {"007", "seven"},
        {"-42", "minus forty-two"},
        {"12.", "twelve point"},
        // Past the trillions the digits are read one by one.
        {"1234567890123456",
         "one two three four five six seven eight nine zero one two three "
         "four five six"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NumberWords(c.number), std::optional<std::string>(c.words)) << c.number;
    }
}

TEST(NumberWords, TextThatIsNoNumberHasNoWords) {
    // A leading plus, an exponent, a space and grouping commas are refused, though a minus sign
    // and a closing point are accepted above.
    for (const char* text : {"", "-", ".", "1.2.3", "1e5", "12a", " 12", "1,000", "+3"}) {
        EXPECT_EQ(NumberWords(text), std::nullopt) << text;
    }
}

TEST(NumberWords, TypedTextIsReadAsItStandsSoFar) {
    EXPECT_EQ(TypedWords(""), "");
    EXPECT_EQ(TypedWords("3"), "three");
    EXPECT_EQ(TypedWords("12."), "twelve point");
    // A lone point has a word here, while NumberWords gives none for it.
    EXPECT_EQ(TypedWords("."), "point");
    EXPECT_EQ(TypedWords("1.2.3"), "one point two point three");
    EXPECT_EQ(TypedWords("4.05"), "four point zero five");
}

TEST(NumberWords, SentencesHaveTheirNumbersReadAsWords) {
    struct Case {
        const char* sentence;
        const char* spoken;
    };
    // The narrow no-break space U+202F joins digit groups into one number. A dot that ends the
    // sentence stays a dot: in "4.05." only the first is read as "point".
    const Case cases[] = {
        {"Solve question 11 first", "Solve question eleven first"},
        {"It costs 2 gems.", "It costs two gems."},
        {"Exp +12", "Exp plus twelve"},
        {"10\u202F000 points", "ten thousand points"},
        {"Level 3, 1\u202F234\u202F567 in all",
         "Level three, one million, two hundred "
         "thirty-four thousand, five hundred sixty-seven in "
         "all"},
        {"A score of 4.05.", "A score of four point zero five."},
        {"12 - 3", "twelve - three"},
        {"No numbers here", "No numbers here"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SpokenSentence(c.sentence), c.spoken) << c.sentence;
    }
}

}  // namespace
}  // namespace zalvoria
