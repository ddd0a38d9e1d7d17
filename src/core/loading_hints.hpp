#pragma once
// The loading screen's hint switch, class-wide: the main menu sets it from its setting when it
// starts, the gameplay scene's hint display reads it, and it keeps its value for the rest of
// the run. Off at the start of every run. It lives here, on the floor both stand on, so that
// the menus reach it without knowing the gameplay layer.

namespace curbside {

class LoadingHints {
  public:
    LoadingHints() = delete;

    static bool enabled;
};

}  // namespace curbside
