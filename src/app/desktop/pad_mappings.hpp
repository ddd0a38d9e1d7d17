#pragma once
// Game controller mappings beyond SDL's own.
// Needs: SDL's game controller subsystem; the file gamecontrollerdb.txt in the config folder,
// in the community database's format (one mapping a line: GUID, name, then fields such as
// "a:b0", "leftx:a0", "dpup:h0.1", and "platform:Linux").
// Gives: the file's mappings for this platform added to SDL's, a line for each one SDL refuses
// (named by the file and its line number; the others are still added); and for a pad SDL has no
// mapping for, a default one from its counts of axes, buttons and hats, laid out as most pads
// are (the face buttons first, then the shoulders, back, start; the left stick on the first two
// axes, the triggers on the third and sixth; the d-pad on the first hat).

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace app {

inline constexpr const char* kPadMappingsFileName = "gamecontrollerdb.txt";

struct PadMappingsRead {
    int added = 0;
    std::vector<std::string> problems;
};

// A missing file adds nothing and is no problem.
PadMappingsRead add_pad_mappings(const std::filesystem::path& file);

// The mapping line for a joystick SDL cannot map: only the buttons, axes and hat it has.
std::string default_pad_mapping(std::string_view guid, std::string_view name, int axes, int buttons,
                                int hats);

}  // namespace app
