#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "practice/sets/operators.h"

namespace zalvoria {

class World;

// The set a practice scene opens on while there is no level selection to pick one: the file
// given on the command line, or the operation's first easy set shipped with the game.
struct PracticeSetChoice {
    std::optional<std::filesystem::path> setFile;
    // A set given as text, named `setName` (tests and tools); wins over the file.
    std::optional<std::string> setText;
    std::string setName = "set";
    std::string operationFolder;  // "add", "minus", "multiply", "divide"
    bool horizontalDisplay = false;
    // The scene the practice's way back goes to (there is no level selection to return to).
    std::string backSceneName;
};

// A shipped set's asset name: `difficulty` is "easy", "intermediate" or "hard", `set` from 1.
std::string ShippedSetAsset(const std::string& operationFolder, const std::string& difficulty,
                            int set);
// The shipped set the practice of an operation opens by default: its asset name.
std::string DefaultPracticeSet(const std::string& operationFolder);

// The name a set's progress is kept under: its solved list's file name, and with
// " Question Index" after it its question-index key.
// - A set file: "set-", the file's name without ".txt" in plain characters, "-" and a hash of
//   the file's full path. Two files never share progress with each other or with a shipped
//   set, and the name is always one plain file name.
// - A shipped set: "<operation>-<difficulty>-set<n>", as "add-easy-set1".
std::string SetFileProgressName(const std::filesystem::path& file);
std::string ShippedSetProgressName(const std::string& operationFolder,
                                   const std::string& difficulty, int set);

// Makes the level selection's stand-ins in `world` from the chosen set; call it before the
// practice's objects are made, so the stand-ins take their slots first. The set's name is its file
// name without ".txt"; its progress is kept under the names above (a set given as text under its
// `setName`). A set file (or shipped set) that cannot be read, or that is for another operation
// than `practice`, makes no stand-ins: the reason comes back, naming the file, for the practice to
// show (and nothing the player stored is touched). A set given as text is taken as it is.
std::optional<std::string> OpenPracticeSet(World& world, const PracticeSetChoice& choice,
                                           Operators practice);

}  // namespace zalvoria
