#pragma once
// Which scene is which: the game's scenes by their place in the build table
// (content/build.json: Splash, Menu, Level1) and by name. The splash, the level's pause menu
// and its results go to the menu and the results to the next level by place; the menus start
// the level, and autoplay finds the menu, by name.

namespace curbside {

struct GameScenes {
    GameScenes() = delete;

    static constexpr int kMenu = 1;   // build index
    static constexpr int kLevel = 2;  // build index
    static constexpr const char* kMenuName = "Menu";
    static constexpr const char* kLevelName = "Level1";
};

}  // namespace curbside
