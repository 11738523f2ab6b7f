// The game's window as a player meets it, measured from outside under a virtual X display:
//
//   first_paint_ms  launch to the first grab of the window with anything drawn in it
//   settled_ms      launch to the grab after which the window stays within 3 % of its final look
//   start_cpu_pct   CPU (share of one core) from launch until 3 s after the window appeared:
//                   the first question being drawn
//   idle_cpu_pct    CPU over 20 s of a still screen, once settled
//   answer_cpu_pct  CPU over the 3 s after a key answers the question (the game only)
//   rss_mb, pss_mb  resident memory at the end (PSS shares libraries fairly)
//   maps, threads   windows mapped (one is best) and threads at the end
//
// The game opens on addition practice, a question being drawn, twice a round: as shipped (music
// on) and as a player who switched the music off. Each run has an Xvfb of its own (1080 x 1920,
// black root so unpainted is black) and sound going nowhere in real time: SDL's "disk" driver
// writing to /dev/null, which like a desktop's sound server opens several devices at once (SDL's
// "dummy" driver opens one; --audio-driver dummy measures that case). Every program gets the same
// driver (TuxMath's SDL 1.2 runs on SDL2 here). Rounds are interleaved between the programs, and
// a summary of min / median / max per program follows, with each figure's ratio to the game's.
//
//   window_bench [--rounds N] [--idle-seconds S] [--peers] [--game GAME] [--before GAME]
//                [--audio-driver disk|dummy] [google benchmark flags]
//
// --peers adds Debian's TuxMath (/usr/games/tuxmath) in a window and full screen, and GCompris
// (gcompris-qt) in a window where it is installed; --before adds another build of the game (an
// older one, to compare with); --game measures another program than this build's game.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/storage/preference_store.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

struct Program {
    std::string name;
    std::vector<std::string> command;
    bool answers = false;   // takes a typed answer
    bool musicOff = false;  // the game, started as a player who switched the music off
};

// The preferences of a player who has started the game before and switched the music off
// (the volumes as the first start stores them).
void SwitchMusicOff(const std::filesystem::path& data) {
    std::filesystem::create_directories(data);
    auto prefs = zalvoria::PreferenceStore::Open(data / "prefs.sqlite");
    if (!prefs) {
        return;
    }
    prefs->SetInt("First Time", 1);
    prefs->SetFloat("Music Volume", 0.4f);
    prefs->SetFloat("Sfx Volume", 1.0f);
    prefs->SetInt("Music Status", 0);
    prefs->SetInt("Sfx Status", 1);
}

struct Figures {
    double mapMs = -1, paintMs = -1, settledMs = -1;
    double startCpu = 0, idleCpu = 0, answerCpu = -1;
    double rssMb = 0, pssMb = 0;
    int maps = 0, threads = 0;
};

std::map<std::string, std::vector<Figures>> results;
int idleSeconds = 20;
std::string audioDriver = "disk";

