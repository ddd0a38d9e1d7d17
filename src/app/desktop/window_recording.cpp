// The window's replays.
// Needs: the running game (store, device, the result dialogs /Canvas/LevelComplete and
// /Canvas/LevelFail, the countdown's label /Canvas/Hud/Timer/Label).
// Gives: a replay script per level played, in the data folder and where --record says.
// How: ReplayRecorder after every frame; the rising edge of a result dialog closes a copy of
// the script with checks of what shows, written beside its place and renamed over it.

#include "app/desktop/window_recording.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>

#include "engine/device.hpp"
#include "engine/number_format.hpp"
#include "engine/object.hpp"
#include "engine/runtime.hpp"
#include "engine/store.hpp"
#include "engine/widgets.hpp"
#include "engine/world.hpp"

namespace app {

namespace {

// A word of a script: in quotes, with \" and \\, when it is empty or holds a blank or a quote.
std::string word(const std::string& text) {
    if (!text.empty() && text.find_first_of(" \t\"\\") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') quoted.push_back('\\');
        quoted.push_back(c);
    }
    return quoted + "\"";
}

// Takes the path apart at its slashes: "/Canvas/Hud/Timer" gives the root name "Canvas" and the
// rest "Hud/Timer", whose names are then looked up one level at a time. When two roots share a
// name, a dead end under the first moves on to the next. Null when nothing matches or the path
// does not start with a slash.
engine::Object* at_path(engine::Runtime& rt, std::string_view path) {
    if (path.empty() || path.front() != '/') return nullptr;
    path.remove_prefix(1);
    const size_t slash = path.find('/');
    const std::string_view root = path.substr(0, slash);
    for (engine::Object* o : rt.world().roots()) {
        if (o->name() != root) continue;
        engine::Object* at = o;
        // A path of one name, such as "/Canvas", leaves nothing to descend, so the loop is skipped
        // and the root itself is the answer.
        std::string_view rest = slash == std::string_view::npos ? "" : path.substr(slash + 1);
        while (at && !rest.empty()) {
            const size_t next = rest.find('/');
            at = at->find_child(rest.substr(0, next));
            rest = next == std::string_view::npos ? "" : rest.substr(next + 1);
        }
        if (at) return at;
    }
    return nullptr;
}

// A missing object counts as not shown, so a scene that has no result dialogs simply reads as one
// without a result.
bool shown(engine::Runtime& rt, std::string_view path) {
    engine::Object* o = at_path(rt, path);
    return o && o->active_in_hierarchy();
}

// Builds the script's head from the state at the moment of the call. `launch` goes last because
// the seed, device, clock and store lines before it set up what the first scene starts from.
std::vector<std::string> opening(engine::Runtime& rt, int first_scene, int w, int h) {
    std::vector<std::string> lines;
    const engine::LocalClock& clock = rt.device().clock();
    const auto local = std::chrono::floor<std::chrono::seconds>(clock.now_local());
    // Flooring to whole days splits the date from the time of day: what `local - day` leaves is
    // from 0 up to, but not including, 24 hours.
    const auto day = std::chrono::floor<std::chrono::days>(local);
    const std::chrono::year_month_day ymd{day};
    const std::chrono::hh_mm_ss<std::chrono::seconds> hms{local - day};
    char when[64];
    // The casts fix the argument types for printf, since the width of chrono's counts varies by
    // platform.
    std::snprintf(when, sizeof when, "%04d-%02u-%02uT%02lld:%02lld:%02lld", int(ymd.year()),
                  unsigned(ymd.month()), unsigned(ymd.day()),
                  static_cast<long long>(hms.hours().count()),
                  static_cast<long long>(hms.minutes().count()),
                  static_cast<long long>(hms.seconds().count()));
    lines.push_back(
        "# A replay of a game played in the window, from its start; `curbside scenario` "
        "plays it headless.");
    lines.push_back("seed " + std::to_string(rt.device().random().seed()));
    lines.push_back("device resolution " + std::to_string(w) + " " + std::to_string(h));
    lines.push_back("device memory " + std::to_string(rt.device().system_memory_mb()));
    lines.push_back(std::string("clock set ") + when + " " + std::string(clock.zone_name()));
    for (const std::string& l : store_lines(rt)) lines.push_back(l);
    lines.push_back("launch " + std::to_string(first_scene));
    return lines;
}

}  // namespace

std::vector<std::string> store_lines(engine::Runtime& rt) {
    std::vector<std::string> lines = {"store clear"};
    engine::Store& store = rt.store();
    std::vector<std::string> keys = store.keys();
    // Sorted so that the same stored values give the same lines, whatever order the store lists
    // its keys in.
    std::sort(keys.begin(), keys.end());
    for (const std::string& key : keys) {
        auto v = store.get(key);
        if (!v) continue;
        switch (v->type) {
            case engine::StoredType::Int:
                lines.push_back("store set-int " + word(key) + " " + std::to_string(v->i));
                break;
            case engine::StoredType::Float:
                lines.push_back("store set-float " + word(key) + " " + engine::format_number(v->f));
                break;
            case engine::StoredType::String:
                lines.push_back("store set-string " + word(key) + " " + word(v->s));
                break;
        }
    }
    return lines;
}

// The opening is read here, in the initializer list, so the store must still hold the values the
// run starts from. The runtime is not kept; later calls are handed it again.
WindowRecording::WindowRecording(engine::Runtime& rt, Where where, int first_scene, int screen_w,
                                 int screen_h, std::function<void(std::string_view)> log)
    : recorder_(opening(rt, first_scene, screen_w, screen_h)),
      where_(std::move(where)),
      log_(std::move(log)) {}

void WindowRecording::command(const std::string& line) {
    recorder_.command(line);
}

// The frame is recorded before the dialogs are looked at, so a script written now includes the
// frame that brought the result up. Only the change from hidden to shown writes: a dialog that
// stays up for 200 frames gives one script, and the flag falls again once both dialogs are gone,
// ready for the next level.
void WindowRecording::after_frame(engine::Runtime& rt, double seconds) {
    recorder_.frame(seconds, rt.input().applied());
    const bool complete = shown(rt, "/Canvas/LevelComplete");
    const bool result = complete || shown(rt, "/Canvas/LevelFail");
    if (result && !result_shown_) write(rt, complete);
    result_shown_ = result;
}

void WindowRecording::write(engine::Runtime& rt, bool complete) {
    const int level = rt.store().get_int("Selected_level", 1);
    std::vector<std::string> checks = {"", "# What the recorded run came to."};
    checks.push_back(std::string("expect active /Canvas/LevelComplete ") +
                     (complete ? "true" : "false"));
    checks.push_back(std::string("expect active /Canvas/LevelFail ") +
                     (complete ? "false" : "true"));
    checks.push_back("expect time " + engine::format_number(static_cast<float>(rt.clock().time())));
    // Without the label, or a Text on it, this one check is left out and the rest still stand.
    if (engine::Object* label = at_path(rt, "/Canvas/Hud/Timer/Label"))
        if (auto* text = label->get_component<engine::Text>())
            checks.push_back("expect text /Canvas/Hud/Timer/Label " + word(text->text));
    checks.push_back("expect store XPCoins " + std::to_string(rt.store().get_int("XPCoins", 0)));
    checks.push_back("expect store Selected_level " + std::to_string(level));
    const std::string script = recorder_.script(checks);

    // Writes to a ".part" file in the same folder and renames it, so the final name never holds a
    // half-written script and an older file there stays until the new one is complete. Each
    // failure ends in a log line, if there is a log, and never in an exception from the file calls
    // that take `error`.
    auto put = [&](const std::filesystem::path& file) {
        std::error_code error;
        if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
        std::filesystem::path part = file;
        part += ".part";
        {
            std::ofstream out(part, std::ios::binary | std::ios::trunc);
            out << script;
            // Closed before the test because buffered text may reach the disk only now; a full
            // disk then shows in the stream's state. A folder that could not be made shows here
            // too, as a failed open.
            out.close();
            if (!out) {
                if (log_) log_("Replay not saved: cannot write " + part.string());
                std::filesystem::remove(part, error);
                return;
            }
        }
        std::filesystem::rename(part, file, error);
        if (error && log_)
            log_("Replay not saved: " + file.string() + ": " + error.message());
        else if (log_)
            log_("Replay saved: " + file.string());
    };
    if (where_.file) put(*where_.file);
    if (where_.folder) {
        char stamp[32];
        const std::time_t now = std::time(nullptr);
        std::tm utc{};
        gmtime_r(&now, &utc);
        // Fixed-width fields from year down to second make the names sort by time, for example
        // "replay_20240305-140709_level3.scn". The same level written twice within one second
        // shares a name, and the later script replaces the earlier.
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
        put(*where_.folder /
            ("replay_" + std::string(stamp) + "_level" + std::to_string(level) + ".scn"));
        // The ten newest stay; their names sort by their time.
        std::vector<std::filesystem::path> kept;
        std::error_code error;
        // Runs after the new replay is in place, so that one is counted too. Other files in the
        // folder are left alone, and a folder that cannot be read yields no entries.
        for (const auto& entry : std::filesystem::directory_iterator(*where_.folder, error))
            if (entry.path().filename().string().starts_with("replay_") &&
                entry.path().extension() == ".scn")
                kept.push_back(entry.path());
        std::sort(kept.begin(), kept.end());
        // With 12 replays this removes indexes 0 and 1, the oldest. Adding kKept to `i`, rather
        // than subtracting it from the unsigned size, keeps the test right when there are fewer
        // than ten.
        for (size_t i = 0; i + kKept < kept.size(); ++i) std::filesystem::remove(kept[i], error);
    }
}

}  // namespace app
