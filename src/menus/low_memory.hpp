#pragma once
// The low-memory watcher. When first activated it keeps its object (the root of its tree)
// for the rest of the run; on a device of 1024 MB or less it also subscribes to the system's
// low-memory warning, and each warning then shrinks the render resolution to 85 % of the size
// in force at that moment (floored, windowed).
//
// There is no guard against copies: each copy that a scene load brings survives and
// subscribes too, and a warning then shrinks once per copy. It belongs in a scene loaded once
// per run (the splash).

#include "engine/component.hpp"
#include "engine/device.hpp"

namespace curbside {

class LowMemory : public engine::Component {
  public:
    static constexpr int kMaxWatchedMemoryMb = 1024;
    static constexpr float kShrink = 0.85f;

    void start() override;
    void onDestroy() override;

  private:
    void lowMemoryWarning();

    // The device's id of this watcher's subscription, while it has one (lives as long as
    // the component; given back at its destruction).
    engine::Device::LowMemoryHandlerId subscription_ = 0;
    bool subscribed_ = false;
};

}  // namespace curbside
