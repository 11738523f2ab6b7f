#include "platform/audio/speech.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine_test_support.h"
#include "platform/audio/espeak_speech.h"
#include "platform/engine/services.h"
#include "platform/headless/recording_audio_out.h"
#include "platform/headless/recording_speech.h"
#include "shell/stage/read_aloud.h"

namespace zalvoria {
namespace {

// A voice whose line is a clip of one sample per character, a second each.
class CountingSpeech final : public ClipSpeech {
public:
    int made = 0;

protected:
    AudioClip Synthesise(std::string_view text) override {
        ++made;
        auto clip = std::make_shared<AudioClipData>();
        clip->name = std::string(text);
        clip->sampleRate = 1;
        clip->samples.assign(text.size(), 0.5f);
        return clip;
    }
};

class SpeechTest : public testing::EngineTest {
public:
    SpeechTest() {
        auto out = std::make_unique<RecordingAudioOut>();
        recorder = out.get();
        services.audio = std::move(out);
    }
    Services services;
    RecordingAudioOut* recorder;
    ServicesScope scope{services};
};

TEST_F(SpeechTest, ALineIsPlayedAsAnEffectAndANewLineStopsTheOneBeingRead) {
    CountingSpeech voice;
    voice.Speak("seven plus five", 0.8f);
    ASSERT_EQ(recorder->plays().size(), 1u);
    EXPECT_EQ(recorder->plays()[0].clip, "seven plus five");
    EXPECT_FLOAT_EQ(recorder->plays()[0].volume, 0.8f);
    EXPECT_FALSE(recorder->plays()[0].loop);
    EXPECT_TRUE(voice.IsSpeaking());
    EXPECT_TRUE(recorder->IsPlaying(1));

    Seconds(2);
    voice.Speak("twelve", 0.8f);
    EXPECT_FALSE(recorder->IsPlaying(1));  // cut off: it had 13 more seconds to go
    EXPECT_TRUE(recorder->IsPlaying(2));

    voice.Stop();
    EXPECT_FALSE(voice.IsSpeaking());
    EXPECT_FALSE(recorder->IsPlaying(2));

    voice.Speak("one", 1.0f);
    Seconds(4);
    EXPECT_FALSE(voice.IsSpeaking());  // ended by itself
}

TEST_F(SpeechTest, NothingIsReadAtVolumeZeroOrForAnEmptyLineAndTheOldLineStopsAnyway) {
    CountingSpeech voice;
    voice.Speak("seven plus five", 1.0f);
    voice.Speak("twelve", 0.0f);
    voice.Speak("", 1.0f);
    EXPECT_EQ(recorder->plays().size(), 1u);
    EXPECT_EQ(voice.made, 1);  // nothing is even made for a line nobody would hear
    EXPECT_FALSE(voice.IsSpeaking());
}

TEST_F(SpeechTest, TheGameReadsAtTheEffectVolumeAndNotAtAllWithTheEffectsOff) {
    auto recording = std::make_unique<RecordingSpeech>();
    RecordingSpeech& said = *recording;
    services.speech = std::move(recording);

    ReadAloud("four point zero five");  // "Sfx Volume" missing: the effects are silent
    EXPECT_TRUE(said.lines().empty());

    preferences().SetFloat("Sfx Volume", 0.5f);
    ReadAloud("four point zero five");
    ASSERT_EQ(said.lines().size(), 1u);
    EXPECT_EQ(said.lines()[0].text, "four point zero five");
    EXPECT_FLOAT_EQ(said.lines()[0].volume, 0.5f);
    EXPECT_TRUE(said.IsSpeaking());

    preferences().SetFloat("Sfx Volume", 0.0f);
    ReadAloud("twelve");
    EXPECT_EQ(said.lines().size(), 1u);
    EXPECT_FALSE(said.IsSpeaking());  // turning the effects off silenced the line too
    EXPECT_EQ(said.stops(), 1);
}

// The real voice: English words come out as a mono clip of speech length, loud enough to hear
// and never past full scale.
TEST(EspeakSpeech, MakesAClipOfTheLineAtTheVoicesRate) {
    std::string why;
    auto voice = EspeakSpeech::Open(&why);
    ASSERT_NE(voice, nullptr) << why;
    EXPECT_EQ(EspeakSpeech::Open(), nullptr);  // one voice a process

    const AudioClip clip = voice->Synthesise("seven plus five");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->sampleRate, voice->SampleRate());
    EXPECT_GT(clip->Length(), 0.6f);
    EXPECT_LT(clip->Length(), 3.0f);
    float peak = 0.0f;
    for (const float s : clip->samples) {
        peak = std::max(peak, std::fabs(s));
    }
    EXPECT_GT(peak, 0.1f);
    EXPECT_LE(peak, 1.0f);

    const AudioClip longer = voice->Synthesise(
        "ninety-seven thousand, eight hundred twenty-three point six five six divided by sixteen");
    ASSERT_NE(longer, nullptr);
    EXPECT_GT(longer->Length(), clip->Length() * 2);
    EXPECT_EQ(voice->Synthesise(""), nullptr);
}

}  // namespace
}  // namespace zalvoria
