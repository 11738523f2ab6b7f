// The game on a data folder it cannot fully use, through the real program, headless. A folder
// it cannot use at all ends the run with one "error:" line and status 2, never an abort; a
// folder that takes no writes shows what it holds and says that nothing is saved; what was
// planted in the folder is left as it was.
//
// The tests run as root, where file modes stop nothing: another account's folder is played by
// running the game as nobody, a read-only folder by a read-only bind mount, a full disk by a
// small tmpfs, each inside a mount namespace of its own so that nothing leaks out.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/temp_folder.h"

namespace zalvoria {
namespace {

namespace fs = std::filesystem;

struct Ran {
    int status = -1;
    std::string output;  // standard output and error together
};

// Runs `command` with sh, its output gathered.
Ran Shell(const std::string& command) {
    Ran ran;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return ran;
    }
    char chunk[4096];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) {
        ran.output.append(chunk, n);
    }
    const int status = ::pclose(pipe);
    ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ran;
}

std::string Quoted(const fs::path& path) {
    std::string quoted = "'";
    for (char c : path.string()) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The answer of question `number` of the first easy addition set.
std::string Answer(int number) {
    std::ifstream set(std::string(ZALVORIA_SETS_DIR) + "/add/easy-set1.txt");
    std::string line;
    for (int i = 0; i < number; ++i) {
        std::getline(set, line);
    }
    return line.substr(line.rfind(' ') + 1);
}

// A script that solves question `number` and prints what the screens show of it.
std::string Solving(int number) {
    return "print Canvas/Experience/Total/Value\n"
           "tap Canvas/Operations/Addition\nwait 0.1\ntap Canvas/Easy/Set 1\nwait 0.1\n"
           "tap Canvas/Levels/Buttons/Level " +
           std::to_string(number) + "\nwait 0.5\ntype " + Answer(number) +
           "\nkey Return\nwait 1\nprint Canvas/Panel Complete/Exp\n"
           "print Canvas/Panel Complete/Experience/Total/Value\n";
}

std::string Game(const fs::path& data, const fs::path& script) {
    // An address nothing answers at: the test reaches no leaderboard server.
    return std::string(ZALVORIA_GAME_BINARY) + " --headless --seed 1 --scene home --server " +
           "http://127.0.0.1:9 --data-dir " + Quoted(data) + " --script " + Quoted(script);
}

bool CanMount() {
    return ::geteuid() == 0 && Shell("unshare -m true").status == 0;
}

bool CanRunAsNobody() {
    return ::geteuid() == 0 && Shell("runuser -u nobody -- true").status == 0;
}

TEST(DataFolder, AFolderTheGameCannotUseOrThatTakesNoWritesIsToldAndWhatWasPlantedStays) {
    struct Case {
        const char* what;
        bool needsMount;
        bool needsNobody;
        // Makes the fixture in `work` (whose "data" is the data folder) and returns the
        // command that runs the game on it.
        std::string (*run)(const fs::path& work, const std::string& game);
        int question;  // the one the game is asked to solve
        int status;
        // Each must be in the output; an error case also has exactly one "error:" line.
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"another account's folder (mode 0700)",
         false,
         true,
         [](const fs::path& work, const std::string& game) {
             fs::create_directories(work / "data");
             fs::permissions(work / "data", fs::perms::owner_all);
             return "runuser -u nobody -- " + game;
         },
         2,
         2,
         {"error: the game cannot use its data folder: cannot open "}},
        {"a missing folder under a parent it cannot write",
         false,
         true,
         [](const fs::path& work, const std::string& game) {
             fs::create_directories(work / "parent");
             // The data folder given is parent/data: made by nobody, under root's folder.
             return "runuser -u nobody -- " + game.substr(0, game.find(" --data-dir ")) +
                    " --data-dir " + Quoted(work / "parent" / "data") +
                    game.substr(game.find(" --script "));
         },
         2,
         2,
         {"error: the game cannot use its data folder: cannot make "}},
        {"a store that is a link",
         false,
         false,
         [](const fs::path& work, const std::string& game) {
             fs::create_directories(work / "data");
             std::ofstream(work / "victim") << "not the game's\n";
             fs::create_symlink(work / "victim", work / "data" / "prefs.sqlite");
             return game;
         },
         2,
         2,
         {"is a link, not the game's own store"}},
        {"a solved list and an install id that are links",
         false,
         false,
         [](const fs::path& work, const std::string& game) {
             fs::create_directories(work / "data");
             std::ofstream(work / "victim") << "not the game's\n";
             fs::create_symlink(work / "victim", work / "data" / "add-easy-set1.dat");
             fs::create_symlink(work / "victim", work / "data" / "install-id");
             return game;
         },
         1,
         0,
         {"Canvas/Panel Complete/Exp = Exp +1"}},
        {"a read-only folder",
         true,
         false,
         [](const fs::path& work, const std::string& game) {
             const std::string data = Quoted(work / "data");
             return "unshare -m sh -c " +
                    Quoted("mount --bind -o ro " + data + " " + data + " && " + game);
         },
         2,
         0,
         {"Canvas/Experience/Total/Value = 1", "Canvas/Panel Complete/Exp = Not saved",
          "Canvas/Panel Complete/Experience/Total/Value = 1", "nothing can be saved now"}},
        {"a full disk",
         true,
         false,
         [](const fs::path& work, const std::string& game) {
             const std::string disk = Quoted(work / "disk");
             fs::create_directories(work / "disk");
             // The played folder is copied onto a small disk that is then filled up.
             return "unshare -m sh -c " +
                    Quoted("mount -t tmpfs -o size=2m tmpfs " + disk + " && cp -a " +
                           Quoted(work / "data") + " " + disk + "/data && (dd if=/dev/zero of=" +
                           disk + "/filler bs=4k 2>/dev/null; true) && " +
                           game.substr(0, game.find(" --data-dir ")) + " --data-dir " + disk +
                           "/data" + game.substr(game.find(" --script ")));
         },
         2,
         0,
         {"Canvas/Experience/Total/Value = 1", "Canvas/Panel Complete/Exp = Not saved",
          "Canvas/Panel Complete/Experience/Total/Value = 1", "nothing can be saved now"}},
    };
    const bool canMount = CanMount();
    const bool canRunAsNobody = CanRunAsNobody();
    int skipped = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if ((c.needsMount && !canMount) || (c.needsNobody && !canRunAsNobody)) {
            ++skipped;
            continue;
        }
        testing::TempFolder folder;
        const fs::path work = folder.path;
        fs::permissions(work, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
        {
            std::ofstream(work / "first.script") << Solving(1);
            std::ofstream(work / "second.script") << Solving(2);
        }
        if (c.needsMount) {
            // Question 1 solved while the folder could still be written.
            const Ran played = Shell(Game(work / "data", work / "first.script"));
            ASSERT_EQ(played.status, 0) << played.output;
        }
        const std::string command = c.run(
            work, Game(work / "data", work / (c.question == 1 ? "first.script" : "second.script")));
        const std::string victimBefore = Bytes(work / "victim");
        std::vector<fs::path> planted;
        for (const char* name : {"prefs.sqlite", "add-easy-set1.dat", "install-id"}) {
            if (fs::is_symlink(fs::symlink_status(work / "data" / name))) {
                planted.push_back(work / "data" / name);
            }
        }
        const Ran ran = Shell(command);
        EXPECT_EQ(ran.status, c.status) << command << "\n" << ran.output;
        for (const std::string& shown : c.shown) {
            EXPECT_THAT(ran.output, ::testing::HasSubstr(shown));
        }
        if (c.status != 0) {
            std::size_t errors = 0;
            for (std::size_t at = ran.output.find("error:"); at != std::string::npos;
                 at = ran.output.find("error:", at + 1)) {
                ++errors;
            }
            EXPECT_EQ(errors, 1u) << ran.output;
            EXPECT_THAT(ran.output, ::testing::Not(::testing::HasSubstr("terminate")));
        }
        EXPECT_EQ(Bytes(work / "victim"), victimBefore) << "written through a planted link";
        for (const fs::path& link : planted) {
            EXPECT_TRUE(fs::is_symlink(link)) << link << " was replaced or moved";
        }
        // A read-only folder is as it was once the game is gone.
        if (c.needsMount) {
            const Ran again = Shell(Game(work / "data", work / "first.script"));
            EXPECT_THAT(again.output, ::testing::HasSubstr("Canvas/Experience/Total/Value = 1"));
        }
    }
    if (skipped > 0) {
        GTEST_SKIP() << skipped << " of the cases need root, unshare -m or runuser -u nobody";
    }
}

}  // namespace
}  // namespace zalvoria
