#include "server/gathered_log_writes.h"

#include <cstddef>
#include <mutex>
#include <new>
#include <string>

namespace zalvoria {
namespace {

constexpr const char* kLayerName = "zalvoria-gathered-log";
// A frame's header in the log; its bytes 4 to 7 hold the database's size after a commit, and
// are zero in every other frame.
constexpr int kFrameHeaderBytes = 24;
// A larger transaction is written in pieces of at most this; the system layer takes no single
// write of 128 KiB or more.
constexpr size_t kMostGathered = 64 << 10;

sqlite3_vfs* SystemLayer();

struct LogFile {
    sqlite3_file base;  // first, so SQLite's pointer is this object's
    sqlite3_file* system = nullptr;
    std::string gathered;
    sqlite3_int64 gatheredAt = 0;
    // The last write was a commit frame's header: its page completes the transaction.
    bool commitHeader = false;
};

LogFile* AsLog(sqlite3_file* file) {
    return reinterpret_cast<LogFile*>(file);
}

const sqlite3_io_methods* System(LogFile* log) {
    return log->system->pMethods;
}

int WriteOut(LogFile* log) {
    if (log->gathered.empty()) {
        return SQLITE_OK;
    }
    int result = System(log)->xWrite(log->system, log->gathered.data(),
                                     static_cast<int>(log->gathered.size()), log->gatheredAt);
    log->gathered.clear();
    return result;
}

int Close(sqlite3_file* file) {
    LogFile* log = AsLog(file);
    int written = WriteOut(log);
    int closed = System(log)->xClose(log->system);
    log->~LogFile();
    return written != SQLITE_OK ? written : closed;
}

// Passes a call on to the system layer's file.
template <auto Method>
auto Passed(sqlite3_file* file, auto... arguments) {
    sqlite3_file* system = AsLog(file)->system;
    return (system->pMethods->*Method)(system, arguments...);
}

// Writes out what was gathered, then passes the call on: for whatever reads, sizes, truncates,
// flushes or controls the log.
template <auto Method>
int WrittenThenPassed(sqlite3_file* file, auto... arguments) {
    if (int result = WriteOut(AsLog(file)); result != SQLITE_OK) {
        return result;
    }
    return Passed<Method>(file, arguments...);
}

int Write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    LogFile* log = AsLog(file);
    const bool follows =
        offset == log->gatheredAt + static_cast<sqlite3_int64>(log->gathered.size());
    const size_t gathered = log->gathered.size() + static_cast<size_t>(amount);
    if (!log->gathered.empty() && (!follows || gathered > kMostGathered)) {
        if (int result = WriteOut(log); result != SQLITE_OK) {
            return result;
        }
    }
    if (log->gathered.empty()) {
        log->gatheredAt = offset;
    }
    log->gathered.append(static_cast<const char*>(buffer), static_cast<size_t>(amount));
    const bool completesCommit = log->commitHeader;
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    log->commitHeader = amount == kFrameHeaderBytes && (bytes[4] | bytes[5] | bytes[6] | bytes[7]);
    return completesCommit ? WriteOut(log) : SQLITE_OK;
}

// SQLite keeps its shared index and memory maps on the database's file, never on the log's:
// those calls are only passed on.
const sqlite3_io_methods kLogMethods = {3,
                                        Close,
                                        WrittenThenPassed<&sqlite3_io_methods::xRead>,
                                        Write,
                                        WrittenThenPassed<&sqlite3_io_methods::xTruncate>,
                                        WrittenThenPassed<&sqlite3_io_methods::xSync>,
                                        WrittenThenPassed<&sqlite3_io_methods::xFileSize>,
                                        Passed<&sqlite3_io_methods::xLock>,
                                        Passed<&sqlite3_io_methods::xUnlock>,
                                        Passed<&sqlite3_io_methods::xCheckReservedLock>,
                                        WrittenThenPassed<&sqlite3_io_methods::xFileControl>,
                                        Passed<&sqlite3_io_methods::xSectorSize>,
                                        Passed<&sqlite3_io_methods::xDeviceCharacteristics>,
                                        Passed<&sqlite3_io_methods::xShmMap>,
                                        Passed<&sqlite3_io_methods::xShmLock>,
                                        Passed<&sqlite3_io_methods::xShmBarrier>,
                                        Passed<&sqlite3_io_methods::xShmUnmap>,
                                        WrittenThenPassed<&sqlite3_io_methods::xFetch>,
                                        Passed<&sqlite3_io_methods::xUnfetch>};

// Where the system layer's file goes inside ours.
constexpr size_t SystemFileOffset() {
    constexpr size_t align = alignof(std::max_align_t);
    return (sizeof(LogFile) + align - 1) / align * align;
}

int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    sqlite3_vfs* system = SystemLayer();
    if ((flags & SQLITE_OPEN_WAL) == 0) {
        // Our file's room is larger than the system layer's: it opens its own file in it.
        return system->xOpen(system, name, file, flags, outFlags);
    }
    auto* log = new (file) LogFile();
    log->base.pMethods = nullptr;
    log->system =
        reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + SystemFileOffset());
    int result = system->xOpen(system, name, log->system, flags, outFlags);
    if (result != SQLITE_OK || log->system->pMethods == nullptr) {
        // SQLite closes only a file whose methods are set; the system layer's own failed open
        // has cleaned up after itself.
        log->~LogFile();
        file->pMethods = nullptr;
        return result != SQLITE_OK ? result : SQLITE_CANTOPEN;
    }
    log->base.pMethods = &kLogMethods;
    return SQLITE_OK;
}

