// The overlap walk: every game scene, with each of its panels brought out the way a child
// brings it out, drawn with the real font through the software renderer the shots use, with
// the longest names a child can have, in each face of letters at each text size. No text's ink
// may cross another text's or a button's, and every text stays inside the card it sits on.
// Nothing is forgiven: not a pixel.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "backend/server_process.h"
#include "backend/silent_port.h"
#include "competition/gameplay_competition_controller.h"
#include "leaderboard/player_info.h"
#include "levels/level_selection_unlock.h"
#include "platform/backend/backend_client.h"
#include "platform/backend/http_backend.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/core/tree_walk.h"
#include "platform/engine/engine.h"
#include "platform/engine/services.h"
#include "platform/headless/recording_audio_out.h"
#include "platform/mo_bytes.h"
#include "platform/sdl/pixel_rect.h"
#include "platform/sdl/png_shot.h"
#include "platform/sdl/render_assets.h"
#include "platform/sdl/text_painter.h"
#include "platform/services/language.h"
#include "platform/temp_folder.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/input.h"
#include "platform/ui/letters.h"
#include "practice/gameplay_controller.h"
#include "scenes/competition_scene.h"
#include "scenes/game_scenes.h"
#include "scenes/kit/reading_look.h"
#include "scenes/kit/theme.h"
#include "scenes/leaderboard_scene.h"
#include "scenes/set_catalogue.h"
#include "shell/class_lessons.h"
#include "shell/class_membership.h"
#include "shell/reading_settings.h"
#include "test_assets.h"

