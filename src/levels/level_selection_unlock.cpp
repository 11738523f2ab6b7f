#include "levels/level_selection_unlock.h"

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <system_error>

#include "levels/level_selection_manager.h"
#include "levels/question_index.h"
#include "platform/core/game_object.h"
#include "platform/engine/services.h"
#include "platform/services/debug_log.h"
#include "platform/services/number_text.h"
#include "platform/storage/int_list_file.h"
#include "shell/stage/load_scene.h"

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
            levelUnlockData = std::move(read.values);
            fileRead = true;
        } else if (read.status == IntListRead::Status::damaged) {
            SetAsideDamagedFile(read.problem);
        }
        fileRead = TakeBackUnsavedSolves() || fileRead;
    }
    ButtonPass(fileRead);
}

std::string LevelSelectionUnlock::UnsavedSolvesKey() const {
    return fileName + " Unsaved Solves";
}

bool LevelSelectionUnlock::TakeBackUnsavedSolves() {
    PreferenceStore& store = preferences();
    const std::string key = UnsavedSolvesKey();
    if (!store.HasKey(key)) {
        return false;
    }
    // Solves whose points the store holds but that the file never got (the game stopped, or
    // the file could not be written): they join the list now, so they are never paid again.
    std::istringstream unsaved(store.GetString(key));
    std::int64_t index = 0;
    int taken = 0;
    while (unsaved >> index) {
        if (index >= 0 && index <= INT32_MAX && !CheckLevelUnlockData(std::int32_t(index))) {
            levelUnlockData.push_back(std::int32_t(index));
            ++taken;
        }
    }
    if (taken > 0) {
        Log("the solved list " + DataFile().string() + " lacked " + FormatInt(taken) +
            (taken == 1 ? " solve" : " solves") + " already paid; added back");
    }
    SaveLevelUnlockData();
    return true;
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

void LevelSelectionUnlock::SaveLevelUnlockData() {
    const std::filesystem::path file = DataFile();
    if (file.empty()) {
        Log("the solved list of \"" + fileName + "\" has no place to be saved");
        return;
    }
    // A damaged file is someone's progress: it is moved aside before anything replaces it.
    if (fileBlocked_ && !SetAsideDamagedFile("found at load")) {
        return;
    }
    std::string error;
    if (!WriteIntList(file, levelUnlockData, error)) {
        Log("cannot save the solved list: " + error +
            "; the store keeps the new solves for the "
            "next start");
        return;
    }
    // The file holds every solve now: nothing waits in the store any more.
    if (preferences().HasKey(UnsavedSolvesKey())) {
        preferences().DeleteKey(UnsavedSolvesKey());
    }
}

void LevelSelectionUnlock::AddLevelUnlockData(std::int32_t levelIndex) {
    if (CheckLevelUnlockData(levelIndex)) {
        return;
    }
    levelUnlockData.push_back(levelIndex);
    if (DataFile().empty()) {
        SaveLevelUnlockData();
        return;
    }
    // The solve goes into the store first, with whatever else the caller is saving together
    // with it (the points it earned); the file follows once that is saved. Stopped in between,
    // the next Load finds the solve in the store and writes the file then.
    PreferenceStore& store = preferences();
    const std::string key = UnsavedSolvesKey();
    const std::string waiting = store.GetString(key);
    store.SetString(key, waiting + (waiting.empty() ? "" : " ") + FormatInt(levelIndex));
    store.AfterSave([self = std::static_pointer_cast<LevelSelectionUnlock>(shared_from_this())] {
        self->SaveLevelUnlockData();
    });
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
    LeaveScreen(LevelSelectionManager::Instance().gameplaySceneName);
}

}  // namespace zalvoria
