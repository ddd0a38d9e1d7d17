// Fuzz target: the text of a scene file, read into checked definitions.
// Every input must end in a definition or a LoadError; any other exception, a sanitizer
// report or a stack overflow is a fault. The assets come from a copy of the shipped assets
// table and prefabs in a temporary folder, so that inputs naming them reach the prefab reader.

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string_view>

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
    }
    ~ContentCopy() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    const fs::path& dir() const { return dir_; }

  private:
    fs::path dir_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const ContentCopy content;
    engine::Assets assets(content.dir());  // one per input: it caches the prefabs it read
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        engine::parse_scene_text(text, "fuzz.json", assets);
    } catch (const engine::LoadError&) {
    }
    return 0;
}
