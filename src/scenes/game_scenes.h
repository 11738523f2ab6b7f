#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace zalvoria {

class SceneManager;

// What the command line tells the game itself.
struct GameOptions {
    // A question set to practise on, opened in place of the shipped one the menus would pick.
    std::optional<std::filesystem::path> setFile;
    // The practice draws its questions on one line instead of in columns.
    bool oneLine = false;
    // The practice answers every question by itself and stops at the first line whose answer
    // does not follow from its operands (for checking question sets).
    bool autoplayTesting = false;
    // That run walks the set once and ends, as the headless checking tool wants.
    bool selfCheckWalksOnce = false;
    // The leaderboard server's base URL (--server URL, or the ZALVORIA_SERVER variable).
    std::string serverUrl;
    // Why the data folder cannot be used, as the folder-problem scene says it.
    std::string folderProblem = "it cannot be opened";
};

// Registers every scene of the game with its build index.
void RegisterGameScenes(SceneManager& scenes, const GameOptions& options);

// The scene a window opens on when none is named.
std::string FirstSceneName();

}  // namespace zalvoria
