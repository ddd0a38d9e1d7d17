// Fuzz target: a model file (.glb) as the renderer reads it.
// Every input must end in a model or an error line naming the file; a crash, a sanitizer
// report or a stack overflow is a fault (a view pointing outside the file, decoded as an image;
// a node tree far deeper than the stack). The input is written to a model file in a temporary
// content folder, removed at exit.

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "render/model.hpp"

namespace {

namespace fs = std::filesystem;

class ContentFolder {
  public:
    ContentFolder() {
        std::string pattern = (fs::temp_directory_path() / "glb-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) abort();
        dir_ = pattern;
        fs::create_directories(dir_ / "models");
    }
    ~ContentFolder() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    const fs::path& dir() const { return dir_; }

  private:
    fs::path dir_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ContentFolder content;
    {
        std::ofstream out(content.dir() / "models" / "fuzz.glb",
                          std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const render::ModelLoad load = render::load_model(content.dir(), "models/fuzz.glb");
    if (!load.model && load.error.rfind("models/fuzz.glb: ", 0) != 0) abort();
    return 0;
}
