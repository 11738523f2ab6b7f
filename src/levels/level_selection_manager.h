#pragma once

#include <cstdint>
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/instance_slot.h"
#include "platform/core/ref.h"
#include "platform/ui/widgets.h"

namespace zalvoria {

class GameObject;

enum class QuestionSet { set1 = 0, set2 = 1, set3 = 2, set4 = 3 };

// A set's level selection: which set it is, how far the player got in it, and the scenes to go
// to. The slot outlives the screen: the practice reads the set's text, how its questions are
// drawn, its name and the scene to go back to after the level selection has closed.
//
// Rules and pitfalls:
// - The start step counts the solved questions (the unlock store's list), shows
//   "Total Solve : n / buttons" and stores the count under the set's solved-count key, then
//   records this scene's name as the way back (unless one was authored).
// - UpdateTotalSolve is also called by the practice after a correct answer; the screen's
//   container and label are gone then, so only the count is stored (with a debug line).
// - The count goes to the setter of the first difficulty flag set (easy, intermediate, hard)
//   and `questionSet`; with no flag, or an easy or intermediate set4, nothing is stored.
class LevelSelectionManager final : public Behaviour, public InstanceSlot<LevelSelectionManager> {
public:
    // ---- Authored with the scene.
    std::string textAssetQuestion;  // the set's question text
    std::string gameplaySceneName;  // the practice scene a level button opens
    std::string gameplaySetName;    // the set's name, as the logs and reports give it
    std::string gameplaySetTitle;   // the same in the child's language; empty: the name as it is
    std::string levelSceneName;     // the way back; this scene's name when left empty
    bool questionIsHorizontalDisplay = false;
    bool isLevelSelectionEasy = false;
    bool isLevelSelectionIntermediate = false;
    bool isLevelSelectionHard = false;
    QuestionSet questionSet = QuestionSet::set1;
    Ref<GameObject> goParentLevelSelection;
    int groupCountPerTab = 100;
    Ref<TextLabel> textCurrentSolve;  // optional

    // ---- Computed.
    std::int32_t currentQuestion = 0;  // solved questions of the set
    std::int32_t totalQuestion = 0;    // level buttons

    void Awake() override { TakeInstanceSlot(); }
    void Start() override;

    void UpdateTotalSolve();
    void UpdateLevelSelectionPref();
    // Whether the solved count has been taken since the object was made.
    bool counted() const { return counted_; }

private:
    bool counted_ = false;
};

}  // namespace zalvoria