namespace zalvoria {
namespace {

using namespace std::chrono_literals;
using testing::LeaderboardServerProcess;
using testing::TempFolder;

// The names a child may have: the shortest, a common long one, the longest the boards take,
// the widest letters at that length, and one with stacked accents (25 code points).
const std::string kWidest(25, 'W');
const std::string kAccented = "Zo\u00eb Ren\u00e9e \u00c5sa Lu\u0301\u0302\u0303 Ma\u0300ri";
const std::vector<std::string>& Names() {
    static const std::vector<std::string> names = {"A", "Maximilian J", "Alexandria Catherine Lees",
                                                   kWidest, kAccented};
    return names;
}
// The others on the boards: as long, as wide and as accented (never the player's own name,
// which the boards would refuse).
const std::vector<std::string>& OthersNames() {
    static const std::vector<std::string> names = {
        "Ann", "Rosalind Evangeline Smith", kWidest,
        "Ch\u00e9 Ana\u0308\u0301\u0302 L\u00e9o \u00c9lo\u0303\u0304\u0306 Ren"};
    return names;
}

// Where a draw command lies, in the canvas's pixels (a shot's scale).
PixelRect AreaOf(const DrawCommand& c) {
    return PixelRect::Around(c.center - c.size * 0.5f, c.center + c.size * 0.5f);
}

bool Under(const std::string& path, const std::string& ancestor) {
    return path == ancestor ||
           (path.size() > ancestor.size() && path.compare(0, ancestor.size(), ancestor) == 0 &&
            path[ancestor.size()] == '/');
}

std::string Describe(const DrawCommand& c) {
    return c.path + (c.kind == DrawCommand::Kind::text ? " \"" + c.text + "\"" : std::string());
}

std::string Describe(const PixelRect& r) {
    std::ostringstream out;
    out << "[" << r.x0 << "," << r.y0 << " to " << r.x1 << "," << r.y1 << "]";
    return out.str();
}

// The code points of a UTF-8 text (a broken sequence counts as U+FFFD).
std::u32string CodePoints(const std::string& utf8) {
    std::u32string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const int more = lead < 0x80    ? 0
                         : lead >= 0xF0 ? 3
                         : lead >= 0xE0 ? 2
                         : lead >= 0xC0 ? 1
                                        : -1;
        if (more < 0 || (more > 0 && i + std::size_t(more) >= utf8.size())) {
            out += U'\uFFFD';
            ++i;
            continue;
        }
        char32_t ch = more == 0 ? lead : lead & (0x3F >> more);
        for (int k = 1; k <= more; ++k) {
            ch = (ch << 6) | (static_cast<unsigned char>(utf8[i + std::size_t(k)]) & 0x3F);
        }
        out += ch;
        i += std::size_t(more) + 1;
    }
    return out;
}

std::string Utf8(const std::u32string& text) {
    std::string out;
    for (const char32_t ch : text) {
        if (ch < 0x80) {
            out += char(ch);
        } else if (ch < 0x800) {
            out += char(0xC0 | (ch >> 6));
            out += char(0x80 | (ch & 0x3F));
        } else if (ch < 0x10000) {
            out += char(0xE0 | (ch >> 12));
            out += char(0x80 | ((ch >> 6) & 0x3F));
            out += char(0x80 | (ch & 0x3F));
        } else {
            out += char(0xF0 | (ch >> 18));
            out += char(0x80 | ((ch >> 12) & 0x3F));
            out += char(0x80 | ((ch >> 6) & 0x3F));
            out += char(0x80 | (ch & 0x3F));
        }
    }
    return out;
}

// Measures what a frame draws, with the fonts the window and the shots use.
class InkMeter {
public:
    InkMeter()
        : surface_(SDL_CreateRGBSurfaceWithFormat(0, int(kCanvasSize.x), int(kCanvasSize.y), 32,
                                                  SDL_PIXELFORMAT_ARGB8888)),
          renderer_(SDL_CreateSoftwareRenderer(surface_)),
          // The built assets: the Chinese face is cut down there.
          text_(std::make_unique<TextPainter>(renderer_,
                                              RenderAssetsFor(Assets(ZALVORIA_BUILT_ASSETS)))) {}
    ~InkMeter() {
        text_.reset();
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    InkMeter(const InkMeter&) = delete;
    InkMeter& operator=(const InkMeter&) = delete;

    // The face the list's texts are drawn in.
    void Use(Letters letters) { text_->SetLetters(letters); }
    PixelRect Ink(const DrawCommand& c) { return PixelRect::Of(text_->InkBounds(c, CanvasView{})); }
    // The characters of the command's text that no font of the chain draws.
    std::u32string Missing(const DrawCommand& c) {
        std::u32string missing;
        for (const char32_t ch : CodePoints(c.text)) {
            if (ch != U'\n' && ch != U' ' && !text_->HasGlyph(ch, c.bold)) {
                missing += ch;
            }
        }
        return missing;
    }

private:
    SDL_Surface* surface_;
    SDL_Renderer* renderer_;
    std::unique_ptr<TextPainter> text_;
};

// Every way the frame's texts run into each other, into buttons, or out of their cards.
std::vector<std::string> Overlaps(const World& world, InkMeter& meter) {
    const DrawList list = BuildDrawList(world, kit::colour::paper, true);
    meter.Use(list.letters);
    std::set<std::string> buttons;
    for (const auto& root : world.roots()) {
        WalkTree(*root, [&](GameObject& o) {
            if (o.activeInHierarchy() && o.GetComponent<Button>()) {
                buttons.insert(o.Path());
            }
        });
    }
    const auto& commands = list.commands;
    std::vector<PixelRect> ink(commands.size());
    for (std::size_t i = 0; i < commands.size(); ++i) {
        if (commands[i].kind == DrawCommand::Kind::text && commands[i].color.a > 0) {
            ink[i] = meter.Ink(commands[i]);
        }
    }
    // Whether what lies between two commands (in drawing order) hides where they meet.
    const auto hidden = [&](std::size_t a, std::size_t b, const PixelRect& meet) {
        for (std::size_t k = std::min(a, b) + 1; k < std::max(a, b); ++k) {
            const DrawCommand& c = commands[k];
            if (c.kind == DrawCommand::Kind::shape && c.color.a >= 0.99f && c.rotation == 0 &&
                AreaOf(c).Intersection(meet) == meet) {
                return true;
            }
        }
        return false;
    };
    std::vector<std::string> found;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        if (ink[i].Empty()) {
            continue;
        }
        const DrawCommand& t = commands[i];
        // Its card: the nearest shape drawn for it or an object it sits in; else the canvas.
        PixelRect card = PixelRect::Around({0, 0}, kCanvasSize);
        std::string cardPath = "the canvas";
        std::size_t longest = 0;
        for (std::size_t k = 0; k < i; ++k) {
            const DrawCommand& c = commands[k];
            if (c.kind == DrawCommand::Kind::shape && c.rotation == 0 && Under(t.path, c.path) &&
                c.path.size() >= longest) {
                longest = c.path.size();
                card = AreaOf(c);
                cardPath = c.path;
            }
        }
        if (ink[i].Intersection(card) != ink[i]) {
            found.push_back(Describe(t) + " " + Describe(ink[i]) + " leaves " + cardPath + " " +
                            Describe(card));
        }
        for (std::size_t j = i + 1; j < commands.size(); ++j) {
            const DrawCommand& o = commands[j];
            PixelRect other;
            if (o.kind == DrawCommand::Kind::text) {
                other = ink[j];
            } else if (o.kind == DrawCommand::Kind::shape && buttons.contains(o.path) &&
                       !Under(t.path, o.path)) {
                other = AreaOf(o);
            } else if (o.kind == DrawCommand::Kind::image && !Under(t.path, o.path)) {
                // A picture on the same button as the text (a level's star) keeps off it.
                bool sameButton = false;
                for (const std::string& b : buttons) {
                    sameButton = sameButton || (Under(t.path, b) && Under(o.path, b));
                }
                if (sameButton) {
                    other = AreaOf(o);
                }
            }
            const PixelRect meet = ink[i].Intersection(other);
            if (!meet.Empty() && !hidden(i, j, meet)) {
                found.push_back(Describe(t) + " " + Describe(ink[i]) + " crosses " + Describe(o) +
                                " " + Describe(other));
            }
        }
        // A button drawn before the text, under it but not its own.
        for (std::size_t k = 0; k < i; ++k) {
            const DrawCommand& b = commands[k];
            if (b.kind != DrawCommand::Kind::shape || !buttons.contains(b.path) ||
                Under(t.path, b.path)) {
                continue;
            }
            const PixelRect meet = ink[i].Intersection(AreaOf(b));
            if (!meet.Empty() && !hidden(k, i, meet)) {
                found.push_back(Describe(t) + " " + Describe(ink[i]) + " is drawn over " +
                                Describe(b));
            }
        }
    }
    return found;
}

// How the player chose to read: the face of the letters and the size of the text.
struct Reading {
    Letters letters = Letters::plain;
    kit::TextSize size = kit::TextSize::normal;
};

void PrintTo(const Reading& r, std::ostream* out) {
    *out << LettersName(r.letters) << " at " << kit::TextSizeName(r.size);
}

std::string ReadingName(const ::testing::TestParamInfo<Reading>& info) {
    return std::string(LettersName(info.param.letters)) + kit::TextSizeName(info.param.size);
}

// Each text size in each of the faces given.
std::vector<Reading> AtEachSize(std::initializer_list<Letters> faces) {
    std::vector<Reading> all;
    for (Letters letters : faces) {
        for (int size = 0; size < kit::kTextSizeCount; ++size) {
            all.push_back({letters, kit::TextSizeFrom(size)});
        }
    }
    return all;
}

// One run of the game on a fresh folder, its boards on a server of the test's own.
class OverlapWalk : public ::testing::Test {
protected:
    static constexpr int kSettleFrames = 5 * 60;

