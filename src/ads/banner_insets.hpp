#pragma once
// Keeps the game's UI clear of the banners on screen, as a phone's UI keeps clear of a notch.
// Needs: the run's Ui and its screen size; the ads service, if the game has made one.
// Gives: the Ui's obstacles, the banners' rectangles where the ad layer puts them (their own
// position and size are the ad layer's), in screen pixels with y up; while the level's scene
// runs, also the top banner's room, banner or not.

namespace engine {
class Runtime;
}

namespace curbside {

void keep_ui_clear_of_banners(engine::Runtime& rt);

}  // namespace curbside
