#pragma once
// Plays a scenario script against the game, headless and deterministic: each frame lasts the
// script's frame time, the device clock moves with the frames, no wall clock is read.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/desktop/game_picture.hpp"
#include "app/scenario/scenario_script.hpp"
#include "engine/input.hpp"
#include "engine/value.hpp"

namespace engine {
class Runtime;
class Store;
class HeadlessDevice;
class ScriptedClock;
}  // namespace engine

namespace scenario {

class AdsSetup;

class Runner {
  public:
    struct Options {
        std::filesystem::path content_dir;
        bool verbose = false;
    };
    Runner(Options options, std::ostream& out);
    ~Runner();

    // Runs the whole script; answers the exit code (0 all passed, 1 a check failed, 2 a script
    // error).
    int run(std::string_view script);

    // The names of the language's commands, in the order of its table.
    static std::vector<std::string_view> command_names();

  private:
    using Words = std::span<const std::string>;
    void execute(const Line& line);

    // One row of the language's table (scenario_runner.cpp): a command, the words it takes
    // after its name, and what runs it. Words that do not fit are refused with `usage`, or
    // "<name> takes N words" when it has none.
    struct Command {
        std::string_view name;
        size_t fewest, most;
        void (Runner::*run)(const std::string& cmd, Words args);
        const char* usage;
    };
    static constexpr size_t kAnyWords = static_cast<size_t>(-1);
    static const Command kCommands[];
    void store_command(const std::string& cmd, Words args);
    void seed_command(const std::string& cmd, Words args);
    void frame_time_command(const std::string& cmd, Words args);
    void clock_command(const std::string& cmd, Words args);
    void device_command(const std::string& cmd, Words args);
    void launch_command(const std::string& cmd, Words args);
    void relaunch_command(const std::string& cmd, Words args);
    void frames_command(const std::string& cmd, Words args);
    void wait_command(const std::string& cmd, Words args);
    void wait_until_command(const std::string& cmd, Words args);
    void key_command(const std::string& cmd, Words args);
    void click_command(const std::string& cmd, Words args);
    void slide_command(const std::string& cmd, Words args);
    void tap_command(const std::string& cmd, Words args);
    void input_command(const std::string& cmd, Words args);
    void pad_frames_command(const std::string& cmd, Words args);
    void tap_on_command(const std::string& cmd, Words args);
    void drag_command(const std::string& cmd, Words args);
    void call_command(const std::string& cmd, Words args);
    void set_command(const std::string& cmd, Words args);
    void activate_command(const std::string& cmd, Words args);
    void screenshot_command(const std::string& cmd, Words args);
    void view_command(const std::string& cmd, Words args);
    void low_memory_command(const std::string& cmd, Words args);
    void player_command(const std::string& cmd, Words args);
    void expect_command(const std::string& cmd, Words args);
    void print_command(const std::string& cmd, Words args);
    void expect_log_command(const std::string& cmd, Words args);
    void expect_no_log_command(const std::string& cmd, Words args);
    void expect_log_count_command(const std::string& cmd, Words args);

    // Queries: the answer, or "none" for what names nothing. Throws ScriptError for bad ones.
    std::string query(Words words);
    std::string picture_query(Words words);
    size_t query_arity(Words words) const;

    void launch(Words args);
    void end_run();
    void frame();
    void frames(int n);
    // Frames that last at least `seconds` (at least one); throws ScriptError past kMaxFrames.
    int frames_for(double seconds);
    static constexpr int kMaxFrames = 2'147'483'647;  // as many as `frames N` can ask
    engine::Runtime& game();
    [[noreturn]] void error(const std::string& reason);
    void fail(const std::string& expected, const std::string& found);
    void pass();
    AdsSetup& ads_setup();
    void ads_command(const std::string& cmd, Words args);
    void ad_command(const std::string& cmd, Words args);
    std::string ad_unit(const std::string& word);
    std::vector<engine::Value> arguments(const std::vector<engine::TypeDesc>& params, Words words);

    Options options_;
    std::ostream& out_;
    Report report_;
    int line_ = 0;
    std::shared_ptr<engine::Store> store_;
    std::shared_ptr<engine::HeadlessDevice> device_;
    std::unique_ptr<engine::Runtime> rt_;
    uint32_t seed_ = 1;
    double frame_time_ = 1.0 / 60.0;
    std::vector<std::string> log_;  // every line of every run of the script
    size_t log_cursor_ = 0;
    std::vector<engine::Key> release_after_frame_;
    bool release_pointer_after_frame_ = false;
    std::unique_ptr<AdsSetup> ads_;               // the ads SDK's set-up, read at the first launch
    std::unique_ptr<app::PictureFacts> picture_;  // what the last screenshot showed
    bool overhead_ = false;                       // screenshots from the overhead view
};

}  // namespace scenario