    TempFolder folder;
    LeaderboardServerProcess server{folder.path / "board.sqlite"};
    std::unique_ptr<TempFolder> data;
    std::unique_ptr<Services> services;
    std::unique_ptr<ServicesScope> scope;
    std::unique_ptr<Engine> engine;
    InkMeter meter;
    Reading reading;  // stored at every start
    std::vector<std::string> findings;

    ~OverlapWalk() override { Stop(); }

    // A new start of the game, with `name` stored (none: a first start), its boards at
    // `boards` (the test's server when empty).
    void Start(const std::string& name, const std::string& boards = "") {
        Stop();
        data = std::make_unique<TempFolder>();
        services = std::make_unique<Services>();
        services->assets = testing::TestAssets();
        services->folders.persistent = data->path;
        services->preferences = PreferenceStore::Open(data->path / "prefs.sqlite");
        services->audio = std::make_unique<RecordingAudioOut>();
        HttpBackendSettings settings;
        settings.baseUrl = boards.empty() ? server.url() : boards;
        settings.builtInAddress = !boards.empty();
        services->backend = std::make_unique<HttpBackend>(settings);
        services->random.Seed(7);
        scope = std::make_unique<ServicesScope>(*services);
        preferences().SetInt(kLettersKey, static_cast<int>(reading.letters));
        preferences().SetInt(kTextSizeKey, static_cast<int>(reading.size));
        if (!name.empty()) {
            preferences().SetString("Player Username", name);
        }
        engine = std::make_unique<Engine>();
        RegisterGameScenes(engine->scenes(), {});
    }
    void Stop() {
        engine.reset();
        scope.reset();
        services.reset();
        data.reset();
    }

