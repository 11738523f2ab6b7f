#pragma once

#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/instance_slot.h"

namespace zalvoria {

class GameObject;

// Moves between scenes: by name, by build index, again, after a delay or behind a transition
// panel; and quits. Buttons are bound to its operations; other behaviours reach it through its
// slot, which points at the newest scene's LoadScene.
//
// Rules and pitfalls:
// - A load asked for here happens at the start of the next frame, so the caller's step ends
//   first. Names are passed through unchecked: a name that is no scene writes a debug line and
//   the game stays where it is.
// - A delayed load fixes its scene name when it starts: a later SetSceneName does not change
//   it. Even with a delay of 0 it happens in a later frame. Two delayed loads are two routines;
//   nothing cancels the first. They die with this object, as its scene closes.
// - LoadLevelWithTransition only brings the panel in; the panel's "transition in" is authored
//   to end in LoadLevel() (or LoadLevelWithDelay()), which loads the name recorded just before.
class LoadScene final : public Behaviour, public InstanceSlot<LoadScene> {
public:
    // Authored with the scene.
    std::string sceneName;
    float delayTime = 0.0f;  // seconds of game time

    // The text key naming the scene to go back to as the previous menu.
    static constexpr const char* kPreviousMenuKey = "Current Coloring Menu";
    // Where a way out leads when its scene is missing.
    static constexpr const char* kHomeSceneName = "home";

    void Awake() override { TakeInstanceSlot(); }

    void GoToScene(const std::string& name);
    void SetSceneName(const std::string& levelName);
    void LoadLevel();
    void LoadLevel(int levelID);
    void LoadLevel(const std::string& levelName);
    void RestartLevel();
    void LoadLevelWithDelay();
    void LoadLevelWithDelay(int levelID);
    void LoadLevelWithTransition(GameObject& go);
    void QuitApplication();
    void QuitApplicationWithDelay();
    // Stays on the current scene when no previous menu was ever recorded.
    void LoadPreviousColoringMenu();

    Routine LoadWithDelay(std::string level);
    Routine QuitWithDelay();
};

// The one way a screen is left (a way back, a way on): `scene` is loaded at the next frame
// through the newest LoadScene's LoadLevel (straight through the engine before any scene made
// one). A name that is no scene leads to the home screen instead, or in a game without one to
// its first scene, so a way out never stays put.
void LeaveScreen(const std::string& scene);

}  // namespace zalvoria
