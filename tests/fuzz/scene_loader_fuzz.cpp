// Fuzz target: the text of a scene file and of prefab files it may include, read into checked
// definitions.
// Every input must end in a definition or a LoadError; any other exception, a sanitizer
// report or a stack overflow is a fault. The assets come from a copy of the shipped assets
// table and prefabs in a temporary folder, so that inputs naming them reach the prefab reader.
// An input may carry prefab files of its own after the scene, each after a line
// "=== prefabs/NAME.json": so chains of prefabs across files (each including the next, or
// including one twice) are fuzzed, not only the shipped ones. They are removed after the input.

#include <stdlib.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets.hpp"
#include "engine/scene_def.hpp"
#include "engine/scene_loader.hpp"

namespace {

namespace fs = std::filesystem;

// The run's content folder, removed at exit.
class ContentCopy {
  public:
    ContentCopy() {
        std::string pattern = (fs::temp_directory_path() / "scene-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) abort();
        dir_ = pattern;
        const fs::path shipped = CURBSIDE_CONTENT_DIR;
        std::error_code ec;
        fs::copy(shipped / "assets.json", dir_ / "assets.json", ec);
        fs::copy(shipped / "prefabs", dir_ / "prefabs", fs::copy_options::recursive, ec);
        fs::create_directories(dir_ / "prefabs" / "fuzz", ec);
    }
    ~ContentCopy() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    const fs::path& dir() const { return dir_; }

  private:
    fs::path dir_;
};

constexpr std::string_view kMarker = "\n=== prefabs/fuzz/";

// A name the input may give its own prefab file: letters, digits, '_', '-', '.', no "..".
bool plain_name(std::string_view name) {
    if (name.empty() || name.size() > 64 || name.find("..") != std::string_view::npos) return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.'))
            return false;
    return true;
}

// Writes the input's prefab files; answers the scene's text and the files written.
std::string_view split_input(std::string_view text, const fs::path& dir,
                             std::vector<fs::path>& written) {
    size_t at = text.find(kMarker);
    const std::string_view scene = text.substr(0, at);
    while (at != std::string_view::npos) {
        const size_t name_at = at + kMarker.size();
        const size_t line_end = text.find('\n', name_at);
        const std::string_view name = text.substr(
            name_at, line_end == std::string_view::npos ? text.npos : line_end - name_at);
        at = line_end == std::string_view::npos ? line_end : text.find(kMarker, line_end);
        if (!plain_name(name) || line_end == std::string_view::npos) continue;
        const std::string_view body =
            text.substr(line_end + 1, at == std::string_view::npos ? text.npos : at - line_end - 1);
        const fs::path file = dir / "prefabs" / "fuzz" / std::string(name);
        std::ofstream(file, std::ios::binary)
            .write(body.data(), static_cast<std::streamsize>(body.size()));
        written.push_back(file);
    }
    return scene;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const ContentCopy content;
    std::vector<fs::path> written;
    const std::string_view scene =
        split_input({reinterpret_cast<const char*>(data), size}, content.dir(), written);
    {
        engine::Assets assets(content.dir());  // one per input: it caches the prefabs it read
        try {
            engine::parse_scene_text(scene, "fuzz.json", assets);
        } catch (const engine::LoadError&) {
        }
    }
    std::error_code ec;
    for (const fs::path& file : written) fs::remove(file, ec);
    return 0;
}
