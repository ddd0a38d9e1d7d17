/*
 * Runs a scenario script against a headless game and reports what held and what did not. Each
 * parsed line is matched to an entry of a command table, its word count is checked, and a member
 * function gets the words after the name. Store, device, seed and ads settings belong to the
 * runner, which hands them to a new Runtime at launch, so they outlive a relaunch. Frames run
 * through frame(), which also moves the scripted clock and queues pending releases. A script that
 * cannot go on throws through error(), while an unmet expectation is recorded by fail() and the
 * script continues.
 */
#include "app/scenario/scenario_runner.hpp"

#include <algorithm>
#include <cmath>

#include "ads/ads_service.hpp"
#include "ads/banner_insets.hpp"
#include "app/desktop/game_picture.hpp"
#include "app/scenario/scenario_ads.hpp"
#include "app/scenario/scenario_player.hpp"
#include "app/scenario/scenario_refs.hpp"
#include "app/scenario/value_text.hpp"
#include "engine/device_headless.hpp"
#include "engine/number_format.hpp"
#include "engine/reflection.hpp"
#include "engine/runtime.hpp"
#include "engine/scene_def.hpp"
#include "engine/scene_manager.hpp"
#include "engine/store.hpp"
#include "engine/ui.hpp"
#include "engine/ui_layout.hpp"
#include "engine/widgets.hpp"
#include "platform/ads_sdk.hpp"

