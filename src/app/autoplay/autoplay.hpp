#pragma once
// `curbside autoplay`: the game played from the menu through the chosen levels by the
// AutoPlayer, headless and as fast as the machine runs or in a window, with a per-level report.

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/autoplay/autoplay_player.hpp"
#include "app/desktop/window_game.hpp"

namespace app {

struct AutoplayError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct AutoplayOptions {
    std::filesystem::path content_dir;  // with the city's roads in roads.json
    int first_level = 1, last_level = 10;
    double frame_seconds = 1.0 / 30;  // game time per frame
    unsigned seed = 1;
    bool sighted = false;  // drive only by the HUD's arrow and distance (no road graph needed)
};

struct AutoplayRun {
    std::vector<LevelReport> levels;
    double game_seconds = 0;  // played in all
    double wall_seconds = 0;
};

// Level numbers autoplay takes; far more than the game has, few enough to plan for.
inline constexpr int kHighestAutoplayLevel = 999;

// "N" or "N-M" with 1 <= N <= M <= kHighestAutoplayLevel; none for anything else.
std::optional<std::pair<int, int>> parse_level_range(const std::string& text);

// Plays on a fresh in-memory store in which the levels up to the first chosen one are
// unlocked. Throws AutoplayError when the content or (unless sighted) its road graph cannot be
// loaded.
AutoplayRun run_autoplay(const AutoplayOptions& options);

// The same driver in a window, drawn live at normal speed: a demo. The window stays up for a
// few seconds after the last result. Throws AutoplayError as run_autoplay does, and when the
// window cannot be made.
// With `replays_dir`, the driver plays through the pad and the pointer and the window records
// each level's replay into that folder (WindowRecording).
AutoplayRun run_autoplay_window(const AutoplayOptions& options, const WindowOptions& window,
                                std::optional<std::filesystem::path> replays_dir = {});

// The table of levels - result, seconds played, time left on the countdown, collisions, seconds
// stuck - and the closing line "N passed, N failed". A chosen level that was never reached (an
// earlier one failed) is not in the table.
void print_report(std::ostream& out, const std::vector<LevelReport>& levels);

// The medal targets of the levels won, from the game's own times of the driver's runs
// (MedalTable::from_driver), as the content file medals.json; written to a file beside `file`
// and renamed over it, so a failed write leaves the old one. False with the reason in `why`.
bool write_medals(const std::filesystem::path& file, const AutoplayRun& run, std::string& why);

// 0 when every chosen level passed, else 1.
int exit_code(const AutoplayOptions& options, const AutoplayRun& run);

}  // namespace app
