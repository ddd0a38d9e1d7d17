/*
 * Puts a thin layer between SQLite and its default VFS. install() registers a table of forwarding
 * functions, and open() places a small header in front of the default VFS's own file object, in
 * one block of memory that SQLite provides. Later calls on that file go through methods(), which
 * finds the real file behind the header and passes the call on. Writes, truncates and syncs first
 * look at a single failure code shared by the whole process, so arming it also affects files that
 * are already open. install() has to run before a store is opened under this name.
 */
#pragma once
// A SQLite VFS for tests that hands everything to the default VFS, except that while it is
// armed every write, truncate and sync of a file fails with a chosen result code (disk full,
// I/O error). Registered, not as the default, under FailingVfs::kName; open a store with it
// through SqliteStoreOptions::vfs.

#include <sqlite3.h>

#include <atomic>

namespace store_test {

class FailingVfs {
  public:
    static constexpr const char* kName = "curbside-test-failing";

    // Registers the VFS on first use; later calls do nothing.
    static void install() {
        // The initialiser of a local static runs once, even when several threads arrive together.
        static const bool done = [] {
            sqlite3_vfs* root = sqlite3_vfs_find(nullptr);
            // Static because SQLite keeps the pointer after registration.
            static sqlite3_vfs vfs{};
            // Version 2 is the one that adds xCurrentTimeInt64, set below.
            vfs.iVersion = 2;
            // SQLite allocates this many bytes for each open file: the header plus whatever the
            // default VFS needs for its own. Leaving out either part would let open() write past
            // the block.
            vfs.szOsFile = static_cast<int>(sizeof(File)) + root->szOsFile;
            vfs.mxPathname = root->mxPathname;
            vfs.zName = kName;
            // The functions below are called through plain C pointers and cannot capture anything,
            // so the default VFS travels here and base() takes it out again.
            vfs.pAppData = root;
            vfs.xOpen = open;
            // Every forwarder passes base(v) rather than v, since the default VFS expects its own
            // object. Deleting a file does not consult the failure code, so it goes through even
            // while armed.
            vfs.xDelete = [](sqlite3_vfs* v, const char* n, int sync) {
                return base(v)->xDelete(base(v), n, sync);
            };
            vfs.xAccess = [](sqlite3_vfs* v, const char* n, int flags, int* out) {
                return base(v)->xAccess(base(v), n, flags, out);
            };
            vfs.xFullPathname = [](sqlite3_vfs* v, const char* n, int size, char* out) {
                return base(v)->xFullPathname(base(v), n, size, out);
            };
            vfs.xDlOpen = [](sqlite3_vfs* v, const char* n) {
                return base(v)->xDlOpen(base(v), n);
            };
            vfs.xDlError = [](sqlite3_vfs* v, int n, char* out) {
                base(v)->xDlError(base(v), n, out);
            };
            vfs.xDlSym = [](sqlite3_vfs* v, void* h, const char* n) {
                return base(v)->xDlSym(base(v), h, n);
            };
            vfs.xDlClose = [](sqlite3_vfs* v, void* h) { base(v)->xDlClose(base(v), h); };
            vfs.xRandomness = [](sqlite3_vfs* v, int n, char* out) {
                return base(v)->xRandomness(base(v), n, out);
            };
            vfs.xSleep = [](sqlite3_vfs* v, int us) { return base(v)->xSleep(base(v), us); };
            vfs.xCurrentTime = [](sqlite3_vfs* v, double* t) {
                return base(v)->xCurrentTime(base(v), t);
            };
            vfs.xGetLastError = [](sqlite3_vfs* v, int n, char* out) {
                return base(v)->xGetLastError(base(v), n, out);
            };
            vfs.xCurrentTimeInt64 = [](sqlite3_vfs* v, sqlite3_int64* t) {
                return base(v)->xCurrentTimeInt64(base(v), t);
            };
            // The 0 leaves the default VFS in place, so connections that do not ask for this one
            // by name are unaffected.
            return sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
        }();
        (void)done;
    }

    // SQLITE_OK disarms.
    static void fail_writes_with(int code) { failure() = code; }

