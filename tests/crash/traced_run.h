#pragma once

// The game as a child process that is killed (SIGKILL) just before its n-th write to storage.
//
// A seccomp filter in the child stops it, under ptrace, at each system call that changes files
// (writes, syncs, truncations, renames, removals) and lets every other call run untouched. The
// parent counts the writes to files (not to standard output, pipes or sockets) and kills the
// child on the entry of the chosen one, so that call never happens. Every thread is traced, as
// the filter stops them all.
//
// Standard output goes to a file: what is in it after the kill is exactly what the game had
// written out before it died.

#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace zalvoria::testing {

// Writes fall in two kinds, counted apart so that kills can be aimed at either: those to the
// preference database (its file and SQLite's files beside it, all named "prefs.sqlite...") and
// those to every other file (solved lists, their temporary files and renames).
enum class WriteKind { none, database, other };

struct KillPoint {
    WriteKind kind = WriteKind::none;  // none: the child runs to its end
    int n = 0;                         // the n-th write of that kind, from 1
};

struct TracedRun {
    bool killed = false;     // killed before the chosen write
    int exitStatus = -1;     // when it ended by itself
    int databaseWrites = 0;  // the writes it made (or was making when killed), by kind
    int otherWrites = 0;
};

inline constexpr int kStorageCalls[] = {SYS_write,    SYS_writev,   SYS_pwrite64,  SYS_pwritev,
                                        SYS_pwritev2, SYS_fsync,    SYS_fdatasync, SYS_ftruncate,
                                        SYS_rename,   SYS_renameat, SYS_renameat2, SYS_unlink,
                                        SYS_unlinkat};

// The seccomp program that stops the calls above for the tracer and lets the rest through.
inline std::vector<sock_filter> StorageCallFilter() {
    std::vector<sock_filter> program;
    program.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)));
    const auto count = static_cast<unsigned char>(std::size(kStorageCalls));
    for (unsigned char i = 0; i < count; ++i) {
        // To the trace return (count - i) instructions on; else the next comparison.
        program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, unsigned(kStorageCalls[i]),
                                   static_cast<unsigned char>(count - i), 0));
    }
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_TRACE));
    return program;
}

// The kind of a stopped call: the write calls count only on a file descriptor that names a
// file (not a pipe, a socket or the terminal); a rename or a removal is never the database's.
inline WriteKind KindOf(pid_t tid, const __ptrace_syscall_info& call) {
    const auto nr = static_cast<long>(call.seccomp.nr);
    if (nr == SYS_rename || nr == SYS_renameat || nr == SYS_renameat2 || nr == SYS_unlink ||
        nr == SYS_unlinkat) {
        return WriteKind::other;
    }
    const auto fd = static_cast<long>(call.seccomp.args[0]);
    if (fd == STDOUT_FILENO || fd == STDERR_FILENO) {
        return WriteKind::none;
    }
    std::error_code ec;
    const auto target = std::filesystem::read_symlink(
        "/proc/" + std::to_string(tid) + "/fd/" + std::to_string(fd), ec);
    if (ec || !target.string().starts_with("/")) {
        return WriteKind::none;
    }
    return target.filename().string().starts_with("prefs.sqlite") ? WriteKind::database
                                                                  : WriteKind::other;
}

// Runs `argv` with its standard output in `output` (standard error in `errors`), killing it on
// the entry of the write `at`, so that write never happens.
inline TracedRun RunKilledAtWrite(const std::vector<std::string>& argv,
                                  const std::filesystem::path& output,
                                  const std::filesystem::path& errors, KillPoint at) {
    // Made before the fork: the child of a process with threads may not allocate.
    std::vector<char*> args;
    for (const std::string& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    // LeakSanitizer cannot work under ptrace: a sanitizer's build of the game runs without its
    // leak check, and with every other check it has.
    std::vector<std::string> environment;
    std::string sanitizer = "ASAN_OPTIONS=detect_leaks=0";
    for (char** e = environ; *e != nullptr; ++e) {
        if (std::string_view(*e).starts_with("ASAN_OPTIONS=")) {
            sanitizer = std::string(*e) + ":detect_leaks=0";
        } else {
            environment.emplace_back(*e);
        }
    }
    environment.push_back(sanitizer);
    std::vector<char*> envp;
    for (std::string& e : environment) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);
    std::vector<sock_filter> program = StorageCallFilter();
    const sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};

    const pid_t pid = fork();
    if (pid < 0) {
        throw std::runtime_error("cannot fork");
    }
    if (pid == 0) {
        const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (out < 0 || err < 0 || dup2(out, STDOUT_FILENO) < 0 || dup2(err, STDERR_FILENO) < 0) {
            _exit(125);
        }
        ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        // Stopped until the parent has set its options; exec is then traced from its start.
        raise(SIGSTOP);
        if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
            prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) != 0) {
            _exit(124);
        }
        execve(args[0], args.data(), envp.data());
        _exit(127);
    }

    TracedRun run;
    int status = 0;
    // Only this thread's own children: other threads may trace games of their own.
    constexpr int kOwn = __WALL | __WNOTHREAD;
    if (waitpid(pid, &status, kOwn) != pid || !WIFSTOPPED(status)) {
        throw std::runtime_error("the traced child did not stop");
    }
    ptrace(PTRACE_SETOPTIONS, pid, nullptr,
           PTRACE_O_TRACESECCOMP | PTRACE_O_TRACECLONE | PTRACE_O_EXITKILL | PTRACE_O_TRACEEXEC);
    ptrace(PTRACE_CONT, pid, nullptr, 0);
    for (;;) {
        const pid_t tid = waitpid(-1, &status, kOwn);
        if (tid < 0) {
            throw std::runtime_error("lost the traced child");
        }
        if (WIFEXITED(status) || WIFSIGNALED(status)) {
            if (tid == pid) {
                run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                return run;
            }
            continue;
        }
        const int signal = WSTOPSIG(status);
        const int event = status >> 16;
        int pass = 0;
        if (signal == SIGTRAP && event == PTRACE_EVENT_SECCOMP) {
            __ptrace_syscall_info call{};
            const WriteKind kind = ptrace(PTRACE_GET_SYSCALL_INFO, tid, sizeof call, &call) > 0 &&
                                           call.op == PTRACE_SYSCALL_INFO_SECCOMP
                                       ? KindOf(tid, call)
                                       : WriteKind::none;
            int* counter = kind == WriteKind::database ? &run.databaseWrites
                           : kind == WriteKind::other  ? &run.otherWrites
                                                       : nullptr;
            if (counter != nullptr && ++*counter == at.n && kind == at.kind) {
                kill(pid, SIGKILL);
                // Every thread is reaped, the main one last.
                for (pid_t gone = 0; gone >= 0;) {
                    gone = waitpid(-1, &status, kOwn);
                    if (gone == pid && (WIFEXITED(status) || WIFSIGNALED(status))) {
                        break;
                    }
                }
                run.killed = true;
                return run;
            }
        } else if (signal != SIGTRAP && signal != SIGSTOP) {
            pass = signal;
        }
        ptrace(PTRACE_CONT, tid, nullptr, pass);
    }
}

}  // namespace zalvoria::testing
