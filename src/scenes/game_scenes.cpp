/*
 * Ties each scene name to the function that builds it. Registering builds nothing: the manager
 * keeps the builders and runs one when its scene is opened, so what a builder needs from the
 * options is copied into it, while choices that can change during play are read inside it.
 */
#include "scenes/game_scenes.h"

#include "platform/core/scene_manager.h"
#include "scenes/class_lessons_scene.h"
#include "scenes/competition_scene.h"
#include "scenes/every_scene.h"
#include "scenes/folder_problem_scene.h"
#include "scenes/home_scene.h"
#include "scenes/leaderboard_scene.h"
#include "scenes/level_selection_scene.h"
#include "scenes/operation_menu_scene.h"
#include "scenes/practice_scene.h"
#include "scenes/reading_scene.h"
#include "scenes/set_catalogue.h"
#include "scenes/settings_scene.h"
#include "scenes/toy_scenes.h"

namespace zalvoria {

void RegisterGameScenes(SceneManager& scenes, const GameOptions& options) {
    scenes.everyScene = &BuildEverySceneObjects;
    // The builder holds the manager by reference, so the manager must outlive it. Has is asked
    // while home is being built, by which time the scenes registered further down count too.
    scenes.Register(kHomeSceneName, [&scenes](World& world) {
        BuildHomeScene(world, [&scenes](const std::string& name) { return scenes.Has(name); });
    });
    for (const Operators op : kOperations) {
        scenes.Register(OperationMenuSceneName(op),
                        [op](World& world) { BuildOperationMenuScene(world, op); });
        for (const Difficulty difficulty : kDifficulties) {
            // Sets are numbered from 1 and the last is included: a count of 3 registers sets 1, 2
            // and 3.
            for (int set = 1; set <= PlayerprefManager::SetCount(difficulty); ++set) {
                const bool oneLine = options.oneLine;
                scenes.Register(LevelSelectionSceneName(op, difficulty, set),
                                [op, difficulty, set, oneLine](World& world) {
                                    SetRecord record = ShippedSet(op, difficulty, set);
                                    // The command line's choice is fixed at registration, but
                                    // OneLineChosen is asked at each build, so a changed setting
                                    // shows the next time this scene opens. Either one is enough
                                    // for one line.
                                    record.horizontalDisplay = oneLine || OneLineChosen();
                                    BuildLevelSelectionScene(world, record);
                                });
            }
        }
    }
    for (const Operators op : kOperations) {
        scenes.Register(ClassLessonsSceneName(op),
                        [op](World& world) { BuildClassLessonsScene(world, op); });
    }
    scenes.Register(kClassLessonSceneName, [oneLine = options.oneLine](World& world) {
        BuildClassLessonScene(world, oneLine);
    });
    for (const Operators op : kOperations) {
        // Each operation's builder keeps its own copy of these settings; a set file given in the
        // options goes to all of them alike.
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
    scenes.Register("settings", [](World& world) { BuildSettingsScene(world); });
    scenes.Register(kReadingSceneName, &BuildReadingScene);
    scenes.Register("toys", &BuildToysScene);
    scenes.Register("toy-lato", &BuildLatoScene);
    scenes.Register("toy-memory", &BuildMemoryScene);
    // Copies the reason, since the options may be gone when this scene is built.
    scenes.Register(kFolderProblemSceneName, [reason = options.folderProblem](World& world) {
        BuildFolderProblemScene(world, reason);
    });
}

// Must stay a name registered above, or the window would have no scene to open on.
std::string FirstSceneName() {
    return kHomeSceneName;
}

}  // namespace zalvoria