    void Open(const std::string& scene) {
        ASSERT_TRUE(engine->scenes().LoadNow(scene)) << scene;
        Settle();
    }
    // Frames enough for drawings and panels to come to rest, and for the boards to answer.
    void Settle(int frames = kSettleFrames) {
        auto& client = static_cast<HttpBackend&>(*services->backend);
        for (int f = 0; f < frames; ++f) {
            engine->Advance(1);
            // Calls on the wire come back before the next frame, as if the network were quick.
            ASSERT_TRUE(client.AwaitReplies(10s));
        }
    }
    GameObject& Find(const std::string& path) {
        GameObject* o = engine->world().Find(path);
        if (!o) {
            throw std::runtime_error("no " + path);
        }
        return *o;
    }
    void Tap(const std::string& path) {
        ASSERT_TRUE(Input::Tap(Find(path))) << path;
        Settle(60);
    }
    void Type(const std::string& field, const std::string& text) {
        Find(field).GetComponent<InputField>()->SetText(text);
        engine->Advance(1);
    }

    // With ZALVORIA_OVERLAP_SHOTS set to a folder, each state checked is also written there as
    // a picture, to look at.
    void Check(const std::string& state) {
        if (const char* shots = std::getenv("ZALVORIA_OVERLAP_SHOTS")) {
            std::string file;
            for (char ch : state) {
                file += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '-';
            }
            std::string error;
            WritePngShot(BuildDrawList(engine->world(), kit::colour::paper), kit::colour::paper,
                         std::filesystem::path(shots) / (file.substr(0, 80) + ".png"), error,
                         RenderAssetsFor(Assets(ZALVORIA_BUILT_ASSETS)));
        }
        for (const std::string& f : Overlaps(engine->world(), meter)) {
            findings.push_back(state + ": " + f);
        }
    }
    void ExpectNoFindings() {
        std::string all;
        for (const std::string& f : findings) {
            all += "\n  " + f;
        }
        EXPECT_TRUE(findings.empty()) << findings.size() << " overlaps:" << all;
    }

