/*
 * Gives callers one way to measure and read a clip, whether its samples are stored or made by a
 * recipe on demand.
 */
#include "platform/audio/audio_clip.h"

#include <utility>

namespace zalvoria {

float AudioClipData::Length() const {
    if (sampleRate <= 0) {
        return 0.0f;
    }
    // For example, 66150 samples at 44100 a second give 1.5.
    return static_cast<float>(static_cast<double>(SampleCount()) / sampleRate);
}

void AudioClipData::UseSamples(const std::function<void(const std::vector<float>&)>& use) const {
    if (!MadeLater()) {
        use(samples);
        return;
    }
    std::vector<float> made = recipe();
    // Forces the recipe's output to the length SampleCount() reports, so Length() and the samples
    // handed out agree.
    made.resize(recipeCount, 0.0f);
    use(made);
}

AudioClip ClipMadeLater(std::string name, int sampleRate, std::size_t count,
                        std::function<std::vector<float>()> recipe) {
    auto clip = std::make_shared<AudioClipData>();
    clip->name = std::move(name);
    clip->sampleRate = sampleRate;
    clip->recipe = std::move(recipe);
    clip->recipeCount = count;
    return clip;
}

}  // namespace zalvoria
