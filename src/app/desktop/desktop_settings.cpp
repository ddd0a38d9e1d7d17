/*
 * Reads the settings file into checked values and writes it back. Loading starts from the defaults
 * and overwrites only the fields that pass their check, so one bad field costs that field and a
 * problem line, while an unreadable file or one that is not a JSON object leaves all the defaults.
 * The text passes from read_settings_text() through the JSON parser to FieldReader, and the
 * controls go to ControlBindings. Saving builds the same field names and replaces the old file by
 * a rename.
 */
#include "app/desktop/desktop_settings.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/device.hpp"

namespace app {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Reads the fields of one JSON object, each checked, collecting the problems.
class FieldReader {
  public:
    // Keeps references to the object and the problem list, so both must outlive the reader.
    FieldReader(const json& object, std::string where, std::vector<std::string>& problems)
        : object_(object), where_(std::move(where)), problems_(problems) {}

    void whole(const char* name, int low, int high, int& out) {
        if (auto v = whole(name, low, high)) out = *v;
    }
    // A null means "no choice" and is accepted without a problem line; save_settings() writes null
    // for an empty optional. A missing field also leaves `out` as it was.
    void whole(const char* name, int low, int high, std::optional<int>& out) {
        if (const json* field = find(name); field && field->is_null()) return;
        if (auto v = whole(name, low, high)) out = v;
    }
    void truth(const char* name, bool& out) {
        const json* field = find(name);
        if (!field) return;
        if (field->is_boolean())
            out = field->get<bool>();
        else
            problem(name, "is " + field->dump() + ", not true or false");
    }

  private:
    // Null when the field is missing, which callers treat as "keep the default", not as a problem.
    const json* find(const char* name) {
        auto it = object_.find(name);
        return it == object_.end() ? nullptr : &*it;
    }
    std::optional<int> whole(const char* name, int low, int high) {
        const json* field = find(name);
        if (!field) return std::nullopt;
        // A number written with a fraction, such as 1280.0, is not an integer to the JSON library
        // and is refused.
        if (field->is_number_integer()) {
            const auto value = field->get<long long>();
            // The range is checked before narrowing to int. Cut down first, 4294967297 would
            // become 1 and pass as a width.
            if (value >= low && value <= high) return static_cast<int>(value);
        }
        // The value is cut to 40 characters so that a long string or a nested object cannot flood
        // the line.
        problem(name, "is " + field->dump().substr(0, 40) + ", not a whole number from " +
                          std::to_string(low) + " to " + std::to_string(high));
        return std::nullopt;
    }
    // Gives lines such as "settings.json: frame_cap is 2000, not a whole number from 0 to 1000;
    // the default is used". The ending holds because the callers leave `out` untouched after a
    // problem.
    void problem(const char* name, const std::string& what) {
        problems_.push_back(where_ + name + " " + what + "; the default is used");
    }

    const json& object_;
    std::string where_;
    std::vector<std::string>& problems_;
};

// The file's text, or nothing with the problem's line. It is opened without waiting and looked
// at before a byte is read: a FIFO or a device in its place would hold the start for ever, and
// a file far larger than any settings could be would be read whole into memory.
std::optional<std::string> read_settings_text(const fs::path& file, std::string& problem) {
    const std::string name = file.string();
    // With O_NONBLOCK, opening a FIFO that has no writer returns at once. O_NOCTTY keeps a
    // terminal opened here from becoming the program's controlling one.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        problem =
            name + ": cannot be read (" + std::strerror(errno) + "); the default settings are used";
        return std::nullopt;
    }
    // Closes the descriptor on every return below. The messages copy errno's text before this
    // runs, so close() cannot change the reason given.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    // Asks about the open descriptor, not the path, so the file checked is the file read even if
    // the path is replaced in between.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        problem = name + ": not a plain file; the default settings are used";
        return std::nullopt;
    }
    if (info.st_size > static_cast<off_t>(kLargestSettingsFile)) {
        problem = name + ": " + std::to_string(info.st_size) +
                  " bytes, more than a settings file " + "can be (" +
                  std::to_string(kLargestSettingsFile) + "); the default settings are used";
        return std::nullopt;
    }
    std::string text;
    char buffer[1 << 14];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        // A read interrupted by a signal is tried again; this must come before the general failure
        // test, which would give up.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            problem = name + ": cannot be read (" + std::strerror(errno) +
                      "); the default settings are used";
            return std::nullopt;
        }
        text.append(buffer, static_cast<size_t>(n));
        // Checked after each block, so the text never passes the limit by more than one buffer of
        // 16384 bytes.
        if (text.size() > kLargestSettingsFile) {  // grew while being read
            problem = name + ": more than a settings file can be (" +
                      std::to_string(kLargestSettingsFile) + "); the default settings are used";
            return std::nullopt;
        }
    }
    return text;
}

}  // namespace

