#pragma once

// A fault seam under the game's own file writers (solved lists, whole-file writes), as the
// failing SQLite file system is under the preference store: a write, a sync or a rename fails
// on demand, at once or after a number of them have gone through. Installed for its lifetime.

#include <cerrno>

#include "platform/services/file_calls.h"

namespace zalvoria::testing {

class FailingFileCalls {
public:
    // What fails: a count of further calls of the kind that still succeed; negative for
    // "never fail".
    int writesLeft = -1;
    int syncsLeft = -1;
    int renamesLeft = -1;
    int failed = 0;  // calls that failed, of any kind

    enum class Kind { write, sync, rename };
    // Every call of `kind` fails from now on.
    void Fail(Kind kind) {
        switch (kind) {
            case Kind::write:
                writesLeft = 0;
                break;
            case Kind::sync:
                syncsLeft = 0;
                break;
            case Kind::rename:
                renamesLeft = 0;
                break;
        }
    }

    FailingFileCalls() : saved_(fileCalls()) {
        current_ = this;
        fileCalls() = {&Write, &Sync, &Rename};
    }
    ~FailingFileCalls() {
        fileCalls() = saved_;
        current_ = nullptr;
    }
    FailingFileCalls(const FailingFileCalls&) = delete;
    FailingFileCalls& operator=(const FailingFileCalls&) = delete;

private:
    // Whether this call fails, counting it.
    static bool Fails(int& left) {
        if (left > 0) {
            --left;
            return false;
        }
        if (left == 0) {
            ++current_->failed;
            return true;
        }
        return false;
    }
    static ssize_t Write(int fd, const void* data, std::size_t size) {
        if (Fails(current_->writesLeft)) {
            errno = ENOSPC;
            return -1;
        }
        return current_->saved_.write(fd, data, size);
    }
    static int Sync(int fd) {
        if (Fails(current_->syncsLeft)) {
            errno = EIO;
            return -1;
        }
        return current_->saved_.fsync(fd);
    }
    static int Rename(const char* from, const char* to) {
        if (Fails(current_->renamesLeft)) {
            errno = EIO;
            return -1;
        }
        return current_->saved_.rename(from, to);
    }

    FileCalls saved_;
    static inline FailingFileCalls* current_ = nullptr;
};

}  // namespace zalvoria::testing
