/*
 * Turns frames and input events into script text, folding runs of frames as it goes. frame() drops
 * events without effect, judged against the input state that follow() tracks, then either extends
 * a run of pad tokens or writes input lines and counts the frame. An open run waits in pending_ or
 * pad_run_ and must be flushed before other text is appended, or the lines would come out of
 * order.
 */
#include "app/headless/replay_recorder.hpp"

#include <cmath>
#include <cstdio>

namespace app {

namespace {

// Shortest decimal that reads back as the same float (positions, axes) or double (seconds).
std::string exact(double v, int digits) {
    // The longest result at 17 digits, such as -1.2345678901234567e-308, takes 24 characters, so
    // it fits.
    char text[40];
    std::snprintf(text, sizeof text, "%.*g", digits, v);
    return text;
}

const char* axis_name(engine::PadAxis a) {
    switch (a) {
        case engine::PadAxis::Steer:
            return "Steer";
        case engine::PadAxis::Throttle:
            return "Throttle";
        case engine::PadAxis::Brake:
            return "Brake";
        case engine::PadAxis::Count:
            break;
    }
    return "?";
}

}  // namespace

ReplayRecorder::ReplayRecorder(const std::vector<std::string>& opening) {
    for (const std::string& line : opening) text_.append(line).push_back('\n');
}

// At most one of the two runs is open at a time, because frame() closes one before it extends the
// other.
void ReplayRecorder::flush() {
    if (pending_ > 0) {
        text_.append("frames ").append(std::to_string(pending_)).push_back('\n');
        pending_ = 0;
    }
    if (pad_count_ > 0) {
        // Each token in pad_run_ brings its own leading space.
        text_.append("pad-frames").append(pad_run_).push_back('\n');
        pad_run_.clear();
        pad_count_ = 0;
    }
}

void ReplayRecorder::command(const std::string& line) {
    flush();
    text_.append(line).push_back('\n');
}

bool ReplayRecorder::changes_nothing(const engine::Input::Event& e) const {
    if (e.type != engine::Input::Event::AxisEvent) return false;
    const float v = e.position.x;
    // A repeated value still matters when it hands control back to the pad: 0.5 again after a
    // pointer press is kept, while 0.05 again is dropped, being too small to change the device.
    return v == axes_[static_cast<size_t>(e.axis)] &&
           (std::abs(v) <= 0.1f || last_device_ == engine::InputDevice::Pad);
}

// Input::begin_frame's rules for the state a later event's effect depends on.
void ReplayRecorder::follow(const engine::Input::Event& e) {
    using E = engine::Input::Event;
    switch (e.type) {
        case E::KeyEvent:
            if (e.down) last_device_ = e.from;
            break;
        case E::PointerEvent:
            // Only a fresh press makes the pointer the last device; a further down event while it
            // is held does not.
            if (e.down && !pointer_held_) last_device_ = engine::InputDevice::Pointer;
            pointer_held_ = e.down;
            break;
        case E::PointerMove:
            break;
        case E::AxisEvent:
            axes_[static_cast<size_t>(e.axis)] = e.position.x;
            if (std::abs(e.position.x) > 0.1f) last_device_ = engine::InputDevice::Pad;
            break;
    }
}

// This frame's events as one pad-frames token, "steer,throttle,brake" in the pad's steps with an
// axis left out empty ("-13315,,"), when they are that: each a pad axis at most once, each at a
// whole step of its travel (a pad reports -32767 .. 32767, as the window reads it).
bool ReplayRecorder::pad_token(std::string& token) const {
    if (kept_.empty()) return false;
    std::array<std::string, 3> steps;
    for (const engine::Input::Event& e : kept_) {
        if (e.type != engine::Input::Event::AxisEvent) return false;
        const auto i = static_cast<size_t>(e.axis);
        // A second event on the same axis would overwrite the first, so such a frame is written as
        // input lines instead.
        if (i >= steps.size() || !steps[i].empty()) return false;
        const float v = e.position.x;
        const long step = std::lround(static_cast<double>(v) * 32767);
        // The step must give back the identical float: 0.5 rounds to step 16384, which reads back
        // as about 0.500015, so that frame gets an input line.
        if (std::abs(step) > 32767 || static_cast<float>(step) / 32767.0f != v) return false;
        steps[i] = std::to_string(step);
    }
    token = steps[0] + "," + steps[1] + "," + steps[2];
    return true;
}

void ReplayRecorder::frame(double seconds, const std::vector<engine::Input::Event>& events) {
    ++frames_;
    if (seconds != frame_seconds_) {
        // Frames still pending lasted the old length, so they are written before the new
        // frame-time takes over.
        flush();
        text_.append("frame-time ").append(exact(seconds, 17)).push_back('\n');
        frame_seconds_ = seconds;
    }
    // The events that change something, in their order, followed as they come.
    kept_.clear();
    for (const engine::Input::Event& e : events) {
        if (changes_nothing(e)) continue;
        kept_.push_back(e);
        // Followed inside the loop so that a later event of the same frame is judged against the
        // state this one leaves.
        follow(e);
    }
    if (std::string token; pad_token(token)) {
        if (pending_ > 0) flush();
        pad_run_.append(" ").append(token);
        if (++pad_count_ == 24) flush();  // lines a reader can take in
        return;
    }
    // The frame's events go before the count that includes it: three quiet frames, a key press and
    // two more quiet frames give "frames 3", the key line, then "frames 3".
    if (!kept_.empty() || pad_count_ > 0) flush();
    for (const engine::Input::Event& e : kept_) text_.append(input_line(e)).push_back('\n');
    ++pending_;
}

std::string ReplayRecorder::input_line(const engine::Input::Event& e) {
    using E = engine::Input::Event;
    const std::string at = exact(e.position.x, 9) + " " + exact(e.position.y, 9);
    switch (e.type) {
        case E::KeyEvent:
            return std::string("input key ")
                .append(engine::key_name(e.key))
                .append(e.down ? " down" : " up")
                .append(e.from == engine::InputDevice::Pad ? " pad" : "");
        case E::AxisEvent:
            return std::string("input axis ").append(axis_name(e.axis)) + " " +
                   exact(e.position.x, 9);
        case E::PointerEvent:
            return std::string("input pointer ").append(e.down ? "down " : "up ") + at;
        case E::PointerMove:
            return "input pointer move " + at;
    }
    return "";
}

std::string ReplayRecorder::script(const std::vector<std::string>& closing) {
    // Closes the open run so that its frames are in the text. The closing lines go into a copy
    // only, so recording can continue afterwards.
    flush();
    std::string all = text_;
    for (const std::string& line : closing) all.append(line).push_back('\n');
    return all;
}

}  // namespace app
