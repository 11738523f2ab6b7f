/*
 * Names question sets and their progress, and prepares a practice that has no level selection
 * behind it. OpenPracticeSet settles the text, the set's name and the progress name from given
 * text, a file or the shipped default, in that order of preference. Problems return before the
 * world is changed; otherwise one holder object receives both the manager with the questions and
 * the unlock store keyed by the progress name.
 */
#include "levels/practice_set_choice.h"

#include <cctype>
#include <cstdint>
#include <cstdio>

#include "levels/level_selection_manager.h"
#include "levels/level_selection_unlock.h"
#include "platform/core/guarded_step.h"
#include "platform/core/world.h"
#include "platform/engine/services.h"
#include "platform/services/debug_log.h"
#include "practice/sets/question_set_file.h"
#include "practice/sets/set_operation.h"

namespace zalvoria {

std::string ShippedSetAsset(const std::string& operationFolder, const std::string& difficulty,
                            int set) {
    return "sets/" + operationFolder + "/" + difficulty + "-set" + std::to_string(set) + ".txt";
}

std::string DefaultPracticeSet(const std::string& operationFolder) {
    return ShippedSetAsset(operationFolder, "easy", 1);
}

std::string ShippedSetProgressName(const std::string& operationFolder,
                                   const std::string& difficulty, int set) {
    return operationFolder + "-" + difficulty + "-set" + std::to_string(set);
}

std::string SetFileProgressName(const std::filesystem::path& file) {
    std::error_code ec;
    // Failures go into `ec` instead of being thrown and leave an empty path; the path as given is
    // then hashed.
    std::filesystem::path full =
        std::filesystem::weakly_canonical(std::filesystem::absolute(file, ec), ec);
    if (full.empty()) {
        full = file;
    }
    // FNV-1a: the same path gives the same name in every build and on every run.
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : full.string()) {
        // Without the cast, a negative char would be sign-extended and alter the upper bits of the
        // hash too.
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
    }
    std::string stem;
    for (const char c : file.stem().string()) {
        // Other bytes become '_', so "my set.txt" gives "my_set". Stems that come out alike, or
        // are cut at 40 bytes, still differ by the hash.
        const bool plain = std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_';
        stem.push_back(plain ? c : '_');
        if (stem.size() == 40) {
            break;
        }
    }
    // Sixteen zero-padded hex digits and the terminating null.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return "set-" + stem + "-" + hex;
}

std::optional<std::string> OpenPracticeSet(World& world, const PracticeSetChoice& choice,
                                           Operators practice) {
    std::optional<std::string> text = choice.setText;
    std::string name = choice.setName;
    std::string progressName = choice.setName;
    if (!text && choice.setFile) {
        const std::filesystem::path& file = *choice.setFile;
        name = file.stem().string();
        progressName = SetFileProgressName(file);
        // The screen names the file by its name, which fits; the log has the whole path.
        std::string reason;
        text = ReadQuestionSetFile(file, reason);
        // Runs the same check twice on a failure, changing only how the file is named: full path
        // for the log, file name for the caller.
        auto problemNaming = [&](const std::string& shown) -> std::optional<std::string> {
            if (!text) {
                return SetFileError(shown, reason);
            }
            return SetOperationProblem(*text, practice, shown);
        };
        if (const auto problem = problemNaming(file.string())) {
            Log(*problem);
            return problemNaming(file.filename().string());
        }
    } else if (!text) {
        const std::string shipped = DefaultPracticeSet(choice.operationFolder);
        // For "add" this gives "easy-set1", while the progress name is "add-easy-set1", so
        // operations do not share progress.
        name = std::filesystem::path(shipped).stem().string();
        progressName = ShippedSetProgressName(choice.operationFolder, "easy", 1);
        GuardedStep([&] { text = assets().Read(shipped); },
                    StepName{"reading the question set " + shipped});
        if (!text) {
            return "cannot read the question set " + shipped;
        }
    }

    GameObject& holder = world.Create("Level Selection");
    auto& manager = holder.AddComponent<LevelSelectionManager>();
    manager.textAssetQuestion = std::move(*text);
    manager.questionIsHorizontalDisplay = choice.horizontalDisplay;
    manager.gameplaySetName = name;
    manager.levelSceneName = choice.backSceneName;
    auto& unlock = holder.AddComponent<LevelSelectionUnlock>();
    unlock.fileName = progressName;
    unlock.playerPrefName = progressName + " Question Index";
    return std::nullopt;
}

}  // namespace zalvoria
