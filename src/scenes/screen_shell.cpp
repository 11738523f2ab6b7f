/*
 * Adds a "Shell" object at the canvas's origin, carrying a LoadScene and a PlayAudio that is given
 * the click sound.
 */
#include "scenes/screen_shell.h"

#include "scenes/kit/kit.h"
#include "shell/game_sounds.h"
#include "shell/stage/load_scene.h"
#include "shell/stage/play_audio.h"

namespace zalvoria {

GameObject& MakeScreenShell(World& world, GameObject& canvas) {
    GameObject& shell = kit::Place(world, &canvas, "Shell", kit::kOrigin);
    shell.AddComponent<LoadScene>();
    shell.AddComponent<PlayAudio>().clipButtonClick = GameSound("click");
    return shell;
}

}  // namespace zalvoria
