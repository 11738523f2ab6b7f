#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string_view>

namespace zalvoria {

// The system calls through which the game's own file writers (the solved lists, whole-file
// writes) reach the disk. Tests put in calls that fail, to play a disk that refuses a write, a
// sync or a rename: they run as root, where file permissions stop nothing.
//
// Rules:
// - A replaced call fails the way the system's would: -1 with errno set.
// - Main thread only; a test restores the system's calls when it ends.
struct FileCalls {
    ssize_t (*write)(int fd, const void* data, std::size_t size);
    int (*fsync)(int fd);
    int (*rename)(const char* from, const char* to);
};

// The calls in use: the system's own unless a test replaced them.
FileCalls& fileCalls();
FileCalls SystemFileCalls();

// Writes every byte of `bytes` to `fd`, going on after short writes and interruptions. False
// with errno set when a write fails (EIO for a write that takes nothing).
bool WriteAll(int fd, std::string_view bytes);

}  // namespace zalvoria
