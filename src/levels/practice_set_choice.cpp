#include "levels/practice_set_choice.h"

#include "levels/level_selection_manager.h"
#include "levels/level_selection_unlock.h"
#include "platform/core/guarded_step.h"
#include "platform/core/world.h"
#include "platform/engine/services.h"
#include "platform/services/debug_log.h"
#include "practice/question_set_file.h"
#include "practice/set_operation.h"

namespace zalvoria {

std::string DefaultPracticeSet(const std::string& operationFolder) {
    return "sets/" + operationFolder + "/easy-set1.txt";
}

std::optional<std::string> OpenPracticeSet(World& world, const PracticeSetChoice& choice,
                                           Operators practice) {
    std::optional<std::string> text = choice.setText;
    std::string name = choice.setName;
    if (!text && choice.setFile) {
        const std::filesystem::path& file = *choice.setFile;
        name = file.stem().string();
        // The screen names the file by its name, which fits; the log has the whole path.
        std::string reason;
        text = ReadQuestionSetFile(file, reason);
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
        name = std::filesystem::path(shipped).stem().string();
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
    auto& unlock = holder.AddComponent<LevelSelectionUnlock>();
    unlock.fileName = name;
    unlock.playerPrefName = name + " Question Index";
    return std::nullopt;
}

}  // namespace zalvoria
