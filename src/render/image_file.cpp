// stb_image built privately into this file (static functions, PNG only), so that it cannot
// clash with the copy inside the glTF library.

#include "render/image_file.hpp"

#include "engine/file_text.hpp"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace render {

namespace {
// At this limit the decoded picture takes 4096 x 4096 x 4 bytes, 64 MiB.
constexpr int kLargestSide = 4096;  // pixels
}

ImageFile load_image(const std::filesystem::path& content_dir, const std::string& file) {
    ImageFile out;
    std::string why;
    std::optional<std::string> read = engine::try_read_file(content_dir / file, why);
    if (!read) {
        out.error = file + ": cannot be read";
        return out;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(read->data());
    const size_t size = read->size();
    int w = 0, h = 0, channels = 0;
    // stb_image takes the length as an int, so a larger file is refused before the cast could
    // change its size. Only the header is parsed here.
    if (size == 0 || size > static_cast<size_t>(INT32_MAX) ||
        !stbi_info_from_memory(bytes, static_cast<int>(size), &w, &h, &channels)) {
        out.error = file + ": not a PNG image";
        return out;
    }
    // The sides are checked before the pixels are decoded, so a small file that claims a huge
    // picture does not cause a huge allocation.
    if (w < 1 || h < 1 || w > kLargestSide || h > kLargestSide) {
        out.error = file + ": " + std::to_string(w) + " x " + std::to_string(h) +
                    " pixels; a texture is 1 to " + std::to_string(kLargestSide) + " a side";
        return out;
    }
    // Asking for 4 channels makes stb_image expand grey or RGB files to RGBA. A file cut off after
    // its header passes the check above and fails here.
    unsigned char* pixels =
        stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &channels, 4);
    if (!pixels) {
        out.error = file + ": " + stbi_failure_reason();
        return out;
    }
    out.width = w;
    out.height = h;
    // The pixels are copied into the vector so that stb_image's own buffer can be released at
    // once.
    out.rgba.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(pixels);
    return out;
}

}  // namespace render
