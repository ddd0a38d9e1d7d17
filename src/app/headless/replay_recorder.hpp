#pragma once
// A replay: a run written down as a scenario script as it plays, so that `curbside scenario`
// plays it again headless to the same end. Each frame's length and the input events the frame
// applied (Input::applied: keys, the pointer, a pad's axes, in their order) are written as
// `frame-time`, `input ...` and `frames N` lines, runs of frames alike folded into one; lines
// of the front-end's own that are no input (`ad close`, the user closing a full-screen ad)
// go in before the frame they came before. The script opens with the lines that prepare the
// run (store, seed, launch) and closes with `expect` lines of its outcome.
//
// Kept small: an axis event that changes nothing (the same value, and the pad already the
// last device used) is left out, and a run of frames whose only events move the pad's stick
// and triggers is one `pad-frames S,T,B ...` line, in the steps a pad reports, so that a pad driven
// ten minutes at 60 frames a second stays well under a megabyte. Cost: a few comparisons per frame,
// a short line per event.

#include <array>
#include <string>
#include <vector>

#include "engine/input.hpp"

namespace app {

class ReplayRecorder {
  public:
    // `opening`: the script's first lines, each a whole line without its newline.
    explicit ReplayRecorder(const std::vector<std::string>& opening);

    // A line of the front-end's own to run before the next frame, e.g. "ad close".
    void command(const std::string& line);
    // One frame that lasted `seconds` of real time and began by applying `events`.
    void frame(double seconds, const std::vector<engine::Input::Event>& events);

    // The script so far, then the lines given (the outcome's checks).
    std::string script(const std::vector<std::string>& closing = {});
    size_t frames_recorded() const { return frames_; }
    size_t size() const { return text_.size(); }  // bytes written so far

    // An event as an `input` line: "input key Up down", "input axis Steer 0.25",
    // "input pointer down 640 360".
    static std::string input_line(const engine::Input::Event& e);

  private:
    void flush();  // writes the pending `frames N` or `pad-frames ...`
    bool pad_token(std::string& token) const;
    bool changes_nothing(const engine::Input::Event& e) const;
    void follow(const engine::Input::Event& e);  // the input's state as the replay will have it

    std::string text_;
    double frame_seconds_ = -1;  // the frame-time in force in the script; -1 before the first
    int pending_ = 0;            // frames of that length with no events, not yet written
    std::string pad_run_;        // the tokens of a pending pad-frames line
    int pad_count_ = 0;
    size_t frames_ = 0;
    std::vector<engine::Input::Event> kept_;  // this frame's events that change something
    // What the input holds, as the replayed events leave it.
    std::array<float, static_cast<size_t>(engine::PadAxis::Count)> axes_{};
    engine::InputDevice last_device_ = engine::InputDevice::Pointer;
    bool pointer_held_ = false;
};

}  // namespace app
