#pragma once
// The simulated ads as the player sees them in the window.
// Needs: the run's ads service (AdsService::find; none: nothing to show), the window's
// events before the game gets them, and a turn to draw after the game's UI.
// Gives: banners as labelled rectangles in their slots, a tap on one leaving the game for the
// advertiser until the next click; a full-screen ad as a labelled test ad over everything with
// a close button (Escape closes it too), which takes every click and key while it shows. A
// rewarded ad pays once it has been watched for kRewardSeconds.

#include <SDL.h>

#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "render/canvas.hpp"
#include "render/text_atlas.hpp"

namespace app {

class AdOverlay {
  public:
    static constexpr double kRewardSeconds = 5;  // real seconds on screen

    // Drawn on `canvas` at its size; clicks are in the same pixels.
    AdOverlay(render::Canvas& canvas, render::TextAtlas& text) : canvas_(canvas), text_(text) {}

    // Answers true when the event was the ads' (the game must not see it).
    bool handle(const SDL_Event& event);
    // `now`: real seconds, for the rewarded ad's countdown.
    void draw(double now);

  private:
    SDL_FRect close_button(glm::vec2 window) const;
    glm::vec2 window_size() const;
    void fill(SDL_FRect r, SDL_Color c);

    render::Canvas& canvas_;
    render::TextAtlas& text_;
    bool away_ = false;  // in the advertiser's page after a banner tap
    // The full-screen ad being shown: its unit and show count, when it came up, paid or not.
    std::string shown_unit_;
    int shown_number_ = -1;
    double shown_since_ = 0;
    bool rewarded_ = false;
};

}  // namespace app