    // Other children on both boards, with names as long and as wide as names go.
    void SeedBoards() {
        HttpBackendSettings settings;
        settings.baseUrl = server.url();
        int i = 0;
        for (const std::string& name : OthersNames()) {
            HttpBackend kid(settings);
            kid.LoginWithCustomId("kid-" + std::to_string(i), true, {}, {});
            ASSERT_TRUE(kid.AwaitReplies(10s));
            kid.Deliver();
            kid.UpdateDisplayName(name, {}, {});
            kid.UpdateStatistic("CompetitionHighScore", 9'999'990 - 10 * i, {}, {});
            kid.UpdateStatistic("ExperienceTotalScore", 2'499'990 - i, {}, {});
            ASSERT_TRUE(kid.AwaitReplies(10s));
            ++i;
        }
    }
};

// The whole walk in a face of letters at a text size the player may choose.
class OverlapWalkIn : public OverlapWalk, public ::testing::WithParamInterface<Reading> {
protected:
    OverlapWalkIn() { reading = GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(EachTextSize, OverlapWalkIn,
                         ::testing::ValuesIn(AtEachSize({Letters::plain})), ReadingName);
// And in the faces for beginning readers, whose letters are wider and reach further up and down.
INSTANTIATE_TEST_SUITE_P(EachFaceForReaders, OverlapWalkIn,
                         ::testing::ValuesIn(AtEachSize({Letters::andika, Letters::openDyslexic})),
                         ReadingName);

TEST_P(OverlapWalkIn, EverySceneAtRestWithTheWidestName) {
    Start(std::string(25, 'W'));
    for (const std::string& scene : engine->scenes().names()) {
        Open(scene);
        Check(scene);
    }
    ExpectNoFindings();
}

TEST_F(OverlapWalk, EverySceneAtRestAtEachLargerTextSize) {
    for (int size : {1, 2}) {
        Start(kWidest);
        preferences().SetInt(kTextSizeKey, size);
        for (const std::string& scene : engine->scenes().names()) {
            Open(scene);
            Check(scene + " at text size " + std::to_string(size));
        }
    }
    ExpectNoFindings();
}

TEST_F(OverlapWalk, ThePracticesPanelsAtEachLargerTextSize) {
    for (int size : {1, 2}) {
        const std::string at = " at text size " + std::to_string(size);
        Start(kWidest);
        preferences().SetInt(kTextSizeKey, size);
        Open("practice-add");
        Tap("Canvas/Reveal");
        Check("practice, help" + at);
        Tap("Canvas/Panel Solve/Yes");
        Settle();
        Check("practice, a first solve" + at);
        Open("settings");
        Tap("Canvas/Reset/Reset Progress");
        Check("settings, the reset question" + at);
    }
    ExpectNoFindings();
}

// German has the longest texts of the Latin catalogues; the build's compiled one is read.
TEST_P(OverlapWalkIn, EverySceneAtRestInGerman) {
    LanguageScope english{Language{}};  // the test's language ends with it
    std::string error;
    ASSERT_TRUE(UseLanguage(Assets(ZALVORIA_BUILT_ASSETS), "de", error)) << error;
    Start(kWidest);
    for (const std::string& scene : engine->scenes().names()) {
        Open(scene);
        Check(scene + " de");
    }
    ExpectNoFindings();
}

// A made-up language for the layouts: every word of every text 40 % longer and in accented
// letters ("Settings" is "śéttíñgśśét"), its placeholders and line breaks kept, so a text that
// fits only because English is short shows here first.
std::string Pseudo(const std::string& english) {
    static const std::u32string plain = U"abcdeghiklmnorstuwyz";
    static const std::u32string accented =
        U"\u00e1\u0180\u00e7\u010f\u00e9\u011d\u0125\u00ed"
        U"\u0137\u013a\u1e3f\u00f1\u00f6\u0155\u015b\u0165"
        U"\u00fc\u0175\u00fd\u017e";
    std::u32string out;
    std::u32string word;
    const auto flush = [&] {
        out += word;
        out += word.substr(0, (word.size() * 2 + 4) / 5);
        word.clear();
    };
    bool placeholder = false;
    for (char32_t ch : CodePoints(english)) {
        if (placeholder || ch == U'{') {
            flush();
            placeholder = ch != U'}';
            out += ch;
            continue;
        }
        if (ch < 0x80 && std::isalpha(int(ch))) {
            ch = char32_t(std::tolower(int(ch)));
            const std::size_t at = plain.find(ch);
            word += at == std::u32string::npos ? ch : accented[at];
        } else {
            flush();
            out += ch;
        }
    }
    flush();
    return Utf8(out);
}

// The pseudo-language of every text the German catalogue translates (which is every text).
Language PseudoLanguage() {
    std::string error;
    EXPECT_TRUE(UseLanguage(Assets(ZALVORIA_BUILT_ASSETS), "de", error)) << error;
    std::vector<std::pair<std::string, std::string>> texts;
    CurrentLanguage().catalogue.ForEach(
        [&](const std::string& english, const std::vector<std::string>& forms) {
            if (forms.size() > 1) {
                texts.emplace_back(english + '\0' + english,
                                   Pseudo(english) + '\0' + Pseudo(english + "s"));
            } else {
                texts.emplace_back(english, Pseudo(english));
            }
        });
    Language pseudo;
    pseudo.code = "qps";  // no language of the game's: English numbers and plural rule
    pseudo.catalogue = *MessageCatalogue::Read(test::MoBytes(texts));
    return pseudo;
}

// Uses the shipped language `code` (or the pseudo-language) for the test's run.
void UseForTest(const std::string& code) {
    if (code == "qps") {
        UseLanguage(PseudoLanguage());
        return;
    }
    std::string error;
    ASSERT_TRUE(UseLanguage(Assets(ZALVORIA_BUILT_ASSETS), code, error)) << error;
}

std::vector<std::string> LanguagesToWalk(bool withPseudo) {
    std::vector<std::string> codes;
    for (const LanguageInfo& info : KnownLanguages()) {
        if (info.code != kEnglish) {
            codes.emplace_back(info.code);
        }
    }
    if (withPseudo) {
        codes.emplace_back("qps");
    }
    return codes;
}

std::string CodeName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name;
    for (char ch : info.param) {
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    }
    return name;
}

// The walk in one language: every scene at rest, then the practice's panels a child brings
// out (the worked example after a wrong try and the steps of the child's own question, the
// help, a first solve).
class LanguageWalk : public OverlapWalk, public ::testing::WithParamInterface<std::string> {
protected:
    LanguageScope english{Language{}};  // the test's language ends with it