LoadedSettings load_settings(const fs::path& file) {
    LoadedSettings loaded;
    std::error_code ec;
    // symlink_status() does not follow a link. A missing file quietly gives the defaults, while a
    // link to nothing counts as present and gets a problem line when the open fails.
    if (!fs::exists(fs::symlink_status(file, ec))) return loaded;
    const std::string name = file.string();
    std::string problem;
    std::optional<std::string> text = read_settings_text(file, problem);
    if (!text) {
        loaded.problems.push_back(problem);
        return loaded;
    }
    // An empty file counts as having no settings and is not reported.
    if (text->empty()) return loaded;
    // The last argument turns exceptions off: bad JSON comes back as a discarded value, tested
    // next.
    const json root = json::parse(*text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        loaded.problems.push_back(name + ": not a JSON object; the default settings are used");
        return loaded;
    }
    DesktopSettings& s = loaded.settings;
    // A bad window object is reported by itself, and the fields outside it are still read.
    if (auto window = root.find("window"); window != root.end()) {
        if (window->is_object()) {
            FieldReader fields(*window, name + ": window.", loaded.problems);
            fields.whole("width", 1, kLargestWindowSide, s.width);
            fields.whole("height", 1, kLargestWindowSide, s.height);
            // A window may sit partly off the left or top of the screen, not far.
            fields.whole("x", -kLargestWindowSide, kLargestWindowSide, s.x);
            fields.whole("y", -kLargestWindowSide, kLargestWindowSide, s.y);
            fields.truth("fullscreen", s.fullscreen);
        } else {
            loaded.problems.push_back(name + ": window is not an object; the default is used");
        }
    }
    FieldReader fields(root, name + ": ", loaded.problems);
    fields.truth("vsync", s.vsync);
    fields.whole("quality", 0, engine::kHighestQualityLevel, s.quality_level);
    fields.whole("antialiasing", 0, 8, s.antialiasing);
    fields.truth("rumble", s.rumble);
    fields.whole("frame_cap", 0, 1000, s.frame_cap);
    fields.truth("camera_overhead_at_start", s.camera_overhead_at_start);
    fields.truth("camera_motion", s.camera_motion);
    if (auto controls = root.find("controls"); controls != root.end())
        s.controls = ControlBindings::from_json(*controls, name + ": controls.", loaded.problems);
    // Must follow the reads above: a good x beside a y that is missing, null or out of range
    // leaves both empty.
    if (s.x.has_value() != s.y.has_value()) s.x = s.y = std::nullopt;  // half a position: none
    return loaded;
}

// Returns an empty string on success, else the reason. On failure the previous settings file is
// left in place.
std::string save_settings(const fs::path& file, const DesktopSettings& s) {
    json window = {{"width", s.width}, {"height", s.height}, {"fullscreen", s.fullscreen}};
    window["x"] = s.x ? json(*s.x) : json(nullptr);
    window["y"] = s.y ? json(*s.y) : json(nullptr);
    json root = {{"window", window}, {"vsync", s.vsync}};
    root["quality"] = s.quality_level ? json(*s.quality_level) : json(nullptr);
    root["antialiasing"] = s.antialiasing ? json(*s.antialiasing) : json(nullptr);
    root["rumble"] = s.rumble;
    root["frame_cap"] = s.frame_cap;
    root["camera_overhead_at_start"] = s.camera_overhead_at_start;
    root["camera_motion"] = s.camera_motion;
    root["controls"] = s.controls.to_json();

    fs::path partial = file;
    // += adds to the name itself, giving "settings.json.partial" in the same directory, so the
    // rename stays within one file system.
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << root.dump(2) << "\n";
        // Buffered bytes may only reach the disk here, so a full disk can first show at the close;
        // the stream is therefore tested after it.
        out.close();
        if (!out) {
            // Copied first, as the remove below may change errno.
            const std::string why = std::strerror(errno);
            std::error_code ec;
            fs::remove(partial, ec);
            return "cannot write " + partial.string() + " (" + why + ")";
        }
    }
    std::error_code ec;
    // On POSIX this replaces an existing file in one step, so a reader finds the old settings or
    // the new ones, never half of them.
    fs::rename(partial, file, ec);
    if (!ec) return {};
    // Taken now because the remove reuses ec and would overwrite the rename's error.
    const std::string why = ec.message();
    fs::remove(partial, ec);
    return "cannot replace " + file.string() + " (" + why + ")";
}

}  // namespace app
