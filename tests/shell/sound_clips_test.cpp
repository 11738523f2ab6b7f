/*
 * Checks what reaches the recording audio output when a clip is asked for: by a pointer gesture
 * over an area, by a direct call to an effect player, and by looking up a letter. The first two
 * tests store an effect volume, act, then read the plays recorded in audio. The letter lookup
 * needs no engine, so it runs as a plain test on a list it fills itself.
 */
#include <gtest/gtest.h>

#include "platform/ui/input.h"
#include "shell/game_sounds.h"
#include "shell/letter_audio.h"
#include "shell/stage/play_audio_destroy.h"
#include "shell/stage/play_audio_physic_2d.h"
#include "shell_test_support.h"

namespace zalvoria {
namespace {

using SoundClipsTest = testing::ShellTest;

TEST_F(SoundClipsTest, APointerAreaPlaysOnPressOrOnClickAndTheOtherKindsPlayNothing) {
    struct Case {
        MouseType type;
        int tapPlays;      // a press and release on the area
        int dragOffPlays;  // a press, a drag off the area, a release there
    };
    const Case cases[] = {
        {MouseType::down, 1, 1}, {MouseType::up, 0, 0},    {MouseType::over, 0, 0},
        {MouseType::exit, 0, 0}, {MouseType::click, 1, 0},
    };
    preferences().SetFloat("Sfx Volume", 1.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        GameObject& area = world().Create("Drum");
        area.localPosition = {500, 500};
        area.size = {200, 200};
        area.raycastTarget = true;
        auto& player = area.AddComponent<PlayAudioPhysic2d>();
        player.mouseType = c.type;
        player.clip = GameSound("hit");
        Frames(1);
        audio->Clear();
        ASSERT_TRUE(Input::Tap(area));
        EXPECT_EQ(int(audio->plays().size()), c.tapPlays) << "a tap, as a finger gives it";
        audio->Clear();
        engine.input().PointerDown({500, 500});
        // This point lies outside the area, so the release completes no click: down has already
        // played at the press, and click plays nothing.
        engine.input().PointerMove({900, 900});
        engine.input().PointerUp({900, 900});
        Frames(1);
        EXPECT_EQ(int(audio->plays().size()), c.dragOffPlays);
        // Each case puts its area in the same place, so the old one must be gone before the next
        // gesture.
        world().DestroyImmediate(area);
    }
}

TEST_F(SoundClipsTest, APlainEffectPlayerPlaysLikeTheScenesOneAndAMissingClipPlaysNothing) {
    preferences().SetFloat("Sfx Volume", 0.5f);
    GameObject& o = world().Create("Bell");
    o.localPosition = {100, 200};
    auto& player = o.AddComponent<PlayAudioDestroy>();
    player.PlayAudioClip(nullptr);
    EXPECT_TRUE(audio->plays().empty());
    player.PlayAudioClip(GameSound("click"));
    ASSERT_EQ(audio->plays().size(), 1u);
    EXPECT_EQ(audio->plays()[0].volume, 0.5f);
    EXPECT_EQ(Named("TempAudio"), 1);
    Seconds(1);
    EXPECT_EQ(Named("TempAudio"), 0) << "removed when its clip ended";
}

TEST(LetterAudio, SmallAndCapitalLettersShareAClipAndAnythingElseHasNone) {
    LetterAudio letters;
    // A letter's index is its distance from A: 0 for a, 25 for z.
    for (char c = 'A'; c <= 'Z'; ++c) {
        auto clip = std::make_shared<AudioClipData>();
        clip->name = std::string(1, c);
        letters.clipLetter.push_back(clip);
    }
    EXPECT_EQ(letters.GetClipLetter("a"), letters.GetClipLetter("A"));
    EXPECT_EQ(letters.GetClipLetter("a")->name, "A");
    EXPECT_EQ(letters.GetClipLetter("z")->name, "Z");
    EXPECT_EQ(letters.GetClipLetter("Q")->name, "Q");
    // The four punctuation marks are the ASCII neighbours of A to Z and a to z, where a range
    // check off by one would show.
    for (const char* other : {"", "0", "@", "[", "`", "{", " ", "AB", "\xc3\xa9", "\x7f"}) {
        SCOPED_TRACE(other);
        EXPECT_EQ(letters.GetClipLetter(other), nullptr);
    }
    // Keeps A, B and C at 0 to 2, so d, at 3, is the first letter past the end.
    letters.clipLetter.resize(3);
    EXPECT_EQ(letters.GetClipLetter("d"), nullptr) << "past the end of a short list";
    EXPECT_NE(letters.GetClipLetter("c"), nullptr);
}

}  // namespace
}  // namespace zalvoria
