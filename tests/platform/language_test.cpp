/*
 * Covers how an English text and its numbers become what the player sees and what a voice is
 * given. Languages are built by hand, two of them with small MoBytes catalogues, and put in force
 * by a LanguageScope; T, TN, VoiceLine and the draw list then answer for that language, and
 * without a scope the language here is English. Fill and DrawnNumbers get all they need as
 * arguments. Translation takes place when the draw list is built, so components keep their English
 * text.
 */
#include "platform/services/language.h"

#include <gtest/gtest.h>

#include <string>

#include "engine_test_support.h"
#include "platform/mo_bytes.h"
#include "platform/services/grouped_number.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/widgets.h"

namespace zalvoria {
namespace {

using namespace std::string_literals;

// The number style is the one FindLanguage holds for German. The catalogue is dereferenced without
// a check, so the pairs must form one that Read accepts.
Language German() {
    Language german;
    german.code = "de";
    german.numbers = FindLanguage("de")->numbers;
    // The s suffix keeps the NUL that parts singular from plural; a plain literal would end there
    // and lose the second form.
    german.catalogue = *MessageCatalogue::Read(test::MoBytes({
        {"Settings", "Einstellungen"},
        {"Hello, {name}!", "Hallo, {name}!"},
        {"{count} gem\0{count} gems"s, "{count} Edelstein\0{count} Edelsteine"s},
    }));
    return german;
}

Language Arabic() {
    Language arabic;
    arabic.code = "ar";
    // Each form's text says which form it is, so a test sees which one was picked. The NULs before
    // digits are written \000 because an octal escape takes up to three digits: \01 would be one
    // character, not a NUL and a 1.
    arabic.catalogue = *MessageCatalogue::Read(test::MoBytes({
        {"{count} gem\0{count} gems"s, "0\0001\0002\0few\0many\0other"s},
    }));
    return arabic;
}

TEST(Language, EnglishIsTheDefaultAndLeavesEveryTextAsItIs) {
    EXPECT_EQ(CurrentLanguage().code, "en");
    EXPECT_EQ(T("Settings"), "Settings");
    EXPECT_EQ(TN("{count} gem", "{count} gems", 1), "{count} gem");
    EXPECT_EQ(TN("{count} gem", "{count} gems", 0), "{count} gems");
    // The two bytes in the middle are not valid UTF-8. The text must still come back byte for
    // byte, with its point and its braces.
    const std::string weird = "3.5 \xff\xfe {x}";
    EXPECT_EQ(Translated(weird), weird);
    EXPECT_EQ(DrawnNumbers(weird, CurrentLanguage().numbers, false), weird);
}

TEST(Language, TranslatesKnownTextsAndFallsBackToEnglish) {
    LanguageScope scope(German());
    EXPECT_EQ(T("Settings"), "Einstellungen");
    EXPECT_EQ(T("Sound"), "Sound");  // not in the catalogue: English
    EXPECT_EQ(Fill(T("Hello, {name}!"), {{"name", "Mia"}}), "Hallo, Mia!");
    EXPECT_EQ(TN("{count} gem", "{count} gems", 1), "{count} Edelstein");
    EXPECT_EQ(TN("{count} gem", "{count} gems", 5), "{count} Edelsteine");
    // The pair is not in the catalogue, so one of the two English arguments comes back, still
    // chosen by the count.
    EXPECT_EQ(TN("{count} star", "{count} stars", 5), "{count} stars");
}

TEST(Language, ArabicReachesEachOfItsSixForms) {
    LanguageScope scope(Arabic());
    // Above a hundred the last two digits decide: 100 and 102 take the last form, while 103 ends
    // in 03 and is few again, like 3.
    const std::pair<long long, const char*> cases[] = {{0, "0"},       {1, "1"},     {2, "2"},
                                                       {3, "few"},     {11, "many"}, {100, "other"},
                                                       {102, "other"}, {103, "few"}};
    for (const auto& [n, form] : cases) {
        EXPECT_EQ(TN("{count} gem", "{count} gems", n), form) << n;
    }
}

TEST(Language, FillReplacesNamedPlaceholdersOnly) {
    // A value put in is not searched again: {b} becomes {a} and stays so, and braces inside a
    // value cannot pull in another one.
    EXPECT_EQ(Fill("{a} and {b}", {{"a", "1"}, {"b", "{a}"}}), "1 and {a}");
    // A name without a value and a brace that is never closed both stay as written.
    EXPECT_EQ(Fill("{unknown} {a", {{"a", "x"}}), "{unknown} {a");
    // The outer braces are kept as text and the inner placeholder is still found.
    EXPECT_EQ(Fill("{{a}}", {{"a", "x"}}), "{x}");
    EXPECT_EQ(Fill("", {{"a", "x"}}), "");
}

TEST(Language, NumbersAreDrawnWithTheLanguagesSignAndDigits) {
    const NumberStyle german = FindLanguage("de")->numbers;
    // Decimal sign U+066B with Arabic-Indic digits switched on, so each row checks a style that
    // changes only the sign and one that changes the digits too.
    const NumberStyle indic{"\u066B", true};
    const std::string gap(kDigitGroupGap);
    struct Case {
        const char* text;
        bool group;
        std::string de;
        std::string ar;
    };
    // A closing point is judged by what stands around it: "12." alone gets the language's sign,
    // while "Write 5." keeps its full stop. Grouping touches the whole part only, so 12345.5 is
    // drawn as 12, the gap, then 345,5.
    const Case cases[] = {
        {"3.5", false, "3,5", "\u0663\u066B\u0665"},
        {"12.5 x 34 = ?", false, "12,5 x 34 = ?", "\u0661\u0662\u066B\u0665 x \u0663\u0664 = ?"},
        {".", false, ",", "\u066B"},  // the keypad's point, or an answer typed so far
        {"-0.25", false, "-0,25", "-\u0660\u066B\u0662\u0665"},
        {"12345.5", true, "12" + gap + "345,5",
         "\u0661\u0662" + gap + "\u0663\u0664\u0665\u066B\u0665"},
        {"127.0.0.1 v1.2", false, "127.0.0.1 v1.2", "127.0.0.1 v1.2"},  // no numbers
        {"Set 2", false, "Set 2", "Set \u0662"},
        // A number ending a clause of a sentence keeps the clause's mark.
        {"Write 5.", false, "Write 5.", "Write \u0665."},
        {"Divide 45.5 by 7, then 1.25.", false, "Divide 45,5 by 7, then 1,25.",
         "Divide \u0664\u0665\u066B\u0665 by \u0667, then \u0661\u066B\u0662\u0665."},
        {"Take 2.5, then 3.5\u202F?", false, "Take 2,5, then 3,5\u202F?",
         "Take \u0662\u066B\u0665, then \u0663\u066B\u0665\u202F?"},
        {"12.", false, "12,", "\u0661\u0662\u066B"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DrawnNumbers(c.text, german, c.group), c.de) << c.text;
        EXPECT_EQ(DrawnNumbers(c.text, indic, c.group), c.ar) << c.text;
    }
}

// What each voice is given: plain digits however the number was drawn (groups, the language's
// sign, Arabic-Indic digits), its own decimal sign, the catalogue's words for the signs between
// numbers (English here, as the test's catalogues have none), and numbers alone for Chinese.
TEST(Language, EachVoiceIsGivenPlainDigitsWithItsDecimalSign) {
    const std::string gap(kDigitGroupGap);
    struct Case {
        const char* code;
        bool arabicDigits;
        std::string line;
        std::string spoken;
    };
    // A line may arrive with its numbers already drawn. The gap in 10 000 is dropped, 7,5 stays as
    // it is for German, and Arabic-Indic digits with U+066B return to 3.5, as the Arabic voice
    // takes a point. For Chinese the words and signs go and the numbers are joined by commas, so a
    // line without numbers becomes empty.
    const Case cases[] = {
        {"de", false, "12.5 + 3 = ?", "12,5 plus 3 is ?"},
        {"de", false, "Schreib 5.", "Schreib 5."},
        {"de", false, "10" + gap + "000 \u2212 7,5", "10000 minus 7,5"},
        {"ru", false, "4.05 \u00d7 12", "4,05 times 12"},
        {"ar", false, "3.5 \u00f7 7", "3.5 divided by 7"},
        {"ar", true, "\u0663\u066B\u0665 + \u0661\u0662", "3.5 plus 12"},
        {"zh-Hans", false, "\u7b2c1\u9898: 3 + 2.5 = 5.5", "1, 3, 2.5, 5.5"},
        {"zh-Hans", false, "\u505a\u5f97\u597d\uff01", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.line);
        Language language;
        language.code = c.code;
        language.numbers = FindLanguage(c.code)->numbers;
        // Replaces the style found for the code, so that it matches a line drawn with U+066B and
        // Arabic-Indic digits.
        if (c.arabicDigits) {
            language.numbers = {"\u066B", true};
        }
        LanguageScope scope(std::move(language));
        EXPECT_EQ(VoiceLine(c.line), c.spoken);
    }
}

using LanguageDrawTest = testing::EngineTest;

// The label keeps its English text and plain number; only the draw list speaks German.
TEST_F(LanguageDrawTest, TheDrawListSpeaksTheLanguageAndTheLabelsStayEnglish) {
    GameObject& canvas = world().Create("Canvas");
    auto& title = world().Create("Title", &canvas).AddComponent<TextLabel>();
    title.text = "Settings";
    auto& digits = world().Create("Digits", &canvas).AddComponent<TextLabel>();
    digits.text = "3.5";
    auto& field = world().Create("Field", &canvas).AddComponent<InputField>();
    field.placeholder = "Settings";
    // Builds the draw list anew at each call, so a change of language or of a component's text
    // shows in the next result. The texts come in the order title, digits, field.
    auto drawn = [&] {
        std::vector<std::string> texts;
        for (const DrawCommand& c : BuildDrawList(world(), colors::white).commands) {
            texts.push_back(c.text);
        }
        return texts;
    };
    EXPECT_EQ(drawn(), (std::vector<std::string>{"Settings", "3.5", "Settings"}));
    {
        LanguageScope scope(German());
        EXPECT_EQ(drawn(), (std::vector<std::string>{"Einstellungen", "3,5", "Einstellungen"}));
        EXPECT_EQ(title.text, "Settings");
        EXPECT_EQ(digits.text, "3.5");
        field.text = "3.5";  // what is typed is shown as typed
        // The field is last in the list, and its typed text has taken the place of the
        // placeholder.
        EXPECT_EQ(drawn().back(), "3.5");
    }
}

}  // namespace
}  // namespace zalvoria