    void Walk(const std::string& name, const std::function<void(const std::string&)>& at) {
        Start(name);
        for (const std::string& scene : engine->scenes().names()) {
            Open(scene);
            at(scene);
        }
        Open("practice-add");
        Tap("Canvas/Keypad/Key 4");
        Tap("Canvas/Keypad/Check");
        Tap("Canvas/Show Me How");
        at("practice, the worked example");
        Tap("Canvas/Steps/Next");
        at("practice, the worked example's second step");
        Tap("Canvas/Steps/Step By Step");
        at("practice, step by step");
        Open("practice-add");
        Tap("Canvas/Reveal");
        at("practice, help");
        Tap("Canvas/Panel Solve/Yes");
        Settle();
        at("practice, a first solve");
    }
    std::vector<DrawCommand> Texts() {
        std::vector<DrawCommand> texts;
        for (DrawCommand& c : BuildDrawList(engine->world(), kit::colour::paper, true).commands) {
            if (c.kind == DrawCommand::Kind::text && !c.text.empty()) {
                texts.push_back(std::move(c));
            }
        }
        return texts;
    }
};

using OverlapWalkInEachLanguage = LanguageWalk;

// Every language's longer or wider texts, and the pseudo-language's, keep to their places in
// every scene and panel, as English does.
TEST_P(OverlapWalkInEachLanguage, FindsNoOverlapInAnySceneOrPanel) {
    UseForTest(GetParam());
    Walk(kWidest, [&](const std::string& state) { Check(state + " " + GetParam()); });
    ExpectNoFindings();
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, OverlapWalkInEachLanguage,
                         ::testing::ValuesIn(LanguagesToWalk(true)), CodeName);

using TranslationWalk = LanguageWalk;

// What a language shows as English shows it, rightly: a word it spells the same, names (the
// faces of letters, the toy), the keys' signs and the letters the settings show a face by.
bool SameAsEnglish(const std::string& code, const std::string& text) {
    static const std::set<std::pair<std::string, std::string>> words = {
        {"de", "Name"}, {"es", "No"}, {"fr", "Question 1"}};
    static const std::set<std::string> names = {"Zalvoria", "Andika", "OpenDyslexic", "Lato-lato"};
    if (words.contains({code, text}) || names.contains(text) ||
        text.find("://") != std::string::npos) {
        return true;
    }
    // No word of two letters: a key's sign ("C"), a price ("x1"), the sample letters.
    int run = 0;
    for (const char ch : text) {
        run = std::isalpha(static_cast<unsigned char>(ch)) ? run + 1 : 0;
        if (run >= 2) {
            return false;
        }
    }
    return true;
}

// In each language no text a scene or panel shows is still its English (but the child's name,
// numbers, names and what SameAsEnglish allows), and the font chain draws every character
// shown.
TEST_P(TranslationWalk, ShowsNoEnglishAndNoMissingLetter) {
    const std::string name = "Sam";
    std::map<std::string, std::string> shownInEnglish;
    Walk(name, [&](const std::string& state) {
        for (const DrawCommand& c : Texts()) {
            shownInEnglish[state + ": " + c.path] = c.text;
        }
    });
    UseForTest(GetParam());
    Walk(name, [&](const std::string& state) {
        for (const DrawCommand& c : Texts()) {
            const std::u32string missing = meter.Missing(c);
            if (!missing.empty()) {
                findings.push_back(state + ": " + Describe(c) + " has no glyph for \"" +
                                   Utf8(missing) + "\"");
            }
            const auto english = shownInEnglish.find(state + ": " + c.path);
            if (english != shownInEnglish.end() && english->second == c.text && c.text != name &&
                !SameAsEnglish(GetParam(), c.text)) {
                findings.push_back(state + ": " + Describe(c) + " is still English");
            }
        }
    });
    ExpectNoFindings();
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, TranslationWalk,
                         ::testing::ValuesIn(LanguagesToWalk(false)), CodeName);

TEST_P(OverlapWalkIn, HomeAndItsNamePanelsWithEveryName) {
    Start("");
    Open("home");
    for (const std::string& name : Names()) {
        Type("Canvas/Name Panel/Field", name);
        Check("home, first name \"" + name + "\" typed");
    }
    for (const std::string& name : Names()) {
        Start(name);
        Open("home");
        Check("home as \"" + name + "\"");
        Tap("Canvas/Name Bar/Change Name");
        Check("home, change of name for \"" + name + "\"");
    }
    Start("Sam");
    Open("home");
    Tap("Canvas/More/Competition");
    Check("home, the competition's how-to card");
    ExpectNoFindings();
}

TEST_P(OverlapWalkIn, ThePracticesHelpAndCompletionPanelsWithEveryNameAndCompliment) {
    for (const std::string& name : Names()) {
        for (const char* word : {"Great job", "Brilliant", "Fantastic"}) {
            Start(name);
            Open("practice-add");
            auto* c = Find("Canvas").GetComponentInChildren<GameplayController>();
            ASSERT_NE(c, nullptr);
            c->complimentWords = {word};
            Tap("Canvas/Reveal");
            Check("practice, help for \"" + name + "\"");
            Tap("Canvas/Panel Solve/Yes");
            Settle();
            Check("practice, first solve as \"" + name + "\", " + std::string(word));
        }
        // A question solved before: no badge.
        Start(name);
        Open("practice-add");
        LevelSelectionUnlock::Instance().AddLevelUnlockData(0);
        Tap("Canvas/Reveal");
        Tap("Canvas/Panel Solve/Yes");
        Settle();
        Check("practice, a repeat solve as \"" + name + "\"");
    }
    ExpectNoFindings();
}

// One point short of the rank with the longest name: its banner over the question.
TEST_P(OverlapWalkIn, ANewRanksBannerWithTheCompletionPanel) {
    Start(kWidest);
    preferences().SetInt("player exp", 19'999);
    Open("practice-add");
    Tap("Canvas/Reveal");
    Tap("Canvas/Panel Solve/Yes");
    Settle(60);
    ASSERT_TRUE(Find("Canvas/Rank Banner").activeInHierarchy());
    Check("practice, a new rank");
    ExpectNoFindings();
}

TEST_P(OverlapWalkIn, ALevelSelectionWithFourDigitLevelsSolved) {
    Start("Sam");
    const std::string scene = LevelSelectionSceneName(Operators::add, Difficulty::easy, 1);
    Open(scene);
    for (int level = 0; level < 1000; ++level) {
        LevelSelectionUnlock::Instance().AddLevelUnlockData(level);
    }
    Open(scene);
    for (int tab = 1; tab <= 4; ++tab) {
        const std::string n = std::to_string(tab);
        Tap("Canvas/Tabs/Tab " + n);
        Settle(60);
        for (float at : {1.0f, 0.0f}) {
            Find("Canvas/Levels").GetComponent<ScrollView>()->SetNormalizedPosition(at);
            Settle(30);
            Check("level selection, tab " + n + (at > 0 ? ", top" : ", bottom"));
        }
    }
    ExpectNoFindings();
}

// A class's lessons with titles as long and as wide as the teacher's page makes them, more than
// the list shows at once: the menu's way to them, their list at its top and its foot, and a
// lesson's level selection, at each text size.
TEST_F(OverlapWalk, AClasssLessonsWithTheWidestTitles) {
    for (int size : {0, 1, 2}) {
        const std::string at = " at text size " + std::to_string(size);
        Start(kWidest);
        preferences().SetInt(kTextSizeKey, size);
        preferences().SetString(ClassMembership::kClassNameKey, "Class 3B");
        std::vector<ClassLessonEntry> lessons;
        for (int id = 1; id <= 15; ++id) {
            ClassLessonEntry lesson;
            lesson.id = id;
            lesson.title = id % 2 == 1 ? std::string(60, 'W') : "Sums " + std::to_string(id);
            lesson.operation = "add";
            lesson.set = "lesson/" + std::to_string(id);
            lesson.text = "9999 + 9999 = 19998\n1 + 2 = 3";
            lessons.push_back(lesson);
        }
        ASSERT_EQ(KeepClassLessons(lessons).size(), lessons.size());
        Open(OperationMenuSceneName(Operators::add));
        Check("an operation's menu with class lessons" + at);
        Tap("Canvas/Class Lessons");
        Check("the class lessons" + at);
        Find("Canvas/Lessons").GetComponent<ScrollView>()->SetNormalizedPosition(0.0f);
        Settle(30);
        Check("the class lessons, scrolled to the foot" + at);
        Tap("Canvas/Lessons/List/Lesson 15");
        Check("a class lesson's level selection" + at);
    }
    ExpectNoFindings();
}

// The panels the other screens bring out: a locked level's note, the competition's help, the
// grown-ups' reset question.
TEST_P(OverlapWalkIn, TheOtherScreensPanels) {
    Start(kWidest);
    Open(LevelSelectionSceneName(Operators::add, Difficulty::easy, 1));
    Tap("Canvas/Levels/Buttons/Level 7");
    ASSERT_TRUE(Find("Canvas/Locked Note").activeInHierarchy());
    Check("level selection, a locked level's note");
    Open(kCompetitionSceneName);
    Tap("Canvas/Reveal");
    Check("competition, its help");
    Open("settings");
    Tap("Canvas/Reset/Reset Progress");
    Check("settings, the reset question");
    ExpectNoFindings();
}

TEST_P(OverlapWalkIn, TheCompetitionsEndOfRunPanelsWithEveryName) {
    for (const std::string& name : Names()) {
        Start(name);
        Open("competition");
        auto* c = Find("Canvas").GetComponentInChildren<GameplayCompetitionController>();
        ASSERT_NE(c, nullptr);
        c->GameOver();
        Settle();
        for (const char* panel : {"Panel Complete", "Panel New High Score", "Panel Change Name"}) {
            GameObject& p = Find(std::string("Canvas/") + panel);
            if (!p.activeSelf()) {
                continue;
            }
            Check(std::string("competition, ") + panel + " as \"" + name + "\"");
        }
        for (const char* panel : {"Panel New High Score", "Panel Change Name"}) {
            GameObject& p = Find(std::string("Canvas/") + panel);
            p.SetActive(true);
            Settle(60);
            if (GameObject* field = p.Find("Name")) {
                field->GetComponent<InputField>()->SetText(name);
            }
            engine->Advance(1);
            Check(std::string("competition, ") + panel + " with \"" + name + "\" typed");
            p.SetActive(false);
        }
    }
    ExpectNoFindings();
}

TEST_P(OverlapWalkIn, TheBoardsFullOfLongNames) {
    SeedBoards();
    for (const std::string& name : Names()) {
        if (name == kWidest) {
            continue;  // one of the others has it
        }
        Start(name);
        Open(kLeaderboardSceneName);
        Check("boards, top scorers, as \"" + name + "\"");
        Tap("Canvas/Tabs/Toughest Players");
        Check("boards, toughest players, as \"" + name + "\"");
        Tap("Canvas/Name Bar/Change Name");
        Check("boards, change of name for \"" + name + "\"");
    }
    // With nothing listening at the game's own address: the longest of the boards' lines.
    Start(kWidest, testing::RefusingUrl());
    Open(kLeaderboardSceneName);
    ASSERT_TRUE(Find("Canvas/No Network").activeInHierarchy());
    Check("boards, no server set up");
    ExpectNoFindings();
}

}  // namespace
}  // namespace zalvoria
