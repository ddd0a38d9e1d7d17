#pragma once
// The writes that still waited for another program's lock when the store closed, kept in a
// file next to the store ("<store>.waiting") and stored at the next start, so that a quit
// while the file is locked loses none of them.
// Needs: the store file's path; the writes (PendingWrites).
// Gives: save (a temporary file renamed over the old one: the old set or the new one, never
// half of one) and load (nothing for no file; a file that does not read back whole is a
// problem and is not used).
// How: a line "curbside waiting writes 1", a line "cleared 0|1", then per key: its length and
// bytes, then "d" (deleted), "i N", "f BITS" (the float's 32 bits, exact) or "s LENGTH BYTES".

#include <filesystem>
#include <optional>
#include <string>

#include "engine/store_pending_writes.hpp"

namespace engine {

std::filesystem::path waiting_writes_file(const std::filesystem::path& store);

// Answers why the file could not be written, or empty.
std::string save_waiting_writes(const std::filesystem::path& file, const PendingWrites& writes);

// The writes in the file; none when there is no file, or (with `problem` set) when it does
// not read back whole.
std::optional<PendingWrites> load_waiting_writes(const std::filesystem::path& file,
                                                 std::string& problem);

}  // namespace engine