namespace scenario {

using namespace engine;

namespace {

// Commands of the script language whose game parts are not built yet.
const std::vector<std::string> kNotYet = {};

// Puts exactly one space between words and gives an empty string when there are none. The log
// checks compare against this text, so a change here changes what they match.
std::string join(std::span<const std::string> words, size_t from = 0) {
    std::string s;
    for (size_t i = from; i < words.size(); ++i) s += (i > from ? " " : "") + words[i];
    return s;
}

// Counts milliseconds of local time from 1970-01-01 00:00:00 with no zone applied; the zone
// travels separately to the clock. For example, 1970-01-02 01:00:00 becomes 86400 + 3600 seconds,
// which is 90000000 ms.
LocalTime to_local_time(const ClockSetting& c) {
    using namespace std::chrono;
    local_days day{year{c.year} / month{static_cast<unsigned>(c.month)} /
                   std::chrono::day{static_cast<unsigned>(c.day)}};
    return LocalTime(duration_cast<milliseconds>(day.time_since_epoch() + hours{c.hour} +
                                                 minutes{c.minute} + seconds{c.second}));
}

}  // namespace

// The store and the device are made here and not in launch(), so set-up commands can change them
// before a game exists and a relaunched game finds the same store.
Runner::Runner(Options options, std::ostream& out)
    : options_(std::move(options)), out_(out), report_(out) {
    store_ = std::shared_ptr<Store>(make_memory_store());
    device_ = std::make_shared<HeadlessDevice>(
        [](std::string_view line) { engine::log(line); });  // the running game's log
}

// The game's log sink writes to log_ through this runner, so the game is torn down here, in the
// body, while all members still exist.
Runner::~Runner() {
    end_run();
}

// Ends the script: the exception carries the line being executed up to run(). Code after a call to
// it may rely on the tested condition, as the dereferences of parsed values below do.
[[noreturn]] void Runner::error(const std::string& reason) {
    throw ScriptError(line_, reason);
}

// Records the failed check under the current line and returns, so the script goes on. Callers must
// therefore branch around whatever needed the condition to hold.
void Runner::fail(const std::string& expected, const std::string& found) {
    report_.fail(line_, expected, found);
}

void Runner::pass() {
    report_.pass();
}

// The one gate to the running game. Many commands call it and drop the result, just to end with a
// clear message before they resolve a reference or touch the device.
Runtime& Runner::game() {
    if (!rt_) error("the game is not running (launch first)");
    return *rt_;
}

// Parsing happens inside the try, so a ScriptError from it is reported like one from a command.
// After an error the closing line is not printed, and the game stays up until the runner is
// destroyed.
int Runner::run(std::string_view script) {
    try {
        for (const Line& line : parse_script(script)) execute(line);
    } catch (const ScriptError& e) {
        // Takes the line from the exception and not from line_, which still holds an older value
        // when the error comes from parsing.
        report_.error(e.line, e.what());
        out_.flush();
        return report_.exit_code();
    }
    // Ending the game first keeps anything it logs on its way out ahead of the closing line, since
    // the log sink writes to the same stream.
    end_run();
    out_ << report_.closing_line() << "\n";
    out_.flush();
    return report_.exit_code();
}

// The scenario language (docs/scenarios.md says what each command does): every command, the
// words it takes after its name and the function that runs it. The set-up commands (store,
// seed, frame-time, clock, ads, device) may also come before launch.
const Runner::Command Runner::kCommands[] = {
    {"store", 1, kAnyWords, &Runner::store_command, "store needs a sub-command"},
    {"seed", 1, 1, &Runner::seed_command, nullptr},
    {"frame-time", 1, 1, &Runner::frame_time_command, nullptr},
    {"clock", 1, kAnyWords, &Runner::clock_command, "clock needs set or advance"},
    {"ads", 1, kAnyWords, &Runner::ads_command, "ads needs init-latency, latency or unit"},
    {"device", 1, kAnyWords, &Runner::device_command, "device needs memory or resolution"},
    {"launch", 0, 1, &Runner::launch_command, "launch takes at most a scene"},
    {"relaunch", 0, 1, &Runner::relaunch_command, "launch takes at most a scene"},
    {"frames", 1, 1, &Runner::frames_command, nullptr},
    {"wait", 1, 1, &Runner::wait_command, nullptr},
    {"wait-until", 2, kAnyWords, &Runner::wait_until_command,
     "expected wait-until QUERY VALUE [TIMEOUT_S]"},
    {"key", 1, kAnyWords, &Runner::key_command, "key needs a key"},
    {"hold", 1, kAnyWords, &Runner::key_command, "hold needs a key"},
    {"click", 1, 1, &Runner::click_command, nullptr},
    {"slide", 2, 2, &Runner::slide_command, nullptr},
    {"tap", 2, 2, &Runner::tap_command, nullptr},
    {"input", 3, 4, &Runner::input_command, "expected input key|axis|pointer ..."},
    {"pad-frames", 1, kAnyWords, &Runner::pad_frames_command, "pad-frames needs frames"},
    {"tap-on", 1, 1, &Runner::tap_on_command, nullptr},
    {"drag", 5, 5, &Runner::drag_command, nullptr},
    {"call", 2, kAnyWords, &Runner::call_command, "expected call REF OPERATION [ARG...]"},
    {"call-static", 2, kAnyWords, &Runner::call_command,
     "expected call-static REF OPERATION [ARG...]"},
    {"set", 3, 3, &Runner::set_command, nullptr},
    {"activate", 1, 1, &Runner::activate_command, nullptr},
    {"deactivate", 1, 1, &Runner::activate_command, nullptr},
    {"show", 1, 1, &Runner::activate_command, nullptr},
    {"ad", 0, kAnyWords, &Runner::ad_command, nullptr},
    {"screenshot", 1, 3, &Runner::screenshot_command, nullptr},
    {"view", 1, 1, &Runner::view_command, nullptr},
    {"low-memory", 0, 0, &Runner::low_memory_command, nullptr},
    {"player", 0, kAnyWords, &Runner::player_command, nullptr},
    {"move", 0, kAnyWords, &Runner::player_command, nullptr},
    {"expect", 2, kAnyWords, &Runner::expect_command, "expected expect QUERY VALUE"},
    {"print", 1, kAnyWords, &Runner::print_command, "print needs a query"},
    {"expect-log", 0, kAnyWords, &Runner::expect_log_command, nullptr},
    {"expect-no-log", 0, kAnyWords, &Runner::expect_no_log_command, nullptr},
    {"expect-log-count", 2, kAnyWords, &Runner::expect_log_count_command,
     "expected expect-log-count TEXT N"},
};

// Gives the names in table order. The views point into the static table, so they stay valid after
// the runner is gone.
std::vector<std::string_view> Runner::command_names() {
    std::vector<std::string_view> names;
    for (const Command& c : kCommands) names.push_back(c.name);
    return names;
}

// Needs a line with at least one word, the command name. The arguments are a span over the line's
// own words, so a command must copy whatever it keeps after it returns.
void Runner::execute(const Line& line) {
    // Set before anything can fail, because error() and fail() both read the line number from
    // here.
    line_ = line.number;
    if (options_.verbose) out_ << "> " << join(line.words) << "\n";
    const std::string& cmd = line.words[0];
    Words args = Words(line.words).subspan(1);
    for (auto& n : kNotYet)
        if (cmd == n) error("not available yet: " + cmd);
    try {
        const Command* command = nullptr;
        for (const Command& c : kCommands)
            if (c.name == cmd) command = &c;
        if (!command) error("unknown command: " + cmd);
        // These limits are what let the command functions index their first arguments unchecked:
        // set takes exactly 3 words, so it may read args[1], and call takes at least 2, so
        // args.size() - 2 cannot wrap. Lowering a minimum in the table means adding a check in the
        // function.
        if (args.size() < command->fewest || args.size() > command->most)
            error(command->usage ? std::string(command->usage)
                                 : cmd + " takes " + std::to_string(command->fewest) + " words");
        (this->*command->run)(cmd, args);
    } catch (const ScriptError&) {
        // Already has its line and reason, so it is passed on as it is and does not reach the
        // clause below, which would wrap it again.
        throw;
    } catch (const std::exception& e) {
        // Whatever a command runs into (a bad reference, bad content, a clock moved past what
        // it can show, a value of the wrong type) ends the script with its line.
        error(e.what());
    }
}

// --- set-up ----------------------------------------------------------------------------------

void Runner::store_command(const std::string& cmd, Words args) {
    // The count includes the sub-command itself: "store set-int coins 5" has 3 words here. Each
    // branch checks it before reading args[1] or args[2], as the table guarantees only one word.
    auto need = [&](size_t n) {
        if (args.size() != n) error(cmd + " takes " + std::to_string(n) + " words");
    };
    const std::string& sub = args[0];
    if (sub == "clear") {
        need(1);
        store_->clear();
    } else if (sub == "delete") {
        need(2);
        store_->delete_key(args[1]);
    } else if (sub == "set-int") {
        need(3);
        auto v = parse_int32(args[2]);
        if (!v) error("bad number: " + args[2]);
        store_->set_int(args[1], *v);
    } else if (sub == "set-float") {
        need(3);
        auto v = parse_float(args[2]);
        if (!v) error("bad number: " + args[2]);
        store_->set_float(args[1], *v);
    } else if (sub == "set-string") {
        need(3);
        store_->set_string(args[1], args[2]);
    } else {
        error("unknown store command: " + sub);
    }
}

// The seed is read as a signed 32-bit number, so it runs from 0 to 2147483647. It is kept for
// later launches, and a game already running has its random sequence restarted at once.
void Runner::seed_command(const std::string&, Words args) {
    auto v = parse_int32(args[0]);
    if (!v || *v < 0) error("bad seed: " + args[0]);
    seed_ = static_cast<uint32_t>(*v);
    if (rt_) rt_->device().random() = Random(seed_);
}

void Runner::frame_time_command(const std::string&, Words args) {
    auto v = parse_double(args[0]);
    // Written as !(v > 0) so that a NaN is refused along with zero and negative numbers.
    // frames_for() divides by this value and relies on it being positive and finite.
    if (!v || !(*v > 0) || !std::isfinite(*v)) error("bad frame time: " + args[0]);
    frame_time_ = *v;
}

// Works on the runner's device, so it needs no running game. Advancing moves only the clock; no
// frame is run, and a running game sees the jump when it next reads the time.
void Runner::clock_command(const std::string&, Words args) {
    if (args[0] == "set") {
        auto setting = parse_clock_set(args.subspan(1));
        if (!setting) error("expected clock set YYYY-MM-DDTHH:MM:SS ZONE");
        try {
            device_->scripted_clock().set(to_local_time(*setting), setting->zone);
        } catch (const ClockError& e) {
            error(e.what());
        }
    } else if (args[0] == "advance") {
        if (args.size() != 2) error("expected clock advance DURATION");
        auto d = parse_duration(args[1]);
        if (!d) error("bad duration: " + args[1]);
        device_->scripted_clock().advance(*d);
    } else {
        error("unknown clock command: " + args[0]);
    }
}

void Runner::device_command(const std::string&, Words args) {
    if (args[0] == "memory") {
        if (args.size() != 2) error("expected device memory MB");
        auto v = parse_int32(args[1]);
        // Zero is refused as well as negative sizes, here and for both sides of the resolution
        // below.
        if (!v || *v <= 0) error("bad memory size: " + args[1]);
        device_->set_system_memory_mb(*v);
    } else if (args[0] == "resolution") {
        if (args.size() != 3) error("expected device resolution W H");
        auto w = parse_int32(args[1]), h = parse_int32(args[2]);
        if (!w || !h || *w <= 0 || *h <= 0) error("bad resolution");
        device_->set_display_resolution({*w, *h});
    } else {
        error("unknown device command: " + args[0]);
    }
}

// --- running ---------------------------------------------------------------------------------

void Runner::launch(Words args) {
    if (args.size() > 1) error("launch takes at most a scene");
    // The same device object serves every launch, so it is restarted before the new runtime
    // receives it.
    device_->restart();
    RunConfig config;
    config.content_dir = options_.content_dir;
    config.store = store_;
    config.device = device_;
    config.seed = seed_;
    // Fetched before the runtime is made, because it can end the script on a bad ads
    // configuration; at this point there is no half-started game to clean up.
    AdsSetup& ads = ads_setup();
    rt_ = std::make_unique<Runtime>(config);
    // Added before the scene is launched, so lines logged during start-up are kept too. log_ is
    // what the expect-log commands search; the echo to the output is for the reader.
    rt_->log().add_sink([this](std::string_view line) {
        log_.emplace_back(line);
        out_ << "log: " << line << "\n";
    });
    ads.install(*rt_);
    curbside::keep_ui_clear_of_banners(*rt_);
    int index = 0;
    // With no argument scene 0 starts. A number is tried before a name, so a scene whose name is
    // itself a number is reachable only by its index.
    if (!args.empty()) {
        if (auto n = parse_int32(args[0]))
            index = *n;
        else if ((index = rt_->scenes().index_of(args[0])) < 0)
            error("no scene named " + args[0] + " in the build");
    }
    try {
        rt_->launch(index);
    } catch (const LoadError& e) {
        // A game whose scene did not load is taken down before the error is raised, so rt_ does
        // not point at a runtime that never started.
        end_run();
        error(e.what());
    }
}

// Does nothing harmful when no game runs, so the destructor and relaunch call it freely. Pending
// releases are dropped, or they would be queued into the next game's input. log_ and its cursor
// are left alone, so log checks look across relaunches.
void Runner::end_run() {
    rt_.reset();
    release_after_frame_.clear();
    release_pointer_after_frame_ = false;
}

// The order matters. The game runs its frame at the old clock time, then the clock moves on, and
// only then are releases queued, for the next frame to read. A key pressed by the key command is
// thus down for one frame: frame 1 sees the press, frame 2 the release.
void Runner::frame() {
    Runtime& rt = game();
    rt.run_frame(frame_time_);
    device_->scripted_clock().advance(frame_time_);
    for (Key k : release_after_frame_) rt.input().queue_key(k, false);
    release_after_frame_.clear();
    if (release_pointer_after_frame_) {
        // Releases wherever the pointer is now, which may differ from where it was pressed if a
        // move was queued in between.
        rt.input().queue_pointer(rt.input().pointer_position(), false);
        release_pointer_after_frame_ = false;
    }
}

void Runner::frames(int n) {
    for (int i = 0; i < n; ++i) frame();
}

// Turns seconds into whole frames, rounding up, and never gives less than 1. At 0.02 s a frame,
// 0.05 s is 2.5 and becomes 3 frames, and 0 s still runs one. The small subtraction absorbs
// division noise: a quotient of 50.0000000001 stays 50 and does not become 51. The negated
// comparison below also refuses a NaN.
int Runner::frames_for(double seconds) {
    const double n = std::ceil(seconds / frame_time_ - 1e-9);
    // A count no command can run (a wait of 1e10 s, or any wait after frame-time 1e-300)
    // is refused rather than cut short.
    if (!(n <= kMaxFrames))
        error(format_number(seconds) + " s at " + format_number(frame_time_) +
              " s a frame is more than " + std::to_string(kMaxFrames) + " frames");
    return n < 1 ? 1 : static_cast<int>(n);
}

// Turns one word into one value per parameter, in order, and the counts must match exactly. Both
// call and set use it, so a word is read the same way as an argument and as a field value.
std::vector<Value> Runner::arguments(const std::vector<TypeDesc>& params, Words words) {
    if (words.size() != params.size())
        error("expected " + std::to_string(params.size()) + " arguments, found " +
              std::to_string(words.size()));
    std::vector<Value> out;
    for (size_t i = 0; i < params.size(); ++i) {
        std::string why;
        auto v = value_from_text(
            words[i], params[i],
            [](const std::string& ref) -> std::optional<Value> {
                Target t = resolve_ref(ref);
                // The component is tested first because a target can hold both, and passing the
                // object would lose which component was named. A target holding only text, or
                // nothing, gives no value.
                if (t.component) return Value(t.component->ref<Component>());
                if (t.object) return Value(t.object->ref());
                return std::nullopt;
            },
            why);
        // The converter fills in the reason, so the message names what was wrong with this word.
        if (!v) error(why);
        out.push_back(*v);
    }
    return out;
}

// --- the commands that drive the game ---------------------------------------------------------

void Runner::launch_command(const std::string&, Words args) {
    if (rt_) error("the game is already running (relaunch restarts it)");
    launch(args);
}

// With no game running this acts as a plain launch. The store, seed, ads settings and log carry
// over from the run before.
void Runner::relaunch_command(const std::string&, Words args) {
    end_run();
    launch(args);
}

void Runner::frames_command(const std::string&, Words args) {
    auto n = parse_int32(args[0]);
    if (!n || *n < 0) error("bad frame count: " + args[0]);
    frames(*n);
}

void Runner::wait_command(const std::string&, Words args) {
    auto s = parse_double(args[0]);
    if (!s || *s < 0) error("bad seconds: " + args[0]);
    frames(frames_for(*s));
}

// The query takes as many words as its own form needs; exactly one word after it is the wanted
// value, and one more may be the timeout. So a value holding several separate words cannot be
// waited for.
void Runner::wait_until_command(const std::string&, Words args) {
    size_t arity = query_arity(args);
    if (args.size() < arity + 1 || args.size() > arity + 2)
        error("expected wait-until QUERY VALUE [TIMEOUT_S]");
    Words q = args.subspan(0, arity);
    const std::string& want = args[arity];
    double timeout = 600;
    if (args.size() == arity + 2) {
        auto t = parse_double(args[arity + 1]);
        if (!t || *t < 0) error("bad timeout: " + args[arity + 1]);
        timeout = *t;
    }
    // The timeout is game time turned into frames, not real time: 1 s at 0.02 s a frame allows 50
    // frames. Even a timeout of 0 allows one.
    int limit = frames_for(timeout);
    std::string found = query(q);
    // The query was already read once before the loop, so a condition that holds at the start
    // costs no frame. It is read again after each frame, including the last one allowed.
    for (int i = 0; found != want && i < limit; ++i) {
        frame();
        found = query(q);
    }
    // Only a timeout is reported. Success is silent and is not counted as a passed check.
    if (found != want) fail(join(q) + " " + want, found);
}

// Serves both key and hold. key only queues the press and leaves the release to the next frame(),
// so a script must run frames afterwards; hold runs its frames itself and then queues the release,
// which the game reads in the frame after.
void Runner::key_command(const std::string& cmd, Words args) {
    auto need = [&](size_t n) {
        if (args.size() != n) error(cmd + " takes " + std::to_string(n) + " words");
    };
    if (args[0].find('+') != std::string::npos) {
        // Keys held together, pressed in the order written: Shift+Tab for one frame, Up+Right
        // for some seconds.
        need(cmd == "key" ? 1 : 2);
        std::vector<Key> keys;
        // For "Shift+Tab", start 0 finds the plus at 5 and reads "Shift"; start 6 finds none, so
        // the end is clamped to 9 and "Tab" is read; start 10 ends the loop. The <= lets a
        // trailing plus give an empty name, which is looked up too and not silently ignored.
        for (size_t start = 0; start <= args[0].size();) {
            size_t plus = std::min(args[0].find('+', start), args[0].size());
            auto k = key_from_name(args[0].substr(start, plus - start));
            if (!k) error("unknown key in " + args[0]);
            keys.push_back(*k);
            start = plus + 1;
        }
        // Queued only after every name has been recognised, so an unknown key in the combination
        // presses none of them.
        for (Key k : keys) game().input().queue_key(k, true);
        if (cmd == "key") {
            for (Key k : keys) release_after_frame_.push_back(k);
            return;
        }
        auto s = parse_double(args[1]);
        if (!s || *s < 0) error("bad seconds: " + args[1]);
        frames(frames_for(*s));
        for (Key k : keys) game().input().queue_key(k, false);
        return;
    }
    auto k = key_from_name(args[0]);
    if (!k) error("unknown key: " + args[0]);
    game().input().queue_key(*k, true);
    if (cmd == "key") {
        need(1);
        release_after_frame_.push_back(*k);
    } else {
        need(2);
        auto s = parse_double(args[1]);
        if (!s || *s < 0) error("bad seconds: " + args[1]);
        frames(frames_for(*s));
        game().input().queue_key(*k, false);
    }
}

// Presses the button directly, with no pointer event, so whatever covers it on screen does not
// matter; tap-on goes through the pointer. The tests run from missing to inactive to not
// interactable, and the first that applies is reported.
void Runner::click_command(const std::string&, Words args) {
    game();
    Target t = resolve_ref(args[0]);
    Button* b = t.get<Button>();
    if (!b) {
        fail("a button at " + args[0], t.found() ? "no button" : "none");
    } else if (!b->object().active_in_hierarchy()) {
        fail("an active button at " + args[0], "inactive");
    } else if (!b->interactable || !b->enabled()) {
        fail("an interactable button at " + args[0], "not interactable");
    } else {
        b->press();
    }
}

// A number that cannot be read ends the script, while a missing slider is only a failed check.
void Runner::slide_command(const std::string&, Words args) {
    game();
    Slider* s = resolve_ref(args[0]).get<Slider>();
    auto v = parse_float(args[1]);
    if (!v) error("bad number: " + args[1]);
    if (!s)
        fail("a slider at " + args[0], "none");
    else
        s->set_value(*v);
}

void Runner::tap_command(const std::string&, Words args) {
    auto x = parse_float(args[0]), y = parse_float(args[1]);
    if (!x || !y) error("bad position");
    game().input().queue_pointer({*x, *y}, true);
    // Nothing runs here; the press waits in the queue, and the next frame() queues the release
    // after it.
    release_pointer_after_frame_ = true;
}

// One raw input event for the next frame, as a front-end queues it; a replay is made of them.
void Runner::input_command(const std::string&, Words args) {
    // Unlike key and tap, nothing is released for the script: a key or pointer sent down stays
    // down until an up event is queued. The table allows 3 or 4 words, so each branch settles its
    // own count.
    Input& in = game().input();
    if (args[0] == "key") {
        auto key = key_from_name(args[1]);
        if (!key) error("unknown key " + args[1]);
        const bool pad = args.size() == 4 && args[3] == "pad";
        if ((args[2] != "down" && args[2] != "up") || (args.size() == 4 && !pad))
            error("expected input key NAME down|up [pad]");
        in.queue_key(*key, args[2] == "down", pad ? InputDevice::Pad : InputDevice::Keyboard);
    } else if (args[0] == "axis" && args.size() == 3) {
        static const std::pair<const char*, PadAxis> axes[] = {
            {"Steer", PadAxis::Steer}, {"Throttle", PadAxis::Throttle}, {"Brake", PadAxis::Brake}};
        auto v = parse_float(args[2]);
        if (!v) error("bad axis value " + args[2]);
        for (auto [name, axis] : axes)
            if (args[1] == name) return in.queue_pad_axis(axis, *v);
        error("unknown axis " + args[1]);
    } else if (args[0] == "pointer" && args.size() == 4) {
        auto x = parse_float(args[2]), y = parse_float(args[3]);
        if (!x || !y) error("bad position");
        if (args[1] == "move")
            in.queue_pointer_move({*x, *y});
        else if (args[1] == "down" || args[1] == "up")
            in.queue_pointer({*x, *y}, args[1] == "down");
        else
            error("expected input pointer down|up|move X Y");
    } else {
        error(
            "expected input key NAME down|up [pad], input axis NAME VALUE or input pointer "
            "down|up|move X Y");
    }
}

// A replay's run of frames in which only a pad's stick and triggers move: one frame per token
// "steer,throttle,brake", each in the pad's steps (-32767 .. 32767 over the travel) or empty
// for an axis left as it is, queued in that order before its frame.
void Runner::pad_frames_command(const std::string&, Words args) {
    static constexpr PadAxis kOrder[] = {PadAxis::Steer, PadAxis::Throttle, PadAxis::Brake};
    for (const std::string& token : args) {
        size_t from = 0;
        for (int axis = 0; axis < 3; ++axis) {
            const size_t comma = token.find(',', from);
            // Requires a comma after the first two axes and none after the third, so a token has
            // exactly two commas. With "16384,,-32767" steer becomes about 0.5, throttle is left
            // as it was and brake becomes -1.
            if ((axis < 2) != (comma != std::string::npos)) error("bad pad frame " + token);
            const std::string step =
                token.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
            from = comma + 1;
            if (step.empty()) continue;
            auto s = parse_int32(step);
            // -32768 is refused although 16 bits could hold it, since dividing by 32767 would give
            // a value just below -1.
            if (!s || *s < -32767 || *s > 32767) error("bad pad step " + step);
            game().input().queue_pad_axis(kOrder[axis], static_cast<float>(*s) / 32767.0f);
        }
        // Runs even for ",,", which is one frame with no axis change. Tokens are handled one at a
        // time, so those before a bad one have already been played.
        frame();
    }
}

void Runner::tap_on_command(const std::string&, Words args) {
    // A tap at the centre of the widget as laid out now, through the hit testing as a
    // player's would go (unlike click).
    Object* o = resolve_ref(args[0]).as_object();
    // An object that does not exist ends the script, but one that exists outside a canvas is a
    // failed check.
    if (!o) error("no object at " + args[0]);
    auto rect = game().ui().rect_of(*o);
    if (!rect) {
        fail("a widget on screen at " + args[0], "not in a canvas");
    } else {
        game().input().queue_pointer(centre_of(*rect), true);
        release_pointer_after_frame_ = true;
    }
}

void Runner::drag_command(const std::string&, Words args) {
    float p[4];
    for (int i = 0; i < 4; ++i) {
        auto v = parse_float(args[i]);
        if (!v) error("bad position");
        p[i] = *v;
    }
    auto s = parse_double(args[4]);
    if (!s || *s < 0) error("bad seconds: " + args[4]);
    Input& in = game().input();
    in.queue_pointer({p[0], p[1]}, true);
    frame();
    int n = frames_for(*s);
    for (int i = 1; i <= n; ++i) {
        float t = static_cast<float>(i) / n;
        in.queue_pointer_move({p[0] + (p[2] - p[0]) * t, p[1] + (p[3] - p[1]) * t});
        frame();
    }
    in.queue_pointer({p[2], p[3]}, false);
    frame();
}

void Runner::call_command(const std::string& cmd, Words args) {
    game();
    Component* c = nullptr;
    const TypeInfo* type = nullptr;
    if (cmd == "call") {
        Target t = resolve_ref(args[0]);
        c = t.component;
        if (!c) {
            if (!t.found()) error("no component at " + args[0]);
            error("call needs a component reference, not an object: " + args[0]);
        }
        type = c->type();
    } else {
        type = TypeRegistry::instance().find(args[0]);
        if (!type) error("unknown class " + args[0]);
    }
    // Found by name and argument count together, so operations of one name can differ in how many
    // arguments they take.
    const OpInfo* op = type->op(args[1], args.size() - 2);
    if (!op) error("no operation " + args[1] + " on " + type->name);
    // call-static leaves the component null, so it may only reach class-wide operations. call
    // always has a component and can run either kind.
    if (!c && !op->class_wide)
        error(type->name + "." + args[1] + " needs a component (use call on a reference)");
    auto values = arguments(op->params, args.subspan(2));
    Value answer = op->invoke(c, values);
    if (op->result.kind != Kind::None) out_ << "= " << value_text(answer, op->result) << "\n";
}

void Runner::set_command(const std::string&, Words args) {
    game();
    Target t = resolve_ref(args[0]);
    if (!t.component) error("set needs a component reference: " + args[0]);
    const FieldInfo* f = t.component->type()->field(args[1]);
    if (!f) error("no field " + args[1] + " on " + t.component->type()->name);
    auto v = arguments({f->type}, args.subspan(2));
    f->set(*t.component, v[0]);
}

// activate and deactivate change only the object's own flag, so under an inactive parent the
// object stays inactive in the hierarchy. show also switches on its ancestors, from the root down,
// so everything above the object is active by the time its own turn comes.
void Runner::activate_command(const std::string& cmd, Words args) {
    game();
    Object* o = resolve_ref(args[0]).as_object();
    if (!o) error("no object at " + args[0]);
    if (cmd == "show") {
        std::vector<Object*> chain;
        for (Object* x = o; x; x = x->parent()) chain.push_back(x);
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->set_active(true);
    } else {
        o->set_active(cmd == "activate");
    }
}

// Draws the game as it is now, exactly as the window would (the same painters), offscreen at
// the display resolution, and writes a PNG; a relative FILE goes into $CURBSIDE_SHOT_DIR, else
// /tmp. It checks nothing.
// The picture at the display's resolution, or at W x H as a window resized to it: the UI is
// laid out again for the picture, and back at the display's size after it. What it showed is
// kept for the picture, object-at and model-at queries.
void Runner::screenshot_command(const std::string&, Words args) {
    if (args.size() == 2) error("expected screenshot FILE [W H]");
    Resolution display = device_->display_resolution();
    glm::ivec2 size{display.width, display.height};
    if (args.size() == 3) {
        auto w = parse_int32(args[1]), h = parse_int32(args[2]);
        if (!w || !h || *w < 1 || *h < 1 || *w > 8192 || *h > 8192)
            error("bad picture size: " + args[1] + " x " + args[2]);
        size = {*w, *h};
    }
    std::filesystem::path file = app::screenshot_path(args[0]);
    // Kept apart until the picture has been saved, so a failed screenshot leaves the facts of the
    // previous one in place for queries.
    auto facts = std::make_unique<app::PictureFacts>();
    Runtime& rt = game();
    if (args.size() == 3) {
        rt.ui().set_screen_size([size] { return glm::vec2(size); });
        // Lays the UI out at the new size without running a game frame, so neither the game nor
        // the scripted clock moves on for a picture.
        rt.ui().begin_frame();
    }
    std::string why = app::save_game_picture(rt, size, file, facts.get(), overhead_);
    // The display's layout is put back before the result is looked at, so a save that reports a
    // failure does not leave the UI at the picture's size.
    if (args.size() == 3) {
        rt.ui().set_screen_size({});
        rt.ui().begin_frame();
    }
    if (!why.empty()) error("screenshot " + file.string() + ": " + why);
    picture_ = std::move(facts);
}

// The view the next screenshots are drawn from: the chase camera, or the overhead view the
// player toggles with V in the window.
void Runner::view_command(const std::string&, Words args) {
    if (args[0] != "chase" && args[0] != "overhead") error("expected view chase or view overhead");
    overhead_ = args[0] == "overhead";
}

void Runner::low_memory_command(const std::string&, Words) {
    game();
    device_->raise_low_memory();  // between frames, as the platform delivers it
}

void Runner::player_command(const std::string& cmd, Words args) {
    game();
    auto number = [&](const std::string& word) {
        auto v = parse_float(word);
        if (!v) error("bad number: " + word);
        return *v;
    };
    // For move this word is the object reference, not a sub-command. Every move is handled before
    // sub is compared, so a reference that reads "park" is not mistaken for one.
    const std::string sub = args.empty() ? "" : args[0];
    Outcome outcome;
    if (cmd == "move" && args.size() == 3 && args[1] == "into") {
        outcome =
            move_object_into(resolve_ref(args[0]).as_object(), resolve_ref(args[2]).as_object());
    } else if (cmd == "move") {
        if (args.size() != 3) error("expected move REF X Z or move REF into REF2");
        outcome = move_object(resolve_ref(args[0]).as_object(), number(args[1]), number(args[2]));
    } else if (sub == "park" && args.size() == 2) {
        outcome = park_player(resolve_ref(args[1]).as_object());
    } else if (sub == "place" && args.size() == 3) {
        outcome = place_player(number(args[1]), number(args[2]));
    } else if (sub == "face" && args.size() == 2) {
        outcome = face_player(number(args[1]));
    } else if (sub == "velocity" && args.size() == 3) {
        outcome = hold_player_velocity(number(args[1]), number(args[2]));
    } else if (sub == "release" && args.size() == 1) {
        outcome = release_player();
    } else {
        error("expected player park REF, place X Z, face DEGREES, velocity VX VZ or release");
    }
    // An empty outcome means the action worked. It adds no passed check; only a refusal is
    // recorded, and the script goes on.
    if (outcome) fail(outcome->expected, outcome->found);
}

// --- ads ------------------------------------------------------------------------------------

AdsSetup& Runner::ads_setup() {
    // Made on first need and then kept, so latencies and unit outcomes set before launch are in
    // the same object that launch() installs, and a relaunch installs it again.
    if (!ads_) {
        try {
            ads_ = std::make_unique<AdsSetup>(options_.content_dir);
        } catch (const AdsSdkConfigError& e) {
            error(e.what());
        }
    }
    return *ads_;
}

// An ad unit id as written, or the string a reference such as AdMobManager.interID[0] reads.
std::string Runner::ad_unit(const std::string& word) {
    // The word counts as a reference if it starts like one, or if the part before the first of
    // these characters is a known type. In AdMobManager.interID[0] that part is "AdMobManager". A
    // literal id containing a dot stays literal unless its front part names a type, and so does a
    // bare type name.
    size_t end = word.find_first_of(".[{#");
    bool is_ref = word.starts_with("tag:") || word.starts_with("/") ||
                  (end != std::string::npos && TypeRegistry::instance().find(word.substr(0, end)));
    if (!is_ref) return word;
    // Checked only for references, so literal unit ids can be set up before launch.
    if (!rt_) error("the ad unit reference " + word + " needs the game running (launch first)");
    Target t = resolve_ref(word);
    if (!t.text) error("not a string: " + word);
    return *t.text;
}

void Runner::ads_command(const std::string&, Words args) {
    const std::string& sub = args[0];
    AdsSetup& ads = ads_setup();
    if (sub == "init-latency" || sub == "latency") {
        if (args.size() != 2) error("expected ads " + sub + " S");
        auto s = parse_double(args[1]);
        if (!s || !is_valid_latency(*s)) error("bad latency: " + args[1]);
        if (sub == "latency")
            ads.set_load_latency(*s);
        else
            ads.set_init_latency(*s);
    } else if (sub == "unit") {
        if (args.size() < 3) error("expected ads unit ID fill|fail MESSAGE|show-fail MESSAGE");
        std::string unit = ad_unit(args[1]);
        const std::string& outcome = args[2];
        if (outcome == "fill" && args.size() == 3) {
            // No error text means that loading this unit succeeds; the fail branch passes the
            // message to the same call.
            ads.set_unit_load(unit, std::nullopt);
        } else if (outcome == "fail" && args.size() == 4) {
            ads.set_unit_load(unit, args[3]);
        } else if (outcome == "show-fail" && args.size() == 4) {
            ads.set_unit_show_error(unit, args[3]);
        } else {
            error("expected ads unit ID fill|fail MESSAGE|show-fail MESSAGE");
        }
    } else {
        error("unknown ads command: " + sub);
    }
}

// The user's side of the ads on screen; their handlers run before the next command.
void Runner::ad_command(const std::string&, Words args) {
    game();
    curbside::AdsService* service = curbside::AdsService::find();
    if (!service) error("the running game has no ads SDK");
    AdsSdk& sdk = service->sdk();
    const std::string sub = args.empty() ? "" : args[0];
    auto on_screen = [&] {
        auto ad = sdk.fullscreen_on_screen();
        return ad ? std::string(ad_kind_name(ad->kind)) : std::string("none");
    };
    if (sub == "close" && args.size() == 1) {
        if (!sdk.close_fullscreen()) fail("a full-screen ad on screen", "none");
    } else if (sub == "reward" && args.size() == 1) {
        if (!sdk.user_earned_reward()) fail("a rewarded ad on screen", on_screen());
    } else if (sub == "tap" && args.size() <= 2) {
        std::optional<AdKind> slot;
        if (args.size() == 2) {
            slot = parse_ad_kind(args[1]);
            // One test refuses both an unknown word, where the slot is empty and equals neither
            // kind, and the full-screen kinds. With no word at all the slot stays empty and is
            // handed on that way.
            if (slot != AdKind::Banner && slot != AdKind::LargeBanner)
                error("expected ad tap [banner|large-banner]");
        }
        if (!sdk.tap_banner(slot)) fail("a banner on screen to tap", "none");
    } else if (sub == "return" && args.size() == 1) {
        if (!sdk.return_from_banner()) fail("a tapped banner to return from", "none");
    } else {
        error("expected ad close, ad reward, ad tap or ad return");
    }
    // Also reached after a failed check, so the game is settled in both cases before the next line
    // of the script reads it.
    service->settle();
}

// --- checks ----------------------------------------------------------------------------------

void Runner::expect_command(const std::string&, Words args) {
    auto parts = split_expect(args);
    if (!parts) error("expected expect QUERY VALUE");
    std::string found = query(parts->query);
    // An exact comparison of text, not of numbers: "1" and "1.0" differ.
    if (found == parts->value)
        pass();
    else
        fail(join(parts->query) + " " + parts->value, found);
}

void Runner::print_command(const std::string&, Words args) {
    const std::string answer = query(args);  // an error here starts its own line
    out_ << "= " << answer << "\n";
}

// Looks for a whole line equal to the text, from the cursor on, and moves the cursor just past it.
// Successive checks therefore demand an order but allow other lines between: after A, B, C,
// finding C puts the cursor at 3, and a later check for A fails. A failed check leaves the cursor
// where it was.
void Runner::expect_log_command(const std::string&, Words args) {
    std::string text = join(args);
    size_t i = log_cursor_;
    while (i < log_.size() && log_[i] != text) ++i;
    if (i < log_.size()) {
        log_cursor_ = i + 1;
        pass();
    } else {
        fail("log line \"" + text + "\"", "not written");
    }
}

// Looks only at lines after the last one matched by expect-log and does not move the cursor, so
// earlier occurrences are no failure and later checks are not affected.
void Runner::expect_no_log_command(const std::string&, Words args) {
    std::string text = join(args);
    bool seen = false;
    for (size_t i = log_cursor_; i < log_.size(); ++i) seen = seen || log_[i] == text;
    if (seen)
        fail("no log line \"" + text + "\"", "written");
    else
        pass();
}

// The last word is the count and all words before it form the text. It counts over the whole log,
// whatever the cursor says, including lines from before a relaunch.
void Runner::expect_log_count_command(const std::string&, Words args) {
    auto n = parse_int32(args.back());
    if (!n) error("bad count: " + args.back());
    std::string text = join(args.subspan(0, args.size() - 1));
    int count = static_cast<int>(std::count(log_.begin(), log_.end(), text));
    if (count == *n)
        pass();
    else
        fail(std::to_string(*n) + " lines \"" + text + "\"", std::to_string(count));
}

}  // namespace scenario
