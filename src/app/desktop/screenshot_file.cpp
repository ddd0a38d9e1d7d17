/*
 * Picks the folder and a free, time-stamped name for a picture; it creates neither the folder nor
 * the file.
 */
#include "app/desktop/screenshot_file.hpp"

#include <cstdlib>
#include <string>

namespace app {

namespace fs = std::filesystem;

std::optional<fs::path> pictures_folder(const std::optional<fs::path>& data_dir) {
    const char* pictures = std::getenv("XDG_PICTURES_DIR");
    // An empty or relative value falls through to the data folder, which may itself be none.
    if (pictures && fs::path(pictures).is_absolute()) return fs::path(pictures);
    return data_dir;
}

fs::path new_picture_file(const fs::path& folder, std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = std::string("curbside-") + stamp;
    fs::path file = folder / (base + ".png");
    std::error_code ec;
    // With the plain name and "-2" both taken, the loop ends at "-3".
    for (int n = 2; fs::exists(file, ec); ++n)
        file = folder / (base + "-" + std::to_string(n) + ".png");
    return file;
}

}  // namespace app
