#pragma once
// The window's replays: the run recorded from its launch (ReplayRecorder), and at each level's
// result (Level Complete or Level Failed shown) the script so far with checks of that result
// written out: into the data folder's replays/ (replay_<UTC time>_level<N>.scn, the ten newest
// kept), and to the file `--record` named, when one was. `curbside scenario` plays it headless.
//
// The script opens with what the run starts from: the seed, the screen's size, the device's
// memory and local time, and every stored value, then `launch` of the first scene.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/headless/replay_recorder.hpp"

namespace engine {
class Runtime;
}

namespace app {

class WindowRecording {
  public:
    struct Where {
        std::optional<std::filesystem::path> file;    // --record FILE.scn
        std::optional<std::filesystem::path> folder;  // the data folder's replays/
    };
    // Called before the launch: reads the store, the device and the screen size.
    WindowRecording(engine::Runtime& rt, Where where, int first_scene, int screen_w, int screen_h,
                    std::function<void(std::string_view)> log);

    void command(const std::string& line);  // "ad close", before the next frame
    void after_frame(engine::Runtime& rt, double seconds);

    static constexpr size_t kKept = 10;  // replays kept in the folder

  private:
    void write(engine::Runtime& rt, bool complete);

    ReplayRecorder recorder_;
    Where where_;
    std::function<void(std::string_view)> log_;
    bool result_shown_ = false;
};

// The store's every value as `store set-int|set-float|set-string KEY VALUE` lines, after a
// `store clear`.
std::vector<std::string> store_lines(engine::Runtime& rt);

}  // namespace app
