/*
 * Puts the looping music source and its controller on one object; the controller's reference to
 * the source and its two flags are filled in as soon as both components exist.
 */
#include "scenes/every_scene.h"

#include "platform/audio/audio_source.h"
#include "platform/core/world.h"
#include "shell/game_sounds.h"
#include "shell/sound_controller.h"

namespace zalvoria {

void BuildEverySceneObjects(World& world) {
    GameObject& holder = world.Create("Sound Controller");
    auto& music = holder.AddComponent<AudioSource>();
    music.clip = GameSound("music");
    music.loop = true;
    auto& controller = holder.AddComponent<SoundController>();
    controller.audioSourceMusic = Ref<AudioSource>(music);
    controller.flagDontDestroy = true;
    controller.flagPlayMusic = true;
}

}  // namespace zalvoria
