#include "scenes/game_scenes.h"

#include "platform/core/scene_manager.h"
#include "scenes/competition_scene.h"
#include "scenes/leaderboard_scene.h"
#include "scenes/practice_scene.h"

namespace zalvoria {

void RegisterGameScenes(SceneManager& scenes, const GameOptions& options) {
    for (const Operators op :
         {Operators::add, Operators::minus, Operators::multiply, Operators::divide}) {
        PracticeSceneSettings settings;
        settings.operators = op;
        settings.set.setFile = options.setFile;
        settings.set.horizontalDisplay = options.oneLine;
        settings.autoplayTesting = options.autoplayTesting;
        settings.selfCheckWalksOnce = options.selfCheckWalksOnce;
        scenes.Register(PracticeSceneName(op),
                        [settings](World& world) { BuildPracticeScene(world, settings); });
    }
    scenes.Register(kCompetitionSceneName,
                    [](World& world) { BuildCompetitionScene(world, CompetitionSceneSettings{}); });
    scenes.Register(kLeaderboardSceneName, BuildLeaderboardScene);
}

std::string FirstSceneName() {
    return PracticeSceneName(Operators::add);
}

}  // namespace zalvoria
