/*
 * Turns the set of pending writes into text and back. Saving builds the whole text in memory,
 * writes it to a second file beside the target and renames that over the target only once it is
 * synced. Loading reads the text back into a fresh set and hands it over only if every entry
 * parses. Both sides depend on the same length-prefixed layout, so a change to one needs the same
 * change in the other.
 */
#include "engine/store_waiting_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstring>
#include <sstream>
#include <system_error>

#include "engine/file_text.hpp"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Load compares the whole first line with this, so changing it makes files saved earlier
// unreadable.
constexpr const char* kHeader = "curbside waiting writes 1";

// The length in front lets keys and strings hold spaces or newlines: key "a b" with the integer 7
// becomes "3 a b i 7".
void put_bytes(std::ostream& out, const std::string& bytes) {
    out << bytes.size() << ' ' << bytes;
}

bool get_bytes(std::istream& in, std::string& bytes) {
    // Exactly one space is consumed after the length, so bytes that begin with a space keep it.
    // The 64 MiB limit is tested before the resize, so a damaged length cannot demand a huge
    // buffer.
    size_t n = 0;
    if (!(in >> n) || in.get() != ' ' || n > (64u << 20)) return false;
    bytes.resize(n);
    return static_cast<bool>(in.read(bytes.data(), static_cast<std::streamsize>(n)));
}

}  // namespace

fs::path waiting_writes_file(const fs::path& store) {
    fs::path file = store;
    file += ".waiting";
    return file;
}

std::string save_waiting_writes(const fs::path& file, const PendingWrites& writes) {
    std::ostringstream out;
    out << kHeader << "\ncleared " << (writes.cleared() ? 1 : 0) << "\n";
    for (const auto& [key, value] : writes.values()) {
        put_bytes(out, key);
        if (!value)
            out << " d";
        else if (value->type == StoredType::Int)
            out << " i " << value->i;
        else if (value->type == StoredType::Float)
            out << " f " << std::bit_cast<uint32_t>(value->f);
        else
            put_bytes(out << " s ", value->s);
        // Keeps a number apart from the next key's length, since 7 followed by 2 would otherwise
        // read as 72.
        out << "\n";
    }
    const std::string text = out.str();
    fs::path partial = file;
    partial += ".partial";
    const int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return "cannot write " + partial.string() + " (" + std::strerror(errno) + ")";
    // A short write counts as a failure. The sync comes before the rename, so the final name is
    // not given to data that still has to reach the disk.
    const bool written =
        ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
        ::fsync(fd) == 0;
    // Copied at once, because close and remove may overwrite errno.
    const int error = errno;
    ::close(fd);
    std::error_code ec;
    if (!written) {
        fs::remove(partial, ec);
        return "cannot write " + partial.string() + " (" + std::strerror(error) + ")";
    }
    fs::rename(partial, file, ec);
    if (ec) {
        const std::string why = ec.message();
        fs::remove(partial, ec);
        return "cannot replace " + file.string() + " (" + why + ")";
    }
    return {};
}

std::optional<PendingWrites> load_waiting_writes(const fs::path& file, std::string& problem) {
    problem.clear();
    std::error_code ec;
    // Looks at the link itself, so a dangling link is reported as unreadable and not taken for a
    // missing file.
    if (!fs::exists(fs::symlink_status(file, ec))) return std::nullopt;
    std::string why;
    std::optional<std::string> text = try_read_file(file, why);
    if (!text) {
        problem = "cannot be read (" + why + ")";
        return std::nullopt;
    }
    std::istringstream in(*text);
    std::string header, word;
    int cleared = 0;
    if (!std::getline(in, header) || header != kHeader || !(in >> word >> cleared) ||
        word != "cleared" || (cleared != 0 && cleared != 1)) {
        problem = "is not a file of waiting writes";
        return std::nullopt;
    }
    PendingWrites writes;
    if (cleared) writes.clear_all();
    for (;;) {
        in >> std::ws;
        if (in.peek() == std::char_traits<char>::eof()) break;
        std::string key, kind;
        if (!get_bytes(in, key) || !(in >> kind)) {
            problem = "is cut short or damaged";
            return std::nullopt;
        }
        if (kind == "d") {
            writes.put(key, std::nullopt);
        } else if (int32_t i = 0; kind == "i" && in >> i) {
            writes.put(key, StoredValue::of_int(i));
        } else if (uint32_t bits = 0; kind == "f" && in >> bits) {
            writes.put(key, StoredValue::of_float(std::bit_cast<float>(bits)));
        } else if (std::string s; kind == "s" && in.get() == ' ' && get_bytes(in, s)) {
            writes.put(key, StoredValue::of_string(std::move(s)));
        } else {
            // An unknown kind ends here, as does a number that does not fit its 32 bits, such as
            // "i 3000000000"; the entries read so far are dropped.
            problem = "is cut short or damaged";
            return std::nullopt;
        }
    }
    return writes;
}

}  // namespace engine