// The rest goes straight to the system layer.
int Delete(sqlite3_vfs*, const char* name, int syncDirectory) {
    return SystemLayer()->xDelete(SystemLayer(), name, syncDirectory);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* result) {
    return SystemLayer()->xAccess(SystemLayer(), name, flags, result);
}
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return SystemLayer()->xFullPathname(SystemLayer(), name, size, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) {
    return SystemLayer()->xDlOpen(SystemLayer(), name);
}
void DlError(sqlite3_vfs*, int size, char* message) {
    SystemLayer()->xDlError(SystemLayer(), size, message);
}
void (*DlSym(sqlite3_vfs*, void* library, const char* symbol))(void) {
    return SystemLayer()->xDlSym(SystemLayer(), library, symbol);
}
void DlClose(sqlite3_vfs*, void* library) {
    SystemLayer()->xDlClose(SystemLayer(), library);
}
int Randomness(sqlite3_vfs*, int size, char* out) {
    return SystemLayer()->xRandomness(SystemLayer(), size, out);
}
int Sleep(sqlite3_vfs*, int microseconds) {
    return SystemLayer()->xSleep(SystemLayer(), microseconds);
}
int CurrentTime(sqlite3_vfs*, double* now) {
    return SystemLayer()->xCurrentTime(SystemLayer(), now);
}
int GetLastError(sqlite3_vfs*, int size, char* out) {
    return SystemLayer()->xGetLastError(SystemLayer(), size, out);
}
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* now) {
    return SystemLayer()->xCurrentTimeInt64(SystemLayer(), now);
}

sqlite3_vfs* SystemLayer() {
    static sqlite3_vfs* const system = sqlite3_vfs_find(nullptr);
    return system;
}

}  // namespace

const char* GatheredLogWritesLayer() {
    static std::once_flag registered;
    static sqlite3_vfs layer{};
    std::call_once(registered, [] {
        sqlite3_vfs* system = SystemLayer();
        layer.iVersion = 2;
        layer.szOsFile =
            static_cast<int>(SystemFileOffset() + static_cast<size_t>(system->szOsFile));
        layer.mxPathname = system->mxPathname;
        layer.zName = kLayerName;
        layer.xOpen = Open;
        layer.xDelete = Delete;
        layer.xAccess = Access;
        layer.xFullPathname = FullPathname;
        layer.xDlOpen = DlOpen;
        layer.xDlError = DlError;
        layer.xDlSym = DlSym;
        layer.xDlClose = DlClose;
        layer.xRandomness = Randomness;
        layer.xSleep = Sleep;
        layer.xCurrentTime = CurrentTime;
        layer.xGetLastError = GetLastError;
        layer.xCurrentTimeInt64 = CurrentTimeInt64;
        sqlite3_vfs_register(&layer, 0);
    });
    return kLayerName;
}

int WriteGatheredLog(sqlite3* db) {
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &file) != SQLITE_OK ||
        file == nullptr || file->pMethods != &kLogMethods) {
        return SQLITE_OK;
    }
    return WriteOut(AsLog(file));
}

}  // namespace zalvoria
