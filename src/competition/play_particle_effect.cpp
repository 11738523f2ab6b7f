/*
 * Makes effects and text pop-ups by copying templates through one shared helper, which also
 * records the last position used. Effects take their template, lifetime and clip from parallel
 * lists by index, while pop-ups are given their template and share one fixed lifetime.
 */
#include "competition/play_particle_effect.h"

#include <cstddef>

#include "platform/core/game_object.h"
#include "platform/core/guarded_step.h"
#include "platform/core/world.h"
#include "platform/services/grouped_number.h"
#include "platform/services/number_text.h"
#include "platform/ui/widgets.h"
#include "shell/stage/play_audio.h"

namespace zalvoria {

// The copy keeps the template root's own rotation; a null parent is passed when no space is set.
GameObject& PlayParticleEffect::SpawnCopy(const Template& t, Vec2 position) {
    spawnPosition = position;
    GameObject* space = goSpace ? goSpace.get() : nullptr;
    GameObject& copy = t.Instantiate(space, position, t.root().localRotation);
    copy.name = "PE_" + t.root().name;
    return copy;
}

// A negative index turns into a huge unsigned one, so at() throws for it as for one past the end,
// before anything is made. A lifetime list that is too short counts as 0.
void PlayParticleEffect::SpawnParticleEffect(Vec2 positionInWorldToSpawn, int particleIndex) {
    const auto i = static_cast<std::size_t>(particleIndex);
    GameObject& copy = SpawnCopy(ParticleEffectPrefabs.at(i), positionInWorldToSpawn);
    const float lifetime = i < ParticleEffectLifetimes.size() ? ParticleEffectLifetimes[i] : 0.0f;
    if (lifetime != 0.0f) {
        copy.world().Destroy(copy, lifetime);
    }
    // The clip list may be shorter than the templates; at() then throws inside the guard, after
    // the copy and its removal are already set up.
    GuardedStep([&] {
        if (const AudioClip& clip = ParticleEffectClip.at(i)) {
            PlayAudio::Instance().PlayAudioClip(clip);
        }
    });
}

// The index is not tested until the delay has passed.
Routine PlayParticleEffect::IESpawnParticleEffect(Vec2 positionInWorldToSpawn, float delay,
                                                  int particleIndex) {
    co_await WaitForSeconds{delay};
    SpawnParticleEffect(positionInWorldToSpawn, particleIndex);
}

GameObject& PlayParticleEffect::SpawnPopUp(Vec2 position, const Template& t,
                                           const std::string& text) {
    if (auto* label = t.root().GetComponentInChildren<TextLabel>()) {
        label->text = text;
    }
    GameObject& copy = SpawnCopy(t, position);
    copy.world().Destroy(copy, kPopUpSeconds);
    return copy;
}

GameObject& PlayParticleEffect::SpawnPrefabScore(Vec2 positionInWorldToSpawn,
                                                 const Template& prefabScore, int score) {
    return SpawnPopUp(positionInWorldToSpawn, prefabScore, "+" + FormatCount(score));
}

GameObject& PlayParticleEffect::SpawnPrefabTime(Vec2 positionInWorldToSpawn,
                                                const Template& prefabTime, int time) {
    return SpawnPopUp(positionInWorldToSpawn, prefabTime, "+" + FormatInt(time) + " seconds");
}

}  // namespace zalvoria