// A child process, stopped (by its own id) and reaped when done with.
class Child {
public:
    Child() = default;
    Child(const std::vector<std::string>& command, const std::map<std::string, std::string>& env,
          int keepFd = -1) {
        pid_ = fork();
        if (pid_ == 0) {
            for (const auto& [key, value] : env) {
                setenv(key.c_str(), value.c_str(), 1);
            }
            const int null = open("/dev/null", O_RDWR);
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
            for (int fd = 3; fd < 256; ++fd) {
                if (fd != keepFd) {
                    close(fd);
                }
            }
            std::vector<char*> args;
            for (const std::string& a : command) {
                args.push_back(const_cast<char*>(a.c_str()));
            }
            args.push_back(nullptr);
            execvp(args[0], args.data());
            _exit(127);
        }
    }
    ~Child() { Stop(); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    Child(Child&& o) noexcept : pid_(std::exchange(o.pid_, -1)) {}
    Child& operator=(Child&& o) noexcept {
        Stop();
        pid_ = std::exchange(o.pid_, -1);
        return *this;
    }

    pid_t pid() const { return pid_; }
    bool Alive() const { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }
    void Stop() {
        if (pid_ <= 0) {
            return;
        }
        kill(pid_, SIGTERM);
        for (int i = 0; i < 100 && waitpid(pid_, nullptr, WNOHANG) == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (waitpid(pid_, nullptr, WNOHANG) == 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
};

// An Xvfb of its own, on the display number it picks itself.
struct VirtualDisplay {
    Child server;
    std::string name;

    bool Start() {
        int ends[2];
        if (pipe(ends) != 0) {
            return false;
        }
        server = Child({"Xvfb", "-displayfd", std::to_string(ends[1]), "-screen", "0",
                        "1080x1920x24", "-nolisten", "tcp", "-noreset", "-br"},
                       {}, ends[1]);
        close(ends[1]);
        std::string number;
        char c = 0;
        while (read(ends[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        close(ends[0]);
        if (number.empty()) {
            return false;
        }
        name = ":" + number;
        return true;
    }
};

// CPU ticks of a process and its children, from /proc.
long long Ticks(pid_t pid) {
    long long total = 0;
    std::vector<pid_t> todo{pid};
    std::map<pid_t, std::vector<pid_t>> kids;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        std::ifstream in(entry.path() / "stat");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::size_t close = text.rfind(')');
        if (close == std::string::npos) {
            continue;
        }
        std::istringstream fields(text.substr(close + 2));
        std::string state;
        pid_t parent = 0;
        fields >> state >> parent;
        kids[parent].push_back(std::stoi(name));
    }
    while (!todo.empty()) {
        const pid_t p = todo.back();
        todo.pop_back();
        std::ifstream in("/proc/" + std::to_string(p) + "/stat");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::size_t close = text.rfind(')');
        if (close != std::string::npos) {
            std::istringstream fields(text.substr(close + 2));
            std::string field;
            for (int i = 0; i < 15 && fields >> field; ++i) {
                if (i >= 11) {
                    total += std::stoll(field);  // utime, stime, cutime, cstime
                }
            }
        }
        for (pid_t k : kids[p]) {
            todo.push_back(k);
        }
    }
    return total;
}

// Nanoseconds run by the live threads of a process and its children, from
// /proc/PID/task/TID/schedstat: finer than ticks, for the small figures of a still screen.
long long RunNs(pid_t pid) {
    long long total = 0;
    std::error_code error;
    for (const auto& task :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream in(task.path() / "schedstat");
        long long ns = 0;
        if (in >> ns) {
            total += ns;
        }
        std::ifstream children(task.path() / "children");
        pid_t child = 0;
        while (children >> child) {
            total += RunNs(child);
        }
    }
    return total;
}

double RunPercent(long long ns, double ms) {
    return ms > 0 ? 100.0 * double(ns) / 1e6 / ms : 0.0;
}

double CpuPercent(long long ticks, double ms) {
    return ms > 0 ? 100.0 * double(ticks) / double(sysconf(_SC_CLK_TCK)) / (ms / 1000.0) : 0.0;
}

double StatusKb(pid_t pid, const char* file, const char* key) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(key, 0) == 0) {
            return std::atof(line.c_str() + std::strlen(key));
        }
    }
    return 0;
}

// Grabs of the window's area, a pixel in four each way.
class Grabber {
public:
    Grabber(Display* d, int x, int y, int w, int h) : display_(d), x_(x), y_(y) {
        image_ = XShmCreateImage(d, DefaultVisual(d, 0), DefaultDepth(d, 0), ZPixmap, nullptr,
                                 &shm_, w, h);
        shm_.shmid =
            shmget(IPC_PRIVATE, std::size_t(image_->bytes_per_line) * std::size_t(image_->height),
                   IPC_CREAT | 0600);
        shm_.shmaddr = image_->data = static_cast<char*>(shmat(shm_.shmid, nullptr, 0));
        shm_.readOnly = False;
        XShmAttach(d, &shm_);
        XSync(d, False);
        shmctl(shm_.shmid, IPC_RMID, nullptr);
    }
    ~Grabber() {
        XShmDetach(display_, &shm_);
        XDestroyImage(image_);
        shmdt(shm_.shmaddr);
    }
    // The kept pixels, and the share of them that is not black.
    std::vector<std::uint32_t> Grab(double& inked) {
        XShmGetImage(display_, DefaultRootWindow(display_), image_, x_, y_, AllPlanes);
        std::vector<std::uint32_t> kept;
        long ink = 0;
        for (int y = 0; y < image_->height; y += 4) {
            const auto* row =
                reinterpret_cast<const std::uint32_t*>(image_->data + y * image_->bytes_per_line);
            for (int x = 0; x < image_->width; x += 4) {
                const std::uint32_t p = row[x] & 0xffffff;
                kept.push_back(p);
                ink += ((p >> 16) & 255) > 16 || ((p >> 8) & 255) > 16 || (p & 255) > 16;
            }
        }
        inked = kept.empty() ? 0 : double(ink) / double(kept.size());
        return kept;
    }

private:
    Display* display_;
    int x_, y_;
    XImage* image_;
    XShmSegmentInfo shm_{};
};

double Unlike(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    long differ = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (int shift : {0, 8, 16}) {
            if (std::abs(int((a[i] >> shift) & 255) - int((b[i] >> shift) & 255)) > 24) {
                ++differ;
                break;
            }
        }
    }
    return a.empty() ? 0 : double(differ) / double(a.size());
}

void Press(Display* d, KeySym key) {
    const KeyCode code = XKeysymToKeycode(d, key);
    XTestFakeKeyEvent(d, code, True, 0);
    XTestFakeKeyEvent(d, code, False, 0);
    XFlush(d);
}

std::optional<Figures> Measure(const Program& program, std::string& error) {
    VirtualDisplay screen;
    if (!screen.Start()) {
        error = "Xvfb does not start (apt-get install xvfb)";
        return std::nullopt;
    }
    Display* d = nullptr;
    for (int i = 0; i < 100 && !(d = XOpenDisplay(screen.name.c_str())); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!d) {
        error = "cannot reach " + screen.name;
        return std::nullopt;
    }
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    const Window root = DefaultRootWindow(d);
    XSelectInput(d, root, SubstructureNotifyMask);
    XSync(d, False);

    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("window-bench-" + std::to_string(getpid()));
    std::filesystem::remove_all(data);
    std::vector<std::string> command = program.command;
    if (program.answers) {
        command.insert(command.end(),
                       {"--scene", "practice-add", "--data-dir", data.string(), "--seed", "3"});
    }
    if (program.musicOff) {
        SwitchMusicOff(data);
    }
    const auto t0 = Clock::now();
    Child game(command, {{"DISPLAY", screen.name},
                         {"SDL_AUDIODRIVER", audioDriver},
                         {"SDL_DISKAUDIOFILE", "/dev/null"}});
    Figures f;
    XWindowAttributes at{};
    auto mapped = [&](double& when) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            XWindowAttributes a{};
            if (e.type == MapNotify && e.xmap.event == root &&
                XGetWindowAttributes(d, e.xmap.window, &a) && a.width > 64 && a.height > 64) {
                ++f.maps;
                if (when < 0) {
                    when = MsSince(t0);
                    at = a;
                }
            }
        }
    };
    while (f.mapMs < 0 && MsSince(t0) < 20000 && game.Alive()) {
        mapped(f.mapMs);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (f.mapMs < 0) {
        error = program.name + " showed no window";
        XCloseDisplay(d);
        return std::nullopt;
    }
    const int sw = DisplayWidth(d, 0), sh = DisplayHeight(d, 0);
    const int x = std::max(at.x, 0), y = std::max(at.y, 0);
    auto grabber =
        std::make_unique<Grabber>(d, x, y, std::min(at.width, sw - x), std::min(at.height, sh - y));
    Grabber& grab = *grabber;

    // Six seconds of grabs every 10 ms, and the CPU of the first three.
    struct Shot {
        double ms;
        std::vector<std::uint32_t> pixels;
    };
    std::vector<Shot> shots;
    bool startTaken = false;
    while (MsSince(t0) < f.mapMs + 6000) {
        mapped(f.paintMs);  // later maps are counted; the time is not used
        double inked = 0;
        std::vector<std::uint32_t> now = grab.Grab(inked);
        const double ms = MsSince(t0);
        if (f.paintMs < 0 && inked > 0.005) {
            f.paintMs = ms;
        }
        if (shots.empty() || shots.back().pixels != now) {
            shots.push_back({ms, std::move(now)});
        }
        if (!startTaken && ms >= f.mapMs + 3000) {
            f.startCpu = CpuPercent(Ticks(game.pid()), ms);
            startTaken = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    for (std::size_t k = shots.size(); k-- > 0;) {
        if (Unlike(shots[k].pixels, shots.back().pixels) >= 0.03) {
            break;
        }
        f.settledMs = shots[k].ms;
    }

    const long long idleFrom = RunNs(game.pid());
    const auto idleStart = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(idleSeconds));
    f.idleCpu = RunPercent(RunNs(game.pid()) - idleFrom, MsSince(idleStart));
    f.rssMb = StatusKb(game.pid(), "status", "VmRSS:") / 1024.0;
    f.threads = int(StatusKb(game.pid(), "status", "Threads:"));
    f.pssMb = StatusKb(game.pid(), "smaps_rollup", "Pss:") / 1024.0;

    if (program.answers) {
        XTestFakeMotionEvent(d, 0, at.x + at.width / 2, at.y + at.height / 2, 0);
        const long long before = RunNs(game.pid());
        const auto from = Clock::now();
        Press(d, XK_5);
        Press(d, XK_Return);
        std::this_thread::sleep_for(std::chrono::seconds(3));
        f.answerCpu = RunPercent(RunNs(game.pid()) - before, MsSince(from));
    }
    game.Stop();
    grabber.reset();
    XCloseDisplay(d);
    std::filesystem::remove_all(data);
    return f;
}

void RunOne(benchmark::State& state, const Program& program) {
    for (auto _ : state) {
        std::string error;
        const std::optional<Figures> f = Measure(program, error);
        if (!f) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.SetIterationTime(f->paintMs / 1000.0);
        state.counters["map_ms"] = f->mapMs;
        state.counters["first_paint_ms"] = f->paintMs;
        state.counters["settled_ms"] = f->settledMs;
        state.counters["start_cpu_pct"] = f->startCpu;
        state.counters["idle_cpu_pct"] = f->idleCpu;
        if (f->answerCpu >= 0) {
            state.counters["answer_cpu_pct"] = f->answerCpu;
        }
        state.counters["rss_mb"] = f->rssMb;
        state.counters["pss_mb"] = f->pssMb;
        state.counters["maps"] = f->maps;
        state.counters["threads"] = f->threads;
        results[program.name].push_back(*f);
    }
}

void Summary() {
    struct Column {
        const char* name;
        double Figures::*field;
    } const columns[] = {
        {"first_paint_ms", &Figures::paintMs},
        {"settled_ms", &Figures::settledMs},
        {"start_cpu_pct", &Figures::startCpu},
        {"idle_cpu_pct", &Figures::idleCpu},
        {"answer_cpu_pct", &Figures::answerCpu},
        {"rss_mb", &Figures::rssMb},
        {"pss_mb", &Figures::pssMb},
    };
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    auto values = [](const std::vector<Figures>& runs, double Figures::*field) {
        std::vector<double> v;
        for (const Figures& f : runs) {
            if (f.*field >= 0) {
                v.push_back(f.*field);
            }
        }
        return v;
    };
    std::map<std::string, double> gameMedian;
    for (const Column& c : columns) {
        gameMedian[c.name] = median(values(results["zalvoria"], c.field));
    }
    std::printf("\n%-22s %-15s %10s %10s %10s %14s\n", "program", "figure", "min", "median", "max",
                "zalvoria/this");
    for (const auto& [name, runs] : results) {
        for (const Column& c : columns) {
            const std::vector<double> v = values(runs, c.field);
            if (v.empty()) {
                continue;
            }
            const double m = median(v);
            const auto game = gameMedian.find(c.name);
            std::string ratio = "";
            if (name != "zalvoria" && game != gameMedian.end() && m > 0) {
                ratio = std::to_string(game->second / m).substr(0, 6);
            }
            std::printf("%-22s %-15s %10.3f %10.3f %10.3f %14s\n", name.c_str(), c.name,
                        *std::min_element(v.begin(), v.end()), m,
                        *std::max_element(v.begin(), v.end()), ratio.c_str());
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 5;
    bool peers = false;
    std::string game = ZALVORIA_GAME, before;
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--rounds" && i + 1 < argc) {
            rounds = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--idle-seconds" && i + 1 < argc) {
            idleSeconds = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--audio-driver" && i + 1 < argc) {
            audioDriver = argv[++i];
        } else if (a == "--peers") {
            peers = true;
        } else if (a == "--game" && i + 1 < argc) {
            game = argv[++i];
        } else if (a == "--before" && i + 1 < argc) {
            before = argv[++i];
        } else {
            rest.push_back(argv[i]);
        }
    }
    std::vector<Program> programs{{"zalvoria", {game}, true},
                                  {"zalvoria-music-off", {game}, true, true}};
    if (!before.empty()) {
        programs.push_back({"zalvoria-before", {before}, true});
    }
    if (peers) {
        programs.push_back({"tuxmath-window", {"/usr/games/tuxmath", "--windowed"}, false});
        programs.push_back({"tuxmath-fullscreen", {"/usr/games/tuxmath", "--fullscreen"}, false});
        for (const char* gcompris : {"/usr/games/gcompris-qt", "/usr/bin/gcompris-qt"}) {
            if (std::filesystem::exists(gcompris)) {
                programs.push_back({"gcompris", {gcompris, "--window"}, false});
                break;
            }
        }
    }
    for (int round = 1; round <= rounds; ++round) {
        for (const Program& p : programs) {
            benchmark::RegisterBenchmark(
                ("Window/" + p.name + "/round:" + std::to_string(round)).c_str(),
                [p](benchmark::State& s) { RunOne(s, p); })
                ->Iterations(1)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
    }
    int count = int(rest.size());
    benchmark::Initialize(&count, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Summary();
    return 0;
}
