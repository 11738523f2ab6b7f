#pragma once
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

namespace zalvoria {

class Engine;

// What the driver needs from outside the engine layer.
struct DriverHooks {
    // Writes a PNG of the current frame; false with a reason when it cannot.
    std::function<bool(const std::filesystem::path&, std::string& error)> shot;
    // The stored preference under a key as text; nullopt when the key is missing.
    std::function<std::optional<std::string>(const std::string& key)> pref;
};

// The headless driver: plays a script of one command per line against the running engine.
//
//   scene NAME      load a scene          scenes          list the scene names
//   wait SECONDS    advance game time in 1/60 s frames (0 to 86400)
//   tap PATH        press and release on the shown object at PATH (names from a root, "/")
//   drag PATH DX DY press on the shown object at PATH, move by (DX, DY) canvas units over ten
//                   frames, let go
//   key NAME        press a key ("7", ".", "Backspace", "Delete", "Left", "Right", "Return",
//                   "Escape")
//   type TEXT       tap, for each character, the on-screen key that types it
//   print PATH      "PATH = <text>" for a label, or the object's state
//   tree [PATH]     the shown object tree with the labels' texts
//   pref KEY        "KEY = <value>", or "KEY missing"
//   shot FILE       a PNG of the current frame
//   expect TEXT     fail (exit status 1) unless a debug log line so far contains TEXT
//
// "#" starts a comment. Each input command takes one frame. Every debug log line is printed
// as "log: <line>". An unknown command, object or key name, a wait that is no number of
// seconds in range, or a shot that cannot be written prints one "error: ..." line on the error
// stream and ends the run with status 2.
class ScriptDriver {
public:
    ScriptDriver(Engine& engine, DriverHooks hooks, std::ostream& out, std::ostream& err);
    ~ScriptDriver();

    // Runs until the script ends, a command fails or the game quits. Returns the exit status.
    int Run(std::istream& script);
    // One line; returns 0 to go on, or the exit status to stop with.
    int RunLine(const std::string& line);

private:
    int Fail(const std::string& message);
    int Print(const std::string& path);
    int Tree(const std::string& path);

    Engine& engine_;
    DriverHooks hooks_;
    std::ostream& out_;
    std::ostream& err_;
};

}  // namespace zalvoria
