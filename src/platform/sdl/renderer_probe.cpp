/*
 * Finds out whether OpenGL runs on a card by asking a separate process, so the parent loads no
 * OpenGL for the question. ProbeRendererInChild starts the program with the probe flag and reads
 * its output through a pipe. RunRendererProbe creates a context and prints the line expected
 * there, "gpu" or "software" and a renderer name. ReadProbeAnswer turns that line back into a
 * RendererKind.
 */
#include "platform/sdl/renderer_probe.h"

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <string>

extern char** environ;

namespace zalvoria {

namespace {

constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

}  // namespace

bool IsCpuRenderer(const std::string& name) {
    const std::string lower = Lower(name);
    for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "software", "swr", "lavapipe",
                            "microsoft basic render"}) {
        if (lower.find(cpu) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// "gpu Some Card" gives gpu. Empty output leaves an empty word, which parses to nothing.
std::optional<RendererKind> ReadProbeAnswer(const std::string& line) {
    const std::string word = line.substr(0, line.find_first_of(" \n"));
    return ParseRendererKind(word);
}

int RunRendererProbe() {
    // Without video the answer is still a definite software, which ChooseRenderer can cache, and
    // the exit code is 0 on each path.
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::puts("software none");
        return 0;
    }
    std::string answer = "software none";
    // glGetString needs a current context, and the context needs a window; a hidden one does not
    // flash up on screen.
    if (SDL_Window* window =
            SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN)) {
        if (SDL_GLContext context = SDL_GL_CreateContext(window)) {
            using GetString = const unsigned char* (*)(unsigned);
            auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
            const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
            if (name) {
                // Copied while the context lives, as the string belongs to it.
                const std::string text(reinterpret_cast<const char*>(name));
                answer = std::string(IsCpuRenderer(text) ? "software " : "gpu ") + text;
            }
            SDL_GL_DeleteContext(context);
        }
        SDL_DestroyWindow(window);
    }
    SDL_Quit();
    std::puts(answer.c_str());
    return 0;
}

std::optional<RendererKind> ProbeRendererInChild(const std::filesystem::path& program,
                                                 int timeoutMs) {
    int pipeEnds[2];
    // O_CLOEXEC keeps both ends out of the child; the copy dup2 makes on stdout does not carry the
    // flag and stays open.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string path = program.string();
    std::string flag = kRendererProbeFlag;
    char* args[] = {path.data(), flag.data(), nullptr};
    pid_t child = 0;
    const int started = posix_spawn(&child, path.c_str(), &actions, nullptr, args, environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent holds a write end, read would never report the end of output.
    close(pipeEnds[1]);
    if (started != 0) {
        close(pipeEnds[0]);
        return std::nullopt;
    }

    std::string output;
    bool stopped = false;
    // One deadline for the whole answer: with 1000 ms allowed and 300 used, the next poll waits up
    // to 700.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd wait{pipeEnds[0], POLLIN, 0};
        if (left.count() <= 0 || poll(&wait, 1, int(left.count())) <= 0) {
            kill(child, SIGKILL);
            stopped = true;
            break;
        }
        char buffer[256];
        const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        output.append(buffer, std::size_t(got));
    }
    close(pipeEnds[0]);
    int status = 0;
    // Collects the child whether it ended or was killed, so no zombie is left.
    waitpid(child, &status, 0);
    // After a timeout or a failed poll, even output already read is dropped.
    if (stopped) {
        return std::nullopt;
    }
    return ReadProbeAnswer(output);
}

}  // namespace zalvoria
