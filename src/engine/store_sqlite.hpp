#pragma once
// The SQLite backend of the store: one file in the user's data folder, with SQLite's "-wal"
// and "-shm" files next to it while it is open.
//
// What it promises:
// - Every write is its own transaction (or part of Store::transaction) and survives a crash
//   or kill of the game as soon as the call returns; a power loss may lose the last writes but
//   leaves a readable file (WAL journal, synchronous=NORMAL).
// - A float comes back with the exact 32-bit value it was written with, NaN payloads included.
// - A write that fails (disk full, I/O error) writes one log line and leaves the stored state
//   as it was before that write; inside a transaction, the whole transaction is dropped.
// - At open, the file is checked: SQLite must read it, `PRAGMA integrity_check` must pass,
//   and it must be a store file (our application id and table layout, or no tables at all)
//   with nothing in it the game did not make (a trigger, a view, an index, another table).
//   A file that fails is moved aside to "<file>.corrupt-N" (the first N with no file of that
//   name, nor its -wal or -shm) together with its -wal, -shm and -journal files. A "-wal"
//   left without its database (missing or zero-length) is moved aside the same way, since
//   SQLite would otherwise replay it into a new, empty database. A zero-length file on its
//   own is a new, empty store. A rollback journal left by a crash is played back first, as
//   SQLite's own recovery, before the checks.
// - A write refused by another program's lock (after a few milliseconds) is not lost: it waits
//   in memory, where reads find it, and is retried on later calls and when the store closes;
//   still refused then, it is kept in "<file>.waiting" and stored at the next open.
// - Something other than a file in the place of a "-wal", "-shm" or "-journal" (a directory,
//   a link) is set aside to "<companion>.stray-N", and the store is used as it is.
// - A file whose size does not fit the page size and page count in its header (cut short,
//   shorter than a header) is damaged, and moved aside as above.
// - A file in use by another program past the busy timeout, a read-only file, or a file
//   written by a newer version of the store is left untouched: this run keeps its values in
//   memory (starting from the file's values when it could read them).
//
// What it cannot see: a byte flipped inside a stored value (SQLite keeps no checksums of
// its own), and a "-wal" file that belongs, complete and valid, to another store file with the
// same page size (its frames are indistinguishable from this file's own). A "-wal" whose
// frames don't fit is discarded by SQLite itself or caught by the integrity check.

#include <chrono>
#include <string>

#include "engine/store.hpp"

namespace engine {

struct SqliteStoreOptions {
    // The SQLite VFS to open the file with, by its registered name; empty for the default.
    // Tests pass a VFS that fails writes on demand.
    std::string vfs;
    // How long opening the file, and the last write of waiting writes at closing, wait for
    // another program's lock before they give up.
    std::chrono::milliseconds busy_timeout{1000};
    // How long a read or write during the run waits for that lock before the write waits in
    // memory instead (a frame is 16 ms), and how often the waiting writes are tried again.
    std::chrono::milliseconds lock_wait{4};
    std::chrono::milliseconds retry_every{200};
};

std::unique_ptr<Store> open_sqlite_store(const std::filesystem::path& file, StoreLog log,
                                         const SqliteStoreOptions& options);

}  // namespace engine
