#pragma once
// A PNG under the content folder decoded to RGBA rows (top first), with stb_image.
// Gives: the picture, or one error line naming the file and what is wrong (missing, not a
// PNG, truncated, a side of 0 or over 4096 pixels); never a crash on a bad file.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace render {

struct ImageFile {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    std::string error;  // "textures/x.png: ..." when the picture is empty
};

// `file` is relative to `content_dir`, as a Texture asset names it.
ImageFile load_image(const std::filesystem::path& content_dir, const std::string& file);

}  // namespace render
