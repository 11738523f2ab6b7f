#include "shell/player_progress.h"

#include <system_error>

#include "platform/storage/preference_store.h"
#include "progression/gem_manager.h"

namespace zalvoria {

ProgressNames GameProgressNames() {
    ProgressNames names;
    names.keys = {"player exp", "High Score", "High Score Name"};
    for (const char* operation : {"add", "minus", "multiply", "divide"}) {
        const std::string op = operation;
        // A shipped set's progress name "<op>-<difficulty>-set<n>" begins its solved list, its
        // per-question results and its question index; the operation's solved counts are
        // "<op> Total Solve <Difficulty>" with " Set <n>" after it.
        names.solvedListPrefixes.push_back(op + "-");
        names.keyPrefixes.push_back(op + "-");
        names.keyPrefixes.push_back(op + " Total Solve ");
    }
    // Sets given with --set FILE keep their progress under names that begin "set-", and class
    // lessons under "lesson-".
    for (const char* own : {"set-", "lesson-"}) {
        names.keyPrefixes.emplace_back(own);
        names.solvedListPrefixes.emplace_back(own);
    }
    return names;
}

int ResetPlayerProgress(PreferenceStore& store, const std::filesystem::path& folder,
                        const ProgressNames& names) {
    for (const std::string& key : names.keys) {
        store.DeleteKey(key);
    }
    for (const std::string& prefix : names.keyPrefixes) {
        store.DeleteKeysStartingWith(prefix);
    }
    store.SetInt(GemManager::PREF_TOTAL_GEM_NAME, kFirstStartGems);

    int removed = 0;
    if (folder.empty()) {
        return removed;
    }
    // Collected first: a folder changed while it is read may or may not show the change.
    std::vector<std::filesystem::path> doomed;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".dat" || !entry.is_regular_file(error)) {
            continue;
        }
        for (const std::string& prefix : names.solvedListPrefixes) {
            if (!prefix.empty() && name.rfind(prefix, 0) == 0) {
                doomed.push_back(entry.path());
                break;
            }
        }
    }
    for (const auto& file : doomed) {
        removed += std::filesystem::remove(file, error) ? 1 : 0;
    }
    return removed;
}

}  // namespace zalvoria
