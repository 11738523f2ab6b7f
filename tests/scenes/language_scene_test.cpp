// The game's languages on its own scenes: the shipped catalogues, numbers with the language's
// decimal sign, and the settings row that chooses one.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "game_scenes_test_support.h"
#include "platform/services/language.h"
#include "platform/ui/draw_list.h"
#include "practice/gameplay_controller.h"
#include "shell/player_progress.h"

namespace zalvoria {
namespace {

using testing::GameScenesTest;

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

Language Shipped(std::string_view code) {
    const LanguageInfo* info = FindLanguage(code);
    Language language;
    language.code = std::string(code);
    language.numbers = info->numbers;
    language.rightToLeft = info->rightToLeft;
    const std::string file =
        std::string(ZALVORIA_LOCALE_DIR) + "/" + std::string(code) + "/zalvoria.mo";
    std::string why;
    auto catalogue = MessageCatalogue::Read(ReadFile(file), &why);
    EXPECT_TRUE(catalogue) << file << ": " << why;
    if (catalogue) {
        language.catalogue = std::move(*catalogue);
    }
    return language;
}

// The named placeholders of a text: "{name}" with lower-case letters and "_" between the braces.
std::multiset<std::string> Placeholders(const std::string& text) {
    std::multiset<std::string> found;
    for (std::size_t open = text.find('{'); open != std::string::npos;
         open = text.find('{', open + 1)) {
        const std::size_t close = text.find('}', open);
        if (close == std::string::npos) {
            break;
        }
        const std::string name = text.substr(open + 1, close - open - 1);
        if (!name.empty() &&
            name.find_first_not_of("abcdefghijklmnopqrstuvwxyz_") == std::string::npos) {
            found.insert(text.substr(open, close - open + 1));
        }
    }
    return found;
}

// Every shipped language translates every text of the template, keeps each placeholder and
// each line break of the English, and has the forms its plural rule asks.
TEST(ShippedCatalogues, TranslateEveryTextAndKeepItsPlaceholders) {
    const std::string pot = ReadFile(std::string(ZALVORIA_PO_DIR) + "/zalvoria.pot");
    std::size_t texts = 0;
    for (std::size_t at = pot.find("\nmsgid "); at != std::string::npos;
         at = pot.find("\nmsgid ", at + 1)) {
        ++texts;
    }
    --texts;  // the header
    ASSERT_GT(texts, 50u);
    for (const LanguageInfo& info : KnownLanguages()) {
        if (info.code == kEnglish) {
            continue;
        }
        const Language language = Shipped(info.code);
        EXPECT_EQ(language.catalogue.size(), texts) << info.code << ": every text translated";
        language.catalogue.ForEach(
            [&](const std::string& english, const std::vector<std::string>& forms) {
                const bool counts = forms.size() > 1;
                EXPECT_EQ(forms.size(), counts ? std::size_t(PluralForms(info.code)) : 1u)
                    << info.code << ": " << english;
                for (const std::string& form : forms) {
                    EXPECT_FALSE(form.empty()) << info.code << ": " << english;
                    EXPECT_EQ(Placeholders(form), Placeholders(english))
                        << info.code << ": " << english << " -> " << form;
                    EXPECT_EQ(std::count(form.begin(), form.end(), '\n'),
                              std::count(english.begin(), english.end(), '\n'))
                        << info.code << ": " << english << " -> " << form;
                }
            });
    }
}

class LanguageSceneTest : public GameScenesTest {
protected:
    LanguageScope english{Language{}};  // whatever a test chooses ends with it

