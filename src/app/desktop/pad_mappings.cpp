/*
 * Adds the mappings of a text file to SDL's, and builds a mapping line from a pad's bare counts.
 * add_pad_mappings goes through the file line by line, passes over blanks, comments and other
 * platforms' lines, and collects refusals as problems without stopping. default_pad_mapping only
 * builds text; its caller must hand the line to SDL.
 */
#include "app/desktop/pad_mappings.hpp"

#include <SDL.h>

#include <fstream>

namespace app {

namespace {

// The platform a line is for ("Linux"), or empty when it names none.
std::string_view platform_of(std::string_view line) {
    const auto at = line.find("platform:");
    if (at == std::string_view::npos) return {};
    std::string_view rest = line.substr(at + 9);
    return rest.substr(0, rest.find(','));
}

}  // namespace

PadMappingsRead add_pad_mappings(const std::filesystem::path& file) {
    PadMappingsRead read;
    std::error_code ec;
    // With an error_code a failed lookup answers false instead of throwing, so it counts as a
    // missing file.
    if (!std::filesystem::exists(file, ec)) return read;
    std::ifstream in(file);
    if (!in) {
        read.problems.push_back(file.string() + ": cannot be read; SDL's own mappings are used");
        return read;
    }
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        // A file with Windows line ends leaves a '\r' that getline keeps; without this a blank
        // line would not look empty.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const std::string_view platform = platform_of(line);
        if (!platform.empty() && platform != SDL_GetPlatform()) continue;  // another system's
        // SDL answers 1 for a new mapping and 0 for one that replaces a known one; both count as
        // added.
        if (SDL_GameControllerAddMapping(line.c_str()) >= 0) {
            ++read.added;
            continue;
        }
        const std::string why = SDL_GetError();
        read.problems.push_back(file.string() + ":" + std::to_string(number) + ": " +
                                (why.empty() ? "not a mapping" : why) + "; the line is skipped");
    }
    return read;
}

std::string default_pad_mapping(std::string_view guid, std::string_view name, int axes, int buttons,
                                int hats) {
    std::string m = std::string(guid) + ",";
    for (char c : name) m += c == ',' ? ' ' : c;  // a comma would end the name
    m += ",";
    static constexpr const char* kButtons[] = {
        "a",    "b",     "x",     "y",         "leftshoulder", "rightshoulder",
        "back", "start", "guide", "leftstick", "rightstick"};
    // Stops at the shorter of the pad's buttons and the names: 4 buttons give a:b0 to y:b3, and
    // with 14 the last three stay unmapped.
    for (int b = 0; b < buttons && b < static_cast<int>(std::size(kButtons)); ++b)
        m += std::string(kButtons[b]) + ":b" + std::to_string(b) + ",";
    static constexpr const char* kAxes[] = {"leftx",  "lefty",  "lefttrigger",
                                            "rightx", "righty", "righttrigger"};
    for (int a = 0; a < axes && a < static_cast<int>(std::size(kAxes)); ++a)
        m += std::string(kAxes[a]) + ":a" + std::to_string(a) + ",";
    // The number after the dot is SDL's bit for the hat's direction: 1 up, 2 right, 4 down, 8
    // left.
    if (hats > 0) m += "dpup:h0.1,dpright:h0.2,dpdown:h0.4,dpleft:h0.8,";
    return m;
}

}  // namespace app
