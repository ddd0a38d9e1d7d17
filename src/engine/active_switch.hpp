#pragma once
// Content helpers that switch objects on and off, so that a button or a timer in a scene can
// show or hide a panel without game code: ActiveSwitch on a button's binding, TimedSwitch after
// a number of seconds of scaled time from its own activation (a toast, a delayed hint).

#include "engine/component.hpp"
#include "engine/handle.hpp"

namespace engine {

class ActiveSwitch : public Component {
  public:
    ObjectRef target;
    void set_active(bool active);
    void toggle();
};

class TimedSwitch : public Component {
  public:
    ObjectRef target;
    float seconds = 1;
    bool active = false;  // what the target becomes when the time is up
    void onEnable() override;

  private:
    Routine switch_later();
};

}  // namespace engine

namespace engine {

// Loads a scene of the build at the end of the frame (a button's "back to the menu").
class SceneSwitch : public Component {
  public:
    void load_scene(int build_index);
};

// Keeps its object (a root) when the next scene loads.
class KeepAcrossLoads : public Component {
  public:
    void awake() override;
};

}  // namespace engine
