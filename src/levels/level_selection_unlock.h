#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/instance_slot.h"
#include "platform/core/ref.h"
#include "platform/core/vec2.h"
#include "platform/ui/widgets.h"

namespace zalvoria {

class GameObject;

// A set's progress: its solved list (the questions answered correctly, in the order they were
// first solved), kept in the set's data file between runs, and the name of the preference key
// that tells the practice which question to open. On a level selection screen it also gives
// every level button its state when it loads, and brings the next open question into view.
//
// Rules and pitfalls:
// - The slot outlives the level selection's scene: the practice reads `playerPrefName` and adds
//   to the list through it after that scene has closed (its Ref fields then read as gone).
// - The data file is the persistent folder + "/" + `fileName` + ".dat". It is read once, when
//   the store's object is created, and replaced whole, atomically, at every new solve.
// - A new solve is first noted in the preference store (key `fileName` + " Unsaved Solves"), in
//   the same save as whatever the caller writes together with it (the points it earned, see
//   PreferenceStore::WriteTogether), and the file is written once that save is made; then the
//   note goes. A solve whose file was never written (the game stopped in between, the disk
//   refused it) is taken back from the note at the next Load: its points are neither lost nor
//   paid again. Outside WriteTogether the solve is on the disk when AddLevelUnlockData returns.
// - A data file that is missing leaves the authored list. One that is truncated, of another
//   format or fails its checksum is moved aside (kept, never deleted) with a debug line, and the
//   set starts from its authored list; the game goes on.
// - The next open question is the one after the last entry of the list (in list order, not the
//   largest), or question 0 for an empty list.
// - An opened user-interface button loses its lock sign (a child named "Lock"), if it has one.
// - Button pass: an index in the list with no button (a list longer than the screen, a
//   negative index) is skipped with a debug line; the pass goes on with the next index.
class LevelSelectionUnlock final : public Behaviour, public InstanceSlot<LevelSelectionUnlock> {
public:
    // ---- Authored with the scene.
    std::string fileName;
    std::string playerPrefName;
    // The key a class's server knows the set by when it is not the one its progress name gives
    // (a class lesson's "lesson/<id>"); empty for every other set.
    std::string classSetKey;
    std::vector<std::int32_t> levelUnlockData;

    // The screen's part; a store without `goParentLevelSelection` only keeps the list.
    Ref<GameObject> goParentLevelSelection;  // one button per question, child i for question i
    bool flagUsingSvgRenderer = false;       // sprite buttons on a level map
    bool flagUsingColor = true;              // states shown by colour, not by picture
    std::vector<std::string> svgButton;      // pictures: solved, next open
    std::vector<Color> svgColor;             // colours: solved, next open
    bool flagUsingImageAsDisplay = false;    // child 1 of a button is a picture, black until solved
    bool checkSemakKeputusan = false;        // solved buttons show a result marker
    std::string playerPrefSemakKeputusan;    // last part of the result keys
    Ref<ScrollView> scrollRectTab1;          // optional

    // The fixed tab layout the scrolling follows.
    static constexpr int kTabCount = 4;
    static constexpr int kButtonsPerTab = 250;

    // ---- Lifecycle: takes the slot, prepares the buttons and loads.
    void Awake() override;

    // ---- The list.
    void Load();
    void SaveLevelUnlockData();
    void AddLevelUnlockData(std::int32_t levelIndex);
    bool CheckLevelUnlockData(std::int32_t levelIndex) const;
    // Removes the data file; the list in memory stays and is written again at the next solve.
    void DeleteLevelUnlockData();
    std::int32_t NextOpenQuestion() const;
    std::filesystem::path DataFile() const;

    // ---- The question to open.
    void SetQuestionIndex(std::int32_t questionIndex);
    void SetQuestionIndex(GameObject& btnSelection);
    // Loads the practice scene of the live level selection; the button does not matter.
    void LoadLevelBasedOnLevelSelected(GameObject& btnSelection);

    // ---- Timed routines of the screen.
    Routine MoveCameraToUncompleteLevel(int childIndex);
    Routine MoveScrollRectToUncompleteLevel(int childIndex);

private:
    void PrepareButtons();
    void ButtonPass(bool fileRead);
    void OpenButton(GameObject& button, std::size_t look);
    void ShowResultMarker(GameObject& button, std::int32_t index);
    bool SetAsideDamagedFile(const std::string& problem);
    std::string UnsavedSolvesKey() const;
    // Adds the noted solves the file lacks and writes it; false when nothing was noted.
    bool TakeBackUnsavedSolves();

    // A damaged file that could not be moved aside: never written over.
    bool fileBlocked_ = false;
};

}  // namespace zalvoria
