#include "platform/audio/espeak_speech.h"

#include <espeak-ng/speak_lib.h>

#include "platform/services/language.h"

#include <string>
#include <vector>

namespace zalvoria {
namespace {

bool open = false;
// The voice espeak-ng reads with now.
std::string voiceInUse = "en-us";

// The current language's voice, or English when espeak-ng has none for it.
void UseLanguagesVoice() {
    const std::string wanted(CurrentVoice().espeakVoice);
    if (wanted == voiceInUse) {
        return;
    }
    if (espeak_SetVoiceByName(wanted.c_str()) != EE_OK) {
        espeak_SetVoiceByName("en-us");
    }
    // A voice comes with its own speed and pitch: the child's are set again.
    espeak_SetParameter(espeakRATE, kSpeechWordsPerMinute, 0);
    espeak_SetParameter(espeakPITCH, kSpeechPitch, 0);
    voiceInUse = wanted;
}

// Collects the samples of one line; espeak-ng hands them over in pieces while it synthesises.
int Collect(short* samples, int count, espeak_EVENT* events) {
    if (samples == nullptr || count <= 0 || events == nullptr) {
        return 0;
    }
    auto* into = static_cast<std::vector<float>*>(events->user_data);
    if (into == nullptr) {
        return 0;
    }
    for (int i = 0; i < count; ++i) {
        into->push_back(static_cast<float>(samples[i]) / 32768.0f);
    }
    return 0;
}

}  // namespace

std::unique_ptr<EspeakSpeech> EspeakSpeech::Open(std::string* why) {
    auto fail = [why](const char* reason) {
        if (why) {
            *why = reason;
        }
        return std::unique_ptr<EspeakSpeech>();
    };
    if (open) {
        return fail("the voice is open already");
    }
    // espeak-ng starts once a process and is never stopped: its espeak_Terminate can wait for
    // ever on its own worker thread, and the voice costs nothing while it is not speaking.
    static const int rate = [] {
        const int started =
            espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
        if (started <= 0) {
            return 0;
        }
        if (espeak_SetVoiceByName("en-us") != EE_OK && espeak_SetVoiceByName("en") != EE_OK) {
            return -1;
        }
        voiceInUse = "en-us";
        espeak_SetParameter(espeakRATE, kSpeechWordsPerMinute, 0);
        espeak_SetParameter(espeakPITCH, kSpeechPitch, 0);
        espeak_SetSynthCallback(Collect);
        return started;
    }();
    if (rate == 0) {
        return fail("espeak-ng does not start (is espeak-ng-data installed?)");
    }
    if (rate < 0) {
        return fail("espeak-ng has no English voice");
    }
    open = true;
    return std::unique_ptr<EspeakSpeech>(new EspeakSpeech(rate));
}

EspeakSpeech::~EspeakSpeech() {
    Stop();
    open = false;
}

AudioClip EspeakSpeech::Synthesise(std::string_view text) {
    if (text.empty()) {
        return nullptr;
    }
    auto clip = std::make_shared<AudioClipData>();
    clip->name = "speech";
    clip->sampleRate = sampleRate_;
    UseLanguagesVoice();
    const std::string line(text);  // espeak-ng reads up to the terminating zero
    if (espeak_Synth(line.c_str(), line.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr,
                     &clip->samples) != EE_OK ||
        clip->samples.empty()) {
        return nullptr;
    }
    return clip;
}

}  // namespace zalvoria
