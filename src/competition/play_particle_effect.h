#pragma once

#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/behaviour.h"
#include "platform/core/instance_slot.h"
#include "platform/core/ref.h"
#include "platform/core/template.h"
#include "platform/core/vec2.h"

namespace zalvoria {

class GameObject;

// Short-lived effects and rising text pop-ups ("+240") at a place, each removed after its time.
//
// Rules and pitfalls:
// - Positions are in the space of `goSpace` (the competition's play area), or the canvas when
//   it is unset; copies are made there, named "PE_" and the template's name.
// - An effect whose lifetime is 0 is never removed. A missing or empty clip entry plays nothing
//   and still makes the effect.
// - A pop-up writes its text into the template's own label first, so the template keeps the
//   last text; the copy carries it and is removed 0.5 seconds later.
class PlayParticleEffect final : public Behaviour, public InstanceSlot<PlayParticleEffect> {
public:
    // ---- Authored with the scene, read in parallel by effect index.
    std::vector<Template> ParticleEffectPrefabs;
    std::vector<float> ParticleEffectLifetimes;
    std::vector<AudioClip> ParticleEffectClip;
    Ref<GameObject> goSpace;

    // ---- State.
    Vec2 spawnPosition{};

    void Awake() override { TakeInstanceSlot(); }

    void SpawnParticleEffect(Vec2 positionInWorldToSpawn, int particleIndex);
    Routine IESpawnParticleEffect(Vec2 positionInWorldToSpawn, float delay, int particleIndex);
    GameObject& SpawnPrefabScore(Vec2 positionInWorldToSpawn, const Template& prefabScore,
                                 int score);
    GameObject& SpawnPrefabTime(Vec2 positionInWorldToSpawn, const Template& prefabTime, int time);

    static constexpr float kPopUpSeconds = 0.5f;

private:
    GameObject& SpawnCopy(const Template& t, Vec2 position);
    GameObject& SpawnPopUp(Vec2 position, const Template& t, const std::string& text);
};

}  // namespace zalvoria
