/*
 * Runs the SDL sound output on drivers that need no sound hardware, following voices from Play to
 * Stop and watching when devices open and close. Each test sets the driver in the environment
 * before OpenSdlAudio and clears the shared debug log, whose lines then tell whether opening
 * failed. SoundBufferFrames and MusicStreamFrames report the buffers of the open devices, 0
 * meaning none, and LetQuietSoundSleep closes what has gone quiet. Tests that need a working
 * driver skip themselves where this SDL lacks it.
 */
#include "platform/sdl/sdl_audio_out.h"

#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/engine/services.h"
#include "platform/services/debug_log.h"

namespace zalvoria {
namespace {

// Picks SDL's audio driver for one test and puts the old choice back afterwards.
class AudioDriver {
public:
    explicit AudioDriver(const char* name) {
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) {
            // Copied into a string because the setenv below may invalidate the pointer getenv
            // returned.
            old_ = old;
        }
        setenv("SDL_AUDIODRIVER", name, 1);
    }
    ~AudioDriver() {
        // An empty old_ means there is no earlier name to put back, so the variable is removed.
        if (old_.empty()) {
            unsetenv("SDL_AUDIODRIVER");
        } else {
            setenv("SDL_AUDIODRIVER", old_.c_str(), 1);
        }
    }

private:
    std::string old_;
};

// A square wave that changes sign every 25 samples: samples 0 to 24 are -0.3, 25 to 49 are 0.3. A
// full cycle is 50 samples, which at 22050 a second gives 441 Hz.
AudioClip Tone(float seconds) {
    auto clip = std::make_shared<AudioClipData>();
    clip->name = "tone";
    clip->sampleRate = 22050;
    clip->samples.resize(std::size_t(seconds * 22050));
    for (std::size_t i = 0; i < clip->samples.size(); ++i) {
        clip->samples[i] = (i / 25) % 2 ? 0.3f : -0.3f;
    }
    return clip;
}

TEST(SdlAudioOutTest, WithoutADeviceItSaysSoOnceAndPlaysNothing) {
    AudioDriver none("no-such-driver");
    debugLog().Clear();
    std::unique_ptr<AudioOut> out = OpenSdlAudio();
    ASSERT_NE(out, nullptr);
    // Asserted rather than expected, because the next line indexes the first entry.
    ASSERT_EQ(debugLog().lines().size(), 1u);
    EXPECT_NE(debugLog().lines()[0].find("silent"), std::string::npos);
    // Without a device Play hands out voice 0, which stands for no voice. The other calls must
    // accept it quietly: the log still holds one line at the end.
    const AudioOut::Voice voice = out->Play(Tone(1.0f), 1.0f, true);
    EXPECT_EQ(voice, 0);
    EXPECT_FALSE(out->IsPlaying(voice));
    out->SetVolume(voice, 0.5f);
    out->Stop(voice);
    EXPECT_EQ(debugLog().lines().size(), 1u);
}

// SDL's "dummy" driver takes sound like a device and plays it nowhere.
TEST(SdlAudioOutTest, VoicesPlayUntilStoppedAndAnUnknownVoiceIsNotPlaying) {
    AudioDriver dummy("dummy");
    debugLog().Clear();
    std::unique_ptr<AudioOut> out = OpenSdlAudio();
    if (!debugLog().lines().empty()) {
        GTEST_SKIP() << "this SDL has no dummy sound driver: " << debugLog().lines()[0];
    }
    const AudioClip music = Tone(2.0f);
    const AudioOut::Voice first = out->Play(music, 0.5f, true);
    const AudioOut::Voice second = out->Play(music, 1.0f, true);
    ASSERT_NE(first, 0);
    ASSERT_NE(second, 0);
    // One clip may play several times at once, and each Play gets its own voice, so stopping the
    // first leaves the second running.
    EXPECT_NE(first, second);
    EXPECT_TRUE(out->IsPlaying(first));
    EXPECT_TRUE(out->IsPlaying(second));
    out->SetVolume(first, 0.1f);
    out->Stop(first);
    EXPECT_FALSE(out->IsPlaying(first));
    EXPECT_TRUE(out->IsPlaying(second));
    EXPECT_FALSE(out->IsPlaying(9999));
    // A null clip and a clip without samples both give voice 0 instead of failing.
    EXPECT_EQ(out->Play(nullptr, 1.0f, false), 0);
    EXPECT_EQ(out->Play(std::make_shared<AudioClipData>(), 1.0f, false), 0);
}

TEST(SdlAudioOutTest, ManyVoicesAtOnceEachKeepTheirOwnState) {
    AudioDriver dummy("dummy");
    debugLog().Clear();
    std::unique_ptr<AudioOut> out = OpenSdlAudio();
    if (!debugLog().lines().empty()) {
        GTEST_SKIP() << "this SDL has no dummy sound driver";
    }
    const AudioClip tone = Tone(5.0f);
    std::vector<AudioOut::Voice> voices;
    // SDL_mixer has eight channels by default, so forty voices at once go well past that.
    for (int i = 0; i < 40; ++i) {
        voices.push_back(out->Play(tone, 1.0f, true));
    }
    for (AudioOut::Voice v : voices) {
        EXPECT_TRUE(out->IsPlaying(v));
    }
    // A stopped voice's channel goes to the next sound; the old voice stays ended.
    out->Stop(voices[3]);
    const AudioOut::Voice next = out->Play(tone, 1.0f, true);
    EXPECT_TRUE(out->IsPlaying(next));
    EXPECT_FALSE(out->IsPlaying(voices[3]));
    // Stopping an ended voice again must not reach the newer sound that may now use its channel.
    out->Stop(voices[3]);
    EXPECT_TRUE(out->IsPlaying(next));
}

// An open device wakes 43 times a second even for silence, so it is open only around sounds.
TEST(SdlAudioOutTest, TheDeviceOpensAtTheFirstSoundAndSleepsOnceQuiet) {
    AudioDriver dummy("dummy");
    debugLog().Clear();
    std::unique_ptr<AudioOut> out = OpenSdlAudio();
    // Mix_QuerySpec returns how many times the mixer has been opened, so 0 means the device is
    // closed.
    auto open = [] { return Mix_QuerySpec(nullptr, nullptr, nullptr) != 0; };
    EXPECT_FALSE(open()) << "nothing has played yet";
    EXPECT_EQ(LetQuietSoundSleep(0.0), std::nullopt);
    const AudioOut::Voice music = out->Play(Tone(2.0f), 0.5f, true);
    if (!debugLog().lines().empty()) {
        GTEST_SKIP() << "this SDL has no dummy sound driver: " << debugLog().lines()[0];
    }
    ASSERT_TRUE(open());
    EXPECT_EQ(LetQuietSoundSleep(0.0), std::nullopt) << "a voice plays: its end wakes the loop";
    EXPECT_TRUE(open());
    out->Stop(music);
    // The argument is how long the quiet must last before the device closes, and the result is
    // what remains of it. The voice has only just stopped, so nearly all of the 10 is left. With 0
    // the wait is already over and the device closes at once.
    const std::optional<double> later = LetQuietSoundSleep(10.0);
    ASSERT_TRUE(later);
    EXPECT_GT(*later, 9.0);
    EXPECT_TRUE(open()) << "quiet, but only just";
    EXPECT_EQ(LetQuietSoundSleep(0.0), std::nullopt);
    EXPECT_FALSE(open());
    EXPECT_FALSE(out->IsPlaying(music));

    // The next sound wakes it, with the clip it had converted before.
    const AudioOut::Voice again = out->Play(Tone(2.0f), 1.0f, true);
    EXPECT_NE(again, 0);
    EXPECT_TRUE(open());
    EXPECT_TRUE(out->IsPlaying(again));
    // Reopening the device must not bring back a voice that ended before it slept.
    EXPECT_FALSE(out->IsPlaying(music));
    EXPECT_TRUE(debugLog().lines().empty());
}

// The music is made once the frame is on screen and holds the device on its larger buffer;
// effects join it there at once, and music that starts while effects had the small buffer gets
// the larger one once they are over, playing on.
TEST(SdlAudioOutTest, TheMusicStartsAfterTheFrameAndHoldsTheLargerBuffer) {
    AudioDriver dummy("dummy");
    debugLog().Clear();
    std::unique_ptr<AudioOut> out = OpenSdlAudio();
    int made = 0;
    // One second of sound, 22050 samples at 22050 a second. The counter shows when, and how often,
    // the samples are really made.
    const AudioClip music = ClipMadeLater("music", 22050, 22050, [&made] {
        ++made;
        return std::vector<float>(22050, 0.2f);
    });
    const AudioOut::Voice tune = out->Play(music, 0.5f, true);
    ASSERT_NE(tune, 0);
    // A waiting voice already counts as playing, so a caller need not know that its clip is still
    // unmade.
    EXPECT_TRUE(out->IsPlaying(tune));
    EXPECT_EQ(made, 0);
    EXPECT_EQ(SoundBufferFrames(), 0) << "nothing is made or opened before the frame shows";
    // Stands for the moment after the frame is shown: the waiting clip is made here and the device
    // opened for it.
    StartWaitingSounds();
    if (!debugLog().lines().empty()) {
        GTEST_SKIP() << "this SDL has no dummy sound driver: " << debugLog().lines()[0];
    }
    EXPECT_EQ(made, 1);
    const int large = SoundBufferFrames();
    EXPECT_EQ(MusicStreamFrames(), 0) << "the dummy driver opens one device: the music shares it";
    EXPECT_EQ(LetQuietSoundSleep(0.0), std::nullopt);
    const AudioOut::Voice effect = out->Play(Tone(1.0f), 1.0f, false);
    EXPECT_TRUE(out->IsPlaying(effect));
    EXPECT_TRUE(out->IsPlaying(tune));
    // The effect joins the open device as it is. Reopening it with a small buffer would have
    // changed this number.
    EXPECT_EQ(SoundBufferFrames(), large);

    out->Stop(tune);
    out->Stop(effect);
    EXPECT_FALSE(out->IsPlaying(tune));
    EXPECT_EQ(LetQuietSoundSleep(0.0), std::nullopt);
    EXPECT_EQ(SoundBufferFrames(), 0);

    // The device is asleep by now, so this effect opens it afresh and gets the small buffer to
    // compare with.
    const AudioOut::Voice first = out->Play(Tone(1.0f), 1.0f, false);
    const int small = SoundBufferFrames();
    EXPECT_LT(small, large);
    const AudioOut::Voice again = out->Play(music, 1.0f, true);
    EXPECT_TRUE(out->IsPlaying(again)) << "made before: it plays at once";
    EXPECT_EQ(made, 1);
    EXPECT_EQ(LetQuietSoundSleep(0.0), std::nullopt);
    EXPECT_EQ(SoundBufferFrames(), small) << "the effect still plays";
    out->Stop(first);
    // With the effect gone only the music holds the small buffer. The change to the larger one
    // waits out the same quiet time as closing does, so a limit of 10 leaves it pending and 0
    // makes it happen.
    const std::optional<double> later = LetQuietSoundSleep(10.0);
    ASSERT_TRUE(later);
    EXPECT_GT(*later, 9.0);
    EXPECT_EQ(LetQuietSoundSleep(0.0), std::nullopt);
    EXPECT_EQ(SoundBufferFrames(), large);
    // The voice number outlives the change of buffer, so the caller's handle to the music stays
    // good.
    EXPECT_TRUE(out->IsPlaying(again));

    // A clip stopped before its frame showed is never made.
    int otherMade = 0;
    const AudioClip other = ClipMadeLater("other", 22050, 100, [&otherMade] {
        ++otherMade;
        return std::vector<float>(100, 0.1f);
    });
    const AudioOut::Voice stopped = out->Play(other, 1.0f, false);
    EXPECT_TRUE(out->IsPlaying(stopped));
    // Stopping takes the voice out of the waiting sounds, so the StartWaitingSounds below has
    // nothing to make for it.
    out->Stop(stopped);
    StartWaitingSounds();
    EXPECT_FALSE(out->IsPlaying(stopped));
    EXPECT_EQ(otherMade, 0);
    EXPECT_TRUE(debugLog().lines().empty());
}

// SDL's "disk" driver, like a desktop's sound server, opens more than one device at a time.
class TwoStreamDriver {
public:
    // The disk driver writes its sound to a file, and /dev/null throws it away. Both variables
    // must be set before OpenSdlAudio, so this object is made first in a test.
    TwoStreamDriver() : driver_("disk") { setenv("SDL_DISKAUDIOFILE", "/dev/null", 1); }
    ~TwoStreamDriver() { unsetenv("SDL_DISKAUDIOFILE"); }

private:
    AudioDriver driver_;
};

// Where the driver opens two devices the music gets one of its own with a deep buffer, and the
// effects' device sleeps beside it and wakes with its small buffer for the next effect.
TEST(SdlAudioOutTest, WhereTheDriverOpensTwoDevicesTheMusicHasOneOfItsOwn) {
    TwoStreamDriver disk;
    debugLog().Clear();
    std::unique_ptr<AudioOut> out = OpenSdlAudio();
    const AudioOut::Voice tune = out->Play(Tone(2.0f), 0.5f, true);
    // A logged line means opening failed, and 0 music frames means the music shares the effects'
    // device. Neither leaves two devices to check.
    if (!debugLog().lines().empty() || MusicStreamFrames() == 0) {
        GTEST_SKIP() << "this SDL's disk driver opens one device";
    }
    EXPECT_TRUE(out->IsPlaying(tune));
    const int deep = MusicStreamFrames();
    EXPECT_EQ(LetQuietSoundSleep(0.0), std::nullopt);
    EXPECT_EQ(SoundBufferFrames(), 0) << "the effects' device sleeps while the music plays";
    EXPECT_TRUE(out->IsPlaying(tune));

    const AudioOut::Voice effect = out->Play(Tone(1.0f), 1.0f, false);
    EXPECT_TRUE(out->IsPlaying(effect));
    EXPECT_GT(SoundBufferFrames(), 0);
    EXPECT_LT(SoundBufferFrames(), deep) << "an effect is not held up by the music's buffer";
    out->Stop(effect);
    // False says the screen is moving. Even with no quiet time left to wait, the effects' device
    // stays open and a time to ask again comes back; the next call, without it, closes the device.
    const std::optional<double> moving = LetQuietSoundSleep(0.0, false);
    ASSERT_TRUE(moving) << "not closed while the screen moves: asked again soon";
    EXPECT_GT(SoundBufferFrames(), 0);
    EXPECT_EQ(LetQuietSoundSleep(0.0), std::nullopt);
    EXPECT_EQ(SoundBufferFrames(), 0);
    EXPECT_EQ(MusicStreamFrames(), deep);

    out->SetVolume(tune, 0.2f);
    out->Stop(tune);
    EXPECT_FALSE(out->IsPlaying(tune));
    EXPECT_EQ(LetQuietSoundSleep(0.0), std::nullopt);
    EXPECT_EQ(MusicStreamFrames(), 0) << "closed once the music has stopped";

    const AudioOut::Voice again = out->Play(Tone(2.0f), 1.0f, true);
    EXPECT_TRUE(out->IsPlaying(again));
    // The music's device comes back with the same depth after being closed.
    EXPECT_EQ(MusicStreamFrames(), deep);
    EXPECT_EQ(SoundBufferFrames(), 0) << "known now: the music opens its own device alone";
    EXPECT_TRUE(debugLog().lines().empty());
}

}  // namespace
}  // namespace zalvoria
