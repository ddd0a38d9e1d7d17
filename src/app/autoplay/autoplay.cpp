/*
 * Turns a chosen range of levels into a played run and its results. Both run functions build the
 * same driver and a fresh store, then let the driver act once after each frame: the headless one
 * steps the runtime in its own loop, the windowed one hooks into the window's frame callback.
 * Either way the driver's reports are copied into an AutoplayRun, which the report table, the
 * medal file and the exit code are then worked out from.
 */
#include "app/autoplay/autoplay.hpp"

#include <charconv>
#include <string_view>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <ostream>

#include "core/game_scenes.hpp"
#include "core/medals.hpp"
#include "engine/runtime.hpp"
#include "engine/scene_def.hpp"
#include "engine/store.hpp"

namespace app {

std::optional<std::pair<int, int>> parse_level_range(const std::string& text) {
    // Whole decimal numbers only: no sign, no spaces, nothing after; out of range is refused
    // rather than wrapped.
    auto number = [](std::string_view digits) -> std::optional<int> {
        int value = 0;
        // from_chars would take a leading minus, so the first character is checked here. It
        // reports overflow as an error, and text such as "12x" leaves `end` short of the end.
        if (digits.empty() || digits.front() < '0' || digits.front() > '9') return std::nullopt;
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
        return value;
    };
    const std::string_view all = text;
    const size_t dash = all.find('-');
    // With no dash, substr(0, npos) is the whole text and "5" gives {5, 5}. "3-" fails on its
    // empty second half, and "1-2-3" because the second number stops at the next dash.
    auto a = number(all.substr(0, dash));
    auto b = dash == std::string_view::npos ? a : number(all.substr(dash + 1));
    if (!a || !b || *a < 1 || *b < *a || *b > kHighestAutoplayLevel) return std::nullopt;
    return std::pair{*a, *b};
}

namespace {

AutoPlayer make_player(const AutoplayOptions& options) {
    std::vector<int> levels;
    for (int l = options.first_level; l <= options.last_level; ++l) levels.push_back(l);
    // Returns before the road graph is read, so a sighted run works without roads.json.
    if (options.sighted) return AutoPlayer::sighted(std::move(levels));
    curbside::RoadGraph roads;
    try {
        roads = curbside::RoadGraph::load(options.content_dir / "roads.json");
    } catch (const curbside::RoadGraphError& e) {
        throw AutoplayError(e.what());
    }
    return AutoPlayer(std::move(roads), levels);
}

// A fresh game with the levels before the first chosen one already won.
std::shared_ptr<engine::Store> fresh_store(const AutoplayOptions& options) {
    std::shared_ptr<engine::Store> store(engine::make_memory_store());
    if (options.first_level > 1) store->set_int("unlockLevel", options.first_level);
    return store;
}

}  // namespace

AutoplayRun run_autoplay(const AutoplayOptions& options) {
    AutoPlayer player = make_player(options);
    // Both ends count: levels 3 to 7 make 5.
    const size_t level_count = static_cast<size_t>(options.last_level - options.first_level + 1);
    engine::RunConfig config;
    config.content_dir = options.content_dir;
    config.store = fresh_store(options);
    config.seed = options.seed;
    engine::Runtime rt(config);
    try {
        rt.launch(curbside::GameScenes::kMenuName);
    } catch (const engine::LoadError& e) {
        // Rethrown as AutoplayError, so a caller has one type to catch for roads and game content
        // alike.
        throw AutoplayError(e.what());
    }

    using clock = std::chrono::steady_clock;
    auto start = clock::now();
    AutoplayRun run;
    // Room for every level to run out of patience, and for the menus between them.
    const double limit = (player.give_up_after + 60) * static_cast<double>(level_count);
    double played = 0;
    // If the time limit ends the loop first, the reports fall short of the chosen levels, and
    // exit_code turns that into 1.
    while (!player.done() && played < limit) {
        rt.run_frame(options.frame_seconds);
        played += options.frame_seconds;
        // The player acts on the state the frame left, so its inputs take effect in the next one.
        player.step(rt);
    }
    run.levels = player.reports();
    run.game_seconds = played;
    run.wall_seconds = std::chrono::duration<double>(clock::now() - start).count();
    return run;
}

AutoplayRun run_autoplay_window(const AutoplayOptions& options, const WindowOptions& window,
                                std::optional<std::filesystem::path> replays_dir) {
    AutoPlayer player = make_player(options);
    if (replays_dir) player.through_input = true;
    player.closes_ads = true;  // seen over the game, as the window shows them
    GameOptions game;
    game.content_dir = options.content_dir;
    // Neither the player's progress nor the player's log: the store is a fresh one, and
    // there is no log file (the terminal has the report).
    game.seed = options.seed;
    game.skip_splash = true;
    game.store = fresh_store(options);
    game.replays_dir = replays_dir;
    double played = 0, done_at = -1;
    // Captures locals by reference, so it may run only while this function does. A negative
    // `done_at` means still playing; once set, say at 100, frames go on until the clock reads 103.
    game.after_frame = [&](engine::Runtime& rt) {
        player.step(rt);
        played = rt.clock().real_time();
        if (player.done() && done_at < 0) done_at = played;
        return done_at < 0 || played - done_at < 3;
    };
    auto start = std::chrono::steady_clock::now();
    if (run_window(game, window) != 0) throw AutoplayError("the window could not be made");
    AutoplayRun run;
    run.levels = player.reports();
    run.game_seconds = played;
    run.wall_seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return run;
}

void print_report(std::ostream& out, const std::vector<LevelReport>& levels) {
    char line[160];
    // The column widths here must match those in the row format below.
    std::snprintf(line, sizeof line, "%-6s %-7s %9s %10s %10s %8s  %s\n", "level", "result",
                  "seconds", "time left", "collisions", "stuck s", "note");
    out << line;
    int passed = 0, failed = 0;
    for (const LevelReport& r : levels) {
        std::snprintf(line, sizeof line, "%-6d %-7s %9.1f %10.1f %10d %8.1f  %s\n", r.level,
                      r.passed ? "passed" : "FAILED", r.seconds, r.time_left, r.collisions, r.stuck,
                      r.note.c_str());
        out << line;
        (r.passed ? passed : failed)++;
    }
    out << passed << " passed, " << failed << " failed\n";
}

bool write_medals(const std::filesystem::path& file, const AutoplayRun& run, std::string& why) {
    curbside::MedalTable table;
    // A level without a positive game time sets no target, even when passed.
    for (const LevelReport& r : run.levels)
        if (r.passed && r.game_time > 0)
            table.set(r.level, curbside::MedalTable::from_driver(r.game_time));
    // Appending keeps the temporary file in the same folder, so the rename stays within one
    // filesystem.
    std::filesystem::path part = file;
    part += ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out << table.to_json();
        // Closing flushes the buffer, so the check below also catches a write that fails only at
        // that point, and the file is complete before it is renamed.
        out.close();
        if (!out) {
            why = "cannot write " + part.string();
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(part, file, error);
    if (error) {
        why = "cannot write " + file.string() + ": " + error.message();
        return false;
    }
    return true;
}

int exit_code(const AutoplayOptions& options, const AutoplayRun& run) {
    size_t chosen = static_cast<size_t>(options.last_level - options.first_level + 1);
    // The player stops at its first failure: with 1 to 10 chosen and level 4 lost there are 4
    // reports, not 10. The loop below is still needed for a failure on the last level, where the
    // counts agree.
    if (run.levels.size() != chosen) return 1;
    for (const LevelReport& r : run.levels)
        if (!r.passed) return 1;
    return 0;
}

}  // namespace app
