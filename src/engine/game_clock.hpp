#pragma once
// Scaled game time of one run.
// Frame N advances time to time(N) = time(N-1) + min(real duration x time scale, kMaxOwed);
// every hook and routine step of frame N sees time(N). Fixed steps run while fixedTime +
// fixedDeltaTime <= time(N). A long frame (a hitch, a very low frame rate) so moves the game
// on by at most kMaxOwed seconds, and physics runs exactly the steps of that time: the game
// clock and the physics clock never drift apart, so whatever counts time in physics steps (a
// zone's five seconds of standing still) agrees with waits and countdowns at any frame rate.

#include <algorithm>
#include <cstdint>

namespace engine {

class GameClock {
  public:
    static constexpr double kMaxOwed = 0.333;

    void advance(double real_seconds) {
        ++frame_;
        real_delta_ = real_seconds;
        delta_ = std::min(real_seconds * static_cast<double>(time_scale_), kMaxOwed);
        time_ += delta_;
        real_time_ += real_seconds;
    }
    // Sums of frame durations miss exact multiples of the step in the last bits; a billionth
    // of the step absorbs that without starting a step early at tiny time scales.
    bool owes_fixed_step() const {
        return fixed_time_ + fixed_delta_ <= time_ + fixed_delta_ * 1e-9;
    }
    void begin_fixed_step() {
        const double before = fixed_time_;
        fixed_time_ += fixed_delta_;
        // Past the point where the step no longer moves the time (hours of play at a tiny
        // step) the debt is let go rather than owed forever.
        if (fixed_time_ == before) fixed_time_ = time_;
        in_fixed_step_ = true;
    }
    void end_fixed_step() { in_fixed_step_ = false; }

    double time() const { return time_; }
    // Seconds of scaled time of this frame; inside a fixed step, the fixed step's length.
    double delta_time() const { return in_fixed_step_ ? fixed_delta_ : delta_; }
    double unscaled_delta_time() const { return real_delta_; }
    double real_time() const { return real_time_; }  // real seconds since launch
    double fixed_time() const { return fixed_time_; }
    uint64_t frame() const { return frame_; }

    float time_scale() const { return time_scale_; }
    void set_time_scale(float s) { time_scale_ = s < 0 ? 0 : s; }
    double fixed_delta_time() const { return fixed_delta_; }
    void set_fixed_delta_time(double s) {
        if (s > 0) fixed_delta_ = s;
    }

  private:
    uint64_t frame_ = 0;
    double time_ = 0;
    double delta_ = 0;
    double real_delta_ = 0;
    double real_time_ = 0;
    double fixed_time_ = 0;
    double fixed_delta_ = 0.02;
    float time_scale_ = 1;
    bool in_fixed_step_ = false;
};

}  // namespace engine