    // A practice of one decimal sum, "1.5 + 2", in columns.
    void OpenDecimalSum() {
        const auto file = installed.folder.path / "decimal.txt";
        std::ofstream(file) << "1.5 + 2 = 3.5\n";
        GameOptions options;
        options.setFile = file;
        Register(options);
        Open("practice-add");
        engine.Advance(180);  // the question drawn, piece by piece
    }
    std::vector<DrawCommand> Texts() {
        std::vector<DrawCommand> texts;
        for (DrawCommand& c : BuildDrawList(engine.world(), colors::white, true).commands) {
            if (c.kind == DrawCommand::Kind::text) {
                texts.push_back(std::move(c));
            }
        }
        return texts;
    }
};

// In German the column's numbers and the keypad's point are drawn with a comma, in the very
// places and areas as in English (every text stays where it was); the labels, the typed answer and
// the check keep the point, and the comma key types it.
TEST_F(LanguageSceneTest, GermanDrawsTheDecimalCommaWhereEnglishDrawsThePoint) {
    OpenDecimalSum();
    const std::vector<DrawCommand> english = Texts();
    LanguageScope german(Shipped("de"));
    const std::vector<DrawCommand> drawn = Texts();
    ASSERT_EQ(drawn.size(), english.size());
    int numbers = 0;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_EQ(drawn[i].path, english[i].path);
        EXPECT_EQ(drawn[i].center, english[i].center) << drawn[i].path;
        const std::string& text = english[i].text;
        if (text.find_first_not_of("0123456789.") == std::string::npos) {
            EXPECT_EQ(drawn[i].size, english[i].size) << drawn[i].path;
            std::string withComma = text;
            std::replace(withComma.begin(), withComma.end(), '.', ',');
            EXPECT_EQ(drawn[i].text, withComma) << drawn[i].path;
            numbers += text.find('.') != std::string::npos ? 1 : 0;
        }
    }
    EXPECT_GE(numbers, 2) << "the operand 1.5 and the keypad's point";
    EXPECT_EQ(Text("Canvas/Keypad/Key ."), ".");

