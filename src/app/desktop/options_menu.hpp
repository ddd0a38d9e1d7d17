#pragma once
// What the Options screen (F2) does with the player's presses: a list of the desktop's own
// choices, each with its values, one chosen at a time.
// Needs: the choices in force; the window's key and pad events while the screen is open.
// Gives: Up and Down (the d-pad) choose a row, Left, Right and Return (A) step its value round,
// Escape (B) or F2 closes; every key and pad event is the screen's while it is open. The window
// applies the changed choices and keeps them in settings.json.

#include <SDL.h>

#include <array>
#include <string>
#include <vector>

namespace app {

// The choices themselves, as the window applies them.
struct PlayerOptions {
    bool fullscreen = false;
    bool vsync = true;
    int frame_cap = 60;              // frames a second when not paced by vertical sync; 0: none
    bool overhead_at_start = false;  // the camera a run starts with: chase, or from above
    bool camera_motion = true;       // the view sways with knocks (off: reduced motion)
    bool rumble = true;              // the pads shake on collisions
    bool safe_zone_colours = false;  // zones not told apart by red and green
    bool reduced_motion = false;     // no pulsing buttons, no camera sway
    int engine_volume = 100;         // percent of the effects volume the engine plays at
    bool operator==(const PlayerOptions&) const = default;
};

class OptionsMenu {
  public:
    enum Row {
        Window,
        VerticalSync,
        FrameCap,
        CameraAtStart,
        CameraMotion,
        Rumble,
        ZoneColours,
        ReducedMotion,
        EngineVolume
    };
    static constexpr int kRows = EngineVolume + 1;
    static constexpr std::array<int, 5> kEngineVolumes = {0, 25, 50, 75, 100};  // percent
    // The frame caps offered, 0 last: none.
    static constexpr std::array<int, 5> kFrameCaps = {30, 60, 120, 144, 0};

    explicit OptionsMenu(PlayerOptions options) : options_(options) {}

    bool is_open() const { return open_; }
    void open() { open_ = true; }
    void close() { open_ = false; }
    bool handle(const SDL_Event& event);

    const PlayerOptions& options() const { return options_; }
    void set_options(const PlayerOptions& options) { options_ = options; }
    bool take_changed() {
        const bool c = changed_;
        changed_ = false;
        return c;
    }

    int row() const { return row_; }
    void select(int row);
    // The next (or previous) value of the chosen row.
    void step(int by);

    static std::string label(int row);
    // The row's values and which one is in force.
    std::vector<std::string> values(int row) const;
    int value(int row) const;

  private:
    PlayerOptions options_;
    bool open_ = false, changed_ = false;
    int row_ = 0;
};

}  // namespace app
