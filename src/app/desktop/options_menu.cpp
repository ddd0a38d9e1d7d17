/*
 * Keeps a cursor over the rows and turns key and pad presses into changes of one PlayerOptions
 * record. The positions in the list a row offers are the common language: one method lists the
 * texts, another finds the position in force, and stepping writes the field for the new position.
 * These three switches must therefore agree on the order of values in every row. A step also
 * raises a flag that stays up until the owner takes it, so several steps between two takes count
 * as one change.
 */
#include "app/desktop/options_menu.hpp"

#include <algorithm>

namespace app {

// Clamps where the Up and Down keys wrap: with nine rows, 12 becomes 8 and -1 becomes 0, so row_
// is a valid row whatever the caller passes.
void OptionsMenu::select(int row) {
    row_ = std::clamp(row, 0, kRows - 1);
}

std::string OptionsMenu::label(int row) {
    switch (row) {
        case Window:
            return "Window";
        case VerticalSync:
            return "Vertical sync";
        case FrameCap:
            return "Frames a second";
        case CameraAtStart:
            return "Camera at start";
        case CameraMotion:
            return "Camera motion";
        case Rumble:
            return "Pad rumble";
        case ZoneColours:
            return "Zone colours";
        case ReducedMotion:
            return "Reduced motion";
        case EngineVolume:
            return "Engine volume";
        default:
            return {};
    }
}

// The order here fixes the meaning of the indices in value() and step(). The list is never empty,
// which step() relies on when it takes a remainder by its size.
std::vector<std::string> OptionsMenu::values(int row) const {
    switch (row) {
        case Window:
            return {"Windowed", "Full screen"};
        case FrameCap: {
            std::vector<std::string> v;
            // A cap of 0 means no limit, so it is shown as a word and not as a number.
            for (int cap : kFrameCaps) v.push_back(cap ? std::to_string(cap) : "None");
            return v;
        }
        case CameraAtStart:
            return {"Chase", "Overhead"};
        case ZoneColours:
            return {"Standard", "Red-green safe"};
        case EngineVolume: {
            std::vector<std::string> v;
            for (int p : kEngineVolumes) v.push_back(std::to_string(p) + "%");
            return v;
        }
        // The plain switches share this pair. On comes first, so for them index 0 stands for true,
        // the reverse of the two-valued rows above, where index 1 does.
        default:
            return {"On", "Off"};
    }
}

int OptionsMenu::value(int row) const {
    switch (row) {
        case Window:
            return options_.fullscreen ? 1 : 0;
        case VerticalSync:
            return options_.vsync ? 0 : 1;
        case FrameCap: {
            auto it = std::find(kFrameCaps.begin(), kFrameCaps.end(), options_.frame_cap);
            // A cap the file names that the list does not offer shows as the nearest above.
            if (it == kFrameCaps.end())
                it = std::find_if(kFrameCaps.begin(), kFrameCaps.end(),
                                  [&](int c) { return c == 0 || c >= options_.frame_cap; });
            return static_cast<int>(it - kFrameCaps.begin());
        }
        case CameraAtStart:
            return options_.overhead_at_start ? 1 : 0;
        case CameraMotion:
            return options_.camera_motion ? 0 : 1;
        case Rumble:
            return options_.rumble ? 0 : 1;
        case ZoneColours:
            return options_.safe_zone_colours ? 1 : 0;
        case ReducedMotion:
            return options_.reduced_motion ? 0 : 1;
        case EngineVolume: {  // a volume the list lacks shows as the nearest above
            auto it = std::find_if(kEngineVolumes.begin(), kEngineVolumes.end(),
                                   [&](int p) { return p >= options_.engine_volume; });
            // Above the highest step there is nothing to find, so the last index stands in: 60
            // shows as 75%, while 130 shows as 100%.
            return it == kEngineVolumes.end() ? static_cast<int>(kEngineVolumes.size()) - 1
                                              : static_cast<int>(it - kEngineVolumes.begin());
        }
        default:
            return 0;
    }
}

// Moves from the value shown, not the one stored, so a cap of 100, shown as 120, goes to 144 on a
// step of 1 and becomes 120 on a step of 0. The flag is raised even when the value ends up the
// same.
void OptionsMenu::step(int by) {
    const int n = static_cast<int>(values(row_).size());
    // The remainder of a negative number is negative in C++, hence the second round: from index 0
    // of 5, a step of -1 gives -1, then 4, the last value.
    const int v = ((value(row_) + by) % n + n) % n;
    switch (row_) {
        case Window:
            options_.fullscreen = v == 1;
            break;
        case VerticalSync:
            options_.vsync = v == 0;
            break;
        case FrameCap:
            options_.frame_cap = kFrameCaps[v];
            break;
        case CameraAtStart:
            options_.overhead_at_start = v == 1;
            break;
        case CameraMotion:
            options_.camera_motion = v == 0;
            break;
        case Rumble:
            options_.rumble = v == 0;
            break;
        case ZoneColours:
            options_.safe_zone_colours = v == 1;
            break;
        case ReducedMotion:
            options_.reduced_motion = v == 0;
            break;
        case EngineVolume:
            options_.engine_volume = kEngineVolumes[v];
            break;
        default:
            return;
    }
    changed_ = true;
}

// True means the event is used up here. While closed it takes nothing, so the press that opens the
// screen has to be handled by the caller through open().
bool OptionsMenu::handle(const SDL_Event& e) {
    if (!open_) return false;
    switch (e.type) {
        case SDL_KEYDOWN:
            // Repeats are swallowed without acting, so a held key moves one row or value only, and
            // a held F2 does not act again.
            if (e.key.repeat) return true;
            switch (e.key.keysym.scancode) {
                case SDL_SCANCODE_ESCAPE:
                case SDL_SCANCODE_F2:
                    close();
                    break;
                case SDL_SCANCODE_UP:
                    // Adding kRows - 1 steps back without going negative: row 0 gives 8, the last
                    // row.
                    row_ = (row_ + kRows - 1) % kRows;
                    break;
                case SDL_SCANCODE_DOWN:
                case SDL_SCANCODE_TAB:
                    row_ = (row_ + 1) % kRows;
                    break;
                case SDL_SCANCODE_LEFT:
                    step(-1);
                    break;
                case SDL_SCANCODE_RIGHT:
                case SDL_SCANCODE_RETURN:
                case SDL_SCANCODE_KP_ENTER:
                case SDL_SCANCODE_SPACE:
                    step(1);
                    break;
                default:
                    break;
            }
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
            switch (e.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_B:
                    close();
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_UP:
                    row_ = (row_ + kRows - 1) % kRows;
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
                    row_ = (row_ + 1) % kRows;
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
                    step(-1);
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
                case SDL_CONTROLLER_BUTTON_A:
                    step(1);
                    break;
                default:
                    break;
            }
            return true;
        // Releases and stick movement do nothing here but are still claimed, so a caller that
        // honours the result does not act on them behind the screen.
        case SDL_KEYUP:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION:
            return true;
        default:
            return false;
    }
}

}  // namespace app