    auto& g = GameplayController::Instance();
    for (const char* key : {"3", ",", "5"}) {
        engine.input().Key(key);
        engine.Advance(1);
    }
    EXPECT_EQ(g.typed.text, "3.5");
    bool typedDrawn = false;
    for (const DrawCommand& c : Texts()) {
        typedDrawn = typedDrawn || c.text == "3,5";
    }
    EXPECT_TRUE(typedDrawn) << "the typed answer shows the comma";
    Tap("Canvas/Keypad/Check");
    EXPECT_TRUE(g.solved());
}

// In Arabic the way back stands on the right, its arrow turned, the experience bar fills from
// the right and a board's rows start there; back in English all are where they were.
TEST_F(LanguageSceneTest, ArabicPutsTheWayBackAndTheBarsStartOnTheRight) {
    prefs().SetInt("player exp", 35);
    Register();
    auto backOf = [&] { return &Find("Canvas/Header/Back"); };
    auto arrowOf = [&] {
        return Find("Canvas/Header/Back/Picture").GetComponent<VectorImage>()->image;
    };
    // The fill's edge at the start of the bar: -1 when it is the left edge, 1 the right.
    auto fillStart = [&] {
        GameObject& bar = Find("Canvas/Experience/Bar");
        GameObject& fill = Find("Canvas/Experience/Bar/Fill");
        EXPECT_TRUE(fill.activeSelf());
        EXPECT_LT(fill.size.x, bar.size.x) << "part-way";
        const float left =
            fill.position().x - fill.size.x / 2 - (bar.position().x - bar.size.x / 2);
        const float right =
            bar.position().x + bar.size.x / 2 - (fill.position().x + fill.size.x / 2);
        return std::abs(left) < 0.01f ? -1 : std::abs(right) < 0.01f ? 1 : 0;
    };
    Open("settings");
    const Vec2 english = backOf()->position();
    ASSERT_LT(english.x, kCanvasSize.x / 2);
    EXPECT_EQ(arrowOf(), "back");
    Open("home");
    engine.Advance(2);
    EXPECT_EQ(fillStart(), -1);
    {
        LanguageScope arabic(Shipped("ar"));
        engine.Advance(1);
        EXPECT_EQ(fillStart(), 1) << "the bar shown follows the change";
        Open("settings");
        EXPECT_FLOAT_EQ(backOf()->position().x, kCanvasSize.x - english.x);
        EXPECT_FLOAT_EQ(backOf()->position().y, english.y);
        EXPECT_EQ(arrowOf(), "back_right");
        Tap("Canvas/Header/Back");
        engine.Advance(30);
        EXPECT_TRUE(engine.world().Find("Canvas/Experience/Bar")) << "it still leads home";
        Open("leaderboard");
        EXPECT_GT(Find("Canvas/Top Scorers/List/Headings/Rank").position().x,
                  Find("Canvas/Top Scorers/List/Headings/Value").position().x)
            << "a board's rows run from the right";
    }
    Open("home");
    engine.Advance(2);
    EXPECT_EQ(fillStart(), -1);
    Open("settings");
    EXPECT_EQ(backOf()->position(), english);
    EXPECT_EQ(arrowOf(), "back");
    Open("leaderboard");
    EXPECT_LT(Find("Canvas/Top Scorers/List/Headings/Rank").position().x,
              Find("Canvas/Top Scorers/List/Headings/Value").position().x);
}

// The settings' language button steps through the languages, shows each by its own name and keeps
// the choice in the store, where a reset of the progress leaves it.
TEST_F(LanguageSceneTest, TheSettingsRowChoosesAndKeepsTheLanguage) {
    installed.services.assets = Assets(ZALVORIA_BUILT_ASSETS);
    Register();
    Open("settings");
    EXPECT_EQ(Text("Canvas/Language/Choice"), "English");
    Tap("Canvas/Language/Choice");
    EXPECT_EQ(CurrentLanguage().code, "es");
    EXPECT_EQ(Text("Canvas/Language/Choice"), "Español");
    EXPECT_EQ(prefs().GetString(kLanguagePreference), "es");
    EXPECT_EQ(Text("Canvas/Header/Title"), "Settings") << "the label keeps its English";
    bool translated = false;
    for (const DrawCommand& c : Texts()) {
        translated = translated || c.text == "Ajustes";
    }
    EXPECT_TRUE(translated);

    ResetPlayerProgress(prefs(), installed.folder.path);
    EXPECT_EQ(prefs().GetString(kLanguagePreference), "es");
    while (CurrentLanguage().code != "ar") {
        Tap("Canvas/Language/Choice");
    }
    EXPECT_FALSE(CurrentLanguage().numbers.arabicIndicDigits);
    EXPECT_EQ(Text("Canvas/Language/Choice"), "\u0627\u0644\u0639\u0631\u0628\u064a\u0629 123");
    Tap("Canvas/Language/Choice");
    EXPECT_EQ(CurrentLanguage().code, "ar") << "Arabic again, with its own digits";
    EXPECT_TRUE(CurrentLanguage().numbers.arabicIndicDigits);
    EXPECT_EQ(prefs().GetInt(kArabicDigitsPreference), 1);
    bool indic = false;
    for (const DrawCommand& c : Texts()) {
        indic = indic || c.text.ends_with(" \u0661\u0662\u0663");
    }
    EXPECT_TRUE(indic) << "the caption's digits drawn in Arabic script";
    Tap("Canvas/Language/Choice");
    EXPECT_EQ(CurrentLanguage().code, "zh-Hans");
    EXPECT_EQ(prefs().GetInt(kArabicDigitsPreference), 0);
    Tap("Canvas/Language/Choice");
    EXPECT_EQ(CurrentLanguage().code, "en") << "round to English again";
    EXPECT_EQ(prefs().GetString(kLanguagePreference), "en");
}

// A caption composed while the screen was built follows a change of language at once: the
// screen is made again in the new one (a German "Aufgaben in einer Zeile: aus" never stays on
// a Spanish screen).
TEST_F(LanguageSceneTest, AComposedCaptionFollowsTheLanguageChosen) {
    installed.services.assets = Assets(ZALVORIA_BUILT_ASSETS);
    Register();
    std::string error;
    ASSERT_TRUE(UseLanguage(installed.services.assets, "de", error)) << error;
    Open("settings");
    const auto drawn = [&](const std::string& path) {
        for (const DrawCommand& c : Texts()) {
            if (c.path == path) {
                return c.text;
            }
        }
        return std::string("(not drawn)");
    };
    const std::string caption = "Canvas/Practice/One Line Switch/Label";
    EXPECT_EQ(drawn(caption), "Aufgaben in einer Zeile: aus");
    Tap("Canvas/Language/Choice");
    ASSERT_EQ(CurrentLanguage().code, "ru");
    engine.Advance(2);
    EXPECT_EQ(drawn(caption), T("Sums on one line: off"));
    EXPECT_NE(drawn(caption), "Aufgaben in einer Zeile: aus");
    EXPECT_EQ(Text("Canvas/Language/Choice"), "\u0420\u0443\u0441\u0441\u043a\u0438\u0439");
}

}  // namespace
}  // namespace zalvoria
