#pragma once

// A fault seam under the preference store: an SQLite file system that passes everything to the
// system's own, except that reads, writes or syncs fail on demand, at once or after a number
// of them have gone through. Installed as SQLite's default for its lifetime, so every store
// opened meanwhile goes through it. Tests run as root, where file permissions stop nothing, so
// this is how a disk that fails or a folder that cannot be written is played.

#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace zalvoria::testing {

class FailingVfs {
public:
    // What fails: a count of further operations of the kind that still succeed; negative for
    // "never fail".
    struct Faults {
        std::atomic<int> readsLeft{-1};
        std::atomic<int> writesLeft{-1};
        std::atomic<int> syncsLeft{-1};
        // Operations that failed, of any kind.
        std::atomic<int> failed{0};
    };

    FailingVfs() {
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.szOsFile = int(sizeof(File)) + real_->szOsFile;
        vfs_.zName = "zalvoria-failing";
        vfs_.pAppData = this;
        vfs_.xOpen = &Open;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FailingVfs() { sqlite3_vfs_unregister(&vfs_); }
    FailingVfs(const FailingVfs&) = delete;
    FailingVfs& operator=(const FailingVfs&) = delete;

    Faults faults;

    // Every read, write or sync fails from now on (true), or none does (false).
    void FailReads(bool fail) { faults.readsLeft = fail ? 0 : -1; }
    void FailWrites(bool fail) { faults.writesLeft = fail ? 0 : -1; }
    void FailSyncs(bool fail) { faults.syncsLeft = fail ? 0 : -1; }

private:
    // The file as this system sees it; the real file's own state follows it in memory.
    struct File {
        sqlite3_file base;
        FailingVfs* owner;
        sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };

    static File& Of(sqlite3_file* file) { return *reinterpret_cast<File*>(file); }
    static sqlite3_file* Real(sqlite3_file* file) { return Of(file).real(); }

    // Whether the next operation counted by `left` fails, counting it.
    static bool Fails(sqlite3_file* file, std::atomic<int>& left) {
        int now = left.load();
        while (now > 0 && !left.compare_exchange_weak(now, now - 1)) {
        }
        if (now == 0) {
            Of(file).owner->faults.failed += 1;
            return true;
        }
        return false;
    }

    static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags,
                    int* outFlags) {
        auto* self = static_cast<FailingVfs*>(vfs->pAppData);
        File& wrapped = Of(file);
        std::memset(&wrapped, 0, sizeof wrapped);
        wrapped.owner = self;
        const int code = self->real_->xOpen(self->real_, name, wrapped.real(), flags, outFlags);
        // SQLite calls xClose only when pMethods is set; the real file's methods say whether
        // there is something to close.
        wrapped.base.pMethods = wrapped.real()->pMethods != nullptr ? &kMethods : nullptr;
        return code;
    }

    static int Close(sqlite3_file* f) {
        const int code = Real(f)->pMethods->xClose(Real(f));
        return code;
    }
    static int Read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
        if (Fails(f, Of(f).owner->faults.readsLeft)) {
            return SQLITE_IOERR_READ;
        }
        return Real(f)->pMethods->xRead(Real(f), data, amount, offset);
    }
    static int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
        if (Fails(f, Of(f).owner->faults.writesLeft)) {
            return SQLITE_IOERR_WRITE;
        }
        return Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
    }
    static int Truncate(sqlite3_file* f, sqlite3_int64 size) {
        if (Fails(f, Of(f).owner->faults.writesLeft)) {
            return SQLITE_IOERR_TRUNCATE;
        }
        return Real(f)->pMethods->xTruncate(Real(f), size);
    }
    static int Sync(sqlite3_file* f, int flags) {
        if (Fails(f, Of(f).owner->faults.syncsLeft)) {
            return SQLITE_IOERR_FSYNC;
        }
        return Real(f)->pMethods->xSync(Real(f), flags);
    }
    static int FileSize(sqlite3_file* f, sqlite3_int64* size) {
        return Real(f)->pMethods->xFileSize(Real(f), size);
    }
    static int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
    static int Unlock(sqlite3_file* f, int level) {
        return Real(f)->pMethods->xUnlock(Real(f), level);
    }
    static int CheckReservedLock(sqlite3_file* f, int* out) {
        return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
    }
    static int FileControl(sqlite3_file* f, int op, void* arg) {
        return Real(f)->pMethods->xFileControl(Real(f), op, arg);
    }
    static int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
    static int DeviceCharacteristics(sqlite3_file* f) {
        return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
    }
    static int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
        return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
    }
    static int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
        return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
    }
    static void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
    static int ShmUnmap(sqlite3_file* f, int deleteFlag) {
        return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
    }
    // No memory-mapped reads: every read goes through Read, where it can fail.
    static int Fetch(sqlite3_file*, sqlite3_int64, int, void** out) {
        *out = nullptr;
        return SQLITE_OK;
    }
    static int Unfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

    static constexpr sqlite3_io_methods kMethods = {
        3,
        &Close,
        &Read,
        &Write,
        &Truncate,
        &Sync,
        &FileSize,
        &Lock,
        &Unlock,
        &CheckReservedLock,
        &FileControl,
        &SectorSize,
        &DeviceCharacteristics,
        &ShmMap,
        &ShmLock,
        &ShmBarrier,
        &ShmUnmap,
        &Fetch,
        &Unfetch,
    };

    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
};

}  // namespace zalvoria::testing
