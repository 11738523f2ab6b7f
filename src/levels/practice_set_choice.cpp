#include "levels/practice_set_choice.h"

#include <fstream>
#include <sstream>

#include "levels/level_selection_manager.h"
#include "levels/level_selection_unlock.h"
#include "platform/core/world.h"
#include "platform/engine/services.h"
#include "platform/services/debug_log.h"

namespace zalvoria {

namespace {
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    return text.str();
}
}  // namespace

std::string DefaultPracticeSet(const std::string& operationFolder) {
    return "sets/" + operationFolder + "/easy-set1.txt";
}

void OpenPracticeSet(World& world, const PracticeSetChoice& choice) {
    std::optional<std::string> text = choice.setText;
    std::string name = choice.setName;
    if (!text && choice.setFile) {
        name = choice.setFile->stem().string();
        text = ReadWholeFile(*choice.setFile);
        if (!text) {
            Log("cannot read the question set " + choice.setFile->string());
        }
    } else if (!text) {
        const std::string shipped = DefaultPracticeSet(choice.operationFolder);
        name = std::filesystem::path(shipped).stem().string();
        try {
            text = assets().Read(shipped);
        } catch (const MissingAsset& missing) {
            Log(std::string("cannot read the question set: ") + missing.what());
        }
    }
    if (!text) {
        text = std::string();
    }

    GameObject& holder = world.Create("Level Selection");
    auto& manager = holder.AddComponent<LevelSelectionManager>();
    manager.textAssetQuestion = std::move(*text);
    manager.questionIsHorizontalDisplay = choice.horizontalDisplay;
    manager.gameplaySetName = name;
    auto& unlock = holder.AddComponent<LevelSelectionUnlock>();
    unlock.fileName = name;
    unlock.playerPrefName = name + " Question Index";
}

}  // namespace zalvoria
