#pragma once

#include <string>

namespace zalvoria {

class World;

inline constexpr const char* kFolderProblemSceneName = "folder-problem";

// What a window shows when the game cannot use its data folder: a card that says why, and a
// Quit button ("Canvas/Folder Problem/Quit"); nothing else can be done without the folder.
void BuildFolderProblemScene(World& world, const std::string& reason);

}  // namespace zalvoria
