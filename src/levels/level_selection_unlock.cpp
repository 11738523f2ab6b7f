/*
 * Keeps a set's solved list in memory and mirrors it to a data file, and passes the chosen
 * question to the practice through a preference key. Awake loads the file over the authored list,
 * and each new solve appends to the list and writes it whole. A damaged file is moved aside first;
 * while that fails, saving is blocked so the file is not overwritten.
 */
#include "levels/level_selection_unlock.h"

#include <algorithm>
#include <cstdint>
#include <system_error>

#include "levels/level_selection_manager.h"
#include "levels/question_index.h"
#include "platform/core/game_object.h"
#include "platform/engine/services.h"
#include "platform/services/debug_log.h"
#include "platform/services/number_text.h"
#include "platform/storage/int_list_file.h"
#include "shell/load_scene.h"

namespace zalvoria {

namespace {
// A file name of the set: one plain name, never a path that reaches another folder.
bool PlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string::npos && name.find('\0') == std::string::npos;
}
}  // namespace

// The buttons are prepared before Load, because Load ends with the pass over them.
void LevelSelectionUnlock::Awake() {
    TakeInstanceSlot();
    PrepareButtons();
    Load();
}

// An empty path means the list has no file: no services, no persistent folder or an unusable file
// name. Callers test for it before touching the disk.
std::filesystem::path LevelSelectionUnlock::DataFile() const {
    if (!HasServices() || services().folders.persistent.empty() || !PlainFileName(fileName)) {
        return {};
    }
    return services().folders.persistent / (fileName + ".dat");
}

void LevelSelectionUnlock::Load() {
    Log("LevelSelectionUnlock Load");
    bool fileRead = false;
    const std::filesystem::path file = DataFile();
    if (!file.empty()) {
        IntListRead read = ReadIntList(file);
        if (read.status == IntListRead::Status::ok) {
            // The file's values replace the authored list rather than joining it; any other read
            // result leaves the authored list in place.
            levelUnlockData = std::move(read.values);
            fileRead = true;
        } else if (read.status == IntListRead::Status::damaged) {
            SetAsideDamagedFile(read.problem);
        }
    }
    ButtonPass(fileRead);
}

// Returns whether the damaged file is out of the way, and sets fileBlocked_ to match, so a later
// save knows whether it must try the move again.
bool LevelSelectionUnlock::SetAsideDamagedFile(const std::string& problem) {
    const std::filesystem::path file = DataFile();
    std::string error;
    if (const auto aside = SetAsideFile(file, error)) {
        Log("the solved list " + file.string() + " is damaged (" + problem + "); kept as " +
            aside->string() + ", the set starts again");
        fileBlocked_ = false;
        return true;
    }
    Log("the solved list " + file.string() + " is damaged (" + problem +
        ") and cannot be moved aside: " + error);
    fileBlocked_ = true;
    return false;
}

bool LevelSelectionUnlock::SaveLevelUnlockData() {
    const std::filesystem::path file = DataFile();
    if (file.empty()) {
        Log("the solved list of \"" + fileName + "\" has no place to be saved");
        // Having no file counts as success, so a set without one does not look like a failed save
        // to the caller.
        return true;
    }
    // A damaged file is someone's progress: it is moved aside before anything replaces it.
    if (fileBlocked_ && !SetAsideDamagedFile("found at load")) {
        return false;
    }
    std::string error;
    if (!WriteIntList(file, levelUnlockData, error)) {
        Log("cannot save the solved list: " + error);
        return false;
    }
    return true;
}

bool LevelSelectionUnlock::AddLevelUnlockData(std::int32_t levelIndex) {
    if (CheckLevelUnlockData(levelIndex)) {
        return true;
    }
    // Appended, never sorted: NextOpenQuestion relies on the last entry being the latest first
    // solve.
    levelUnlockData.push_back(levelIndex);
    return SaveLevelUnlockData();
}

bool LevelSelectionUnlock::CheckLevelUnlockData(std::int32_t levelIndex) const {
    return std::find(levelUnlockData.begin(), levelUnlockData.end(), levelIndex) !=
           levelUnlockData.end();
}

void LevelSelectionUnlock::DeleteLevelUnlockData() {
    const std::filesystem::path file = DataFile();
    if (file.empty()) {
        return;
    }
    std::error_code ignored;
    // The error_code overload does not throw on a filesystem error, and a file that is already
    // missing is no error.
    std::filesystem::remove(file, ignored);
}

// For the list 0, 1, 5, 2 the result is 3, not 6, since only the last entry counts. An entry of
// INT32_MAX gives INT32_MAX again.
std::int32_t LevelSelectionUnlock::NextOpenQuestion() const {
    if (levelUnlockData.empty()) {
        return 0;
    }
    // A damaged-but-readable list may end anywhere; the step past its last entry must not wrap.
    const std::int64_t next = std::int64_t(levelUnlockData.back()) + 1;
    return static_cast<std::int32_t>(std::min<std::int64_t>(next, INT32_MAX));
}

void LevelSelectionUnlock::SetQuestionIndex(std::int32_t questionIndex) {
    preferences().SetInt(playerPrefName, questionIndex);
}

void LevelSelectionUnlock::SetQuestionIndex(GameObject& btnSelection) {
    const auto* index = btnSelection.GetComponent<QuestionIndex>();
    // A button without a QuestionIndex leaves the stored question as it was, so the preference
    // still names the earlier choice.
    if (index == nullptr) {
        Log(btnSelection.name + " has no question index");
        return;
    }
    Log("questionIndex = " + FormatInt(index->questionIndex));
    SetQuestionIndex(index->questionIndex);
}

void LevelSelectionUnlock::LoadLevelBasedOnLevelSelected(GameObject& /*btnSelection*/) {
    // The scene name comes from the LevelSelectionManager slot, so a manager must have taken it
    // before this is called.
    LoadScene::Instance().LoadLevel(LevelSelectionManager::Instance().gameplaySceneName);
}

}  // namespace zalvoria