  private:
    // `base` has to stay the first member: SQLite holds only a sqlite3_file pointer, which is cast
    // back to File.
    struct File {
        sqlite3_file base;
        sqlite3_file* real;  // the default VFS's file, right after this struct
    };

    // Atomic, so one thread can arm it while another is writing.
    static std::atomic<int>& failure() {
        static std::atomic<int> code{SQLITE_OK};
        return code;
    }
    static sqlite3_vfs* base(sqlite3_vfs* v) { return static_cast<sqlite3_vfs*>(v->pAppData); }
    static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }
    static const sqlite3_io_methods* m(sqlite3_file* f) { return real(f)->pMethods; }

    static int open(sqlite3_vfs* v, sqlite3_filename name, sqlite3_file* f, int flags, int* out) {
        auto* file = reinterpret_cast<File*>(f);
        // file + 1 is the first byte after the header, where szOsFile reserved room for the real
        // file.
        file->real = reinterpret_cast<sqlite3_file*>(file + 1);
        const int rc = base(v)->xOpen(base(v), name, file->real, flags, out);
        // SQLite calls xClose exactly when pMethods is set, so mirror the real file's.
        file->base.pMethods = file->real->pMethods ? &methods() : nullptr;
        return rc;
    }

    static const sqlite3_io_methods& methods() {
        // The entries are positional and must follow the member order of sqlite3_io_methods. The
        // leading 3 is the interface version, which tells SQLite that the shared-memory and fetch
        // entries are present.
        static const sqlite3_io_methods io = {
            3,
            [](sqlite3_file* f) { return m(f)->xClose(real(f)); },
            [](sqlite3_file* f, void* p, int n, sqlite3_int64 at) {
                return m(f)->xRead(real(f), p, n, at);
            },
            [](sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
                // Read once, so the code tested is the code returned even if it changes meanwhile.
                // Armed with SQLITE_FULL, the call answers SQLITE_FULL and no byte reaches the
                // file.
                const int code = failure();
                return code != SQLITE_OK ? code : m(f)->xWrite(real(f), p, n, at);
            },
            [](sqlite3_file* f, sqlite3_int64 size) {
                const int code = failure();
                return code != SQLITE_OK ? code : m(f)->xTruncate(real(f), size);
            },
            [](sqlite3_file* f, int flags) {
                // Any armed code makes a sync answer SQLITE_IOERR_FSYNC, not the chosen code:
                // under SQLITE_FULL, writes report a full disk and syncs an I/O error.
                return failure() != SQLITE_OK ? SQLITE_IOERR_FSYNC : m(f)->xSync(real(f), flags);
            },
            [](sqlite3_file* f, sqlite3_int64* size) { return m(f)->xFileSize(real(f), size); },
            [](sqlite3_file* f, int lock) { return m(f)->xLock(real(f), lock); },
            [](sqlite3_file* f, int lock) { return m(f)->xUnlock(real(f), lock); },
            [](sqlite3_file* f, int* out) { return m(f)->xCheckReservedLock(real(f), out); },
            [](sqlite3_file* f, int op, void* arg) { return m(f)->xFileControl(real(f), op, arg); },
            [](sqlite3_file* f) { return m(f)->xSectorSize(real(f)); },
            [](sqlite3_file* f) { return m(f)->xDeviceCharacteristics(real(f)); },
            [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
                return m(f)->xShmMap(real(f), page, size, extend, out);
            },
            [](sqlite3_file* f, int offset, int n, int flags) {
                return m(f)->xShmLock(real(f), offset, n, flags);
            },
            [](sqlite3_file* f) { m(f)->xShmBarrier(real(f)); },
            [](sqlite3_file* f, int remove) { return m(f)->xShmUnmap(real(f), remove); },
            [](sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
                return m(f)->xFetch(real(f), at, n, out);
            },
            [](sqlite3_file* f, sqlite3_int64 at, void* p) {
                return m(f)->xUnfetch(real(f), at, p);
            },
        };
        return io;
    }
};

}  // namespace store_test
