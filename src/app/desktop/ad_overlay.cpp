/*
 * Paints banners, full-screen ads and the advertiser's page over the game and turns clicks and
 * keys into calls on the ads SDK. handle and draw share away_, which a banner tap can set and the
 * next click or key clears. handle asks the topmost layer first (page, full-screen ad, banners)
 * and draw paints them in the opposite order, so input goes to what is seen on top. Both get their
 * rectangles from the same functions, which keeps click areas and pictures together.
 */
#include "app/desktop/ad_overlay.hpp"

#include <algorithm>
#include <cmath>

#include "ads/ads_service.hpp"

namespace app {

namespace {

engine::AdsSdk* sdk() {
    curbside::AdsService* service = curbside::AdsService::find();
    return service ? &service->sdk() : nullptr;
}

bool inside(SDL_FRect r, float x, float y) {
    return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

}  // namespace

glm::vec2 AdOverlay::window_size() const {
    return canvas_.size();
}

SDL_FRect AdOverlay::close_button(glm::vec2 window) const {
    // In a 1280 by 720 window the side is 57.6 and the button starts at x 1193.6, y 28.8, half a
    // side from the right and top edges. Below a height of 300 the minimum of 24 applies.
    float side = std::max(24.0f, window.y * 0.08f);
    return {window.x - side * 1.5f, side * 0.5f, side, side};
}

void AdOverlay::fill(SDL_FRect r, SDL_Color c) {
    canvas_.fill(r, {static_cast<float>(c.r) / 255, static_cast<float>(c.g) / 255,
                     static_cast<float>(c.b) / 255, static_cast<float>(c.a) / 255});
}

bool AdOverlay::handle(const SDL_Event& e) {
    engine::AdsSdk* ads = sdk();
    if (!ads) return false;
    const bool click = e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT;
    // e.button holds valid data only for mouse button events, so the position is read just for a
    // left press; the uses below test click first.
    const float x = click ? static_cast<float>(e.button.x) : 0;
    const float y = click ? static_cast<float>(e.button.y) : 0;

    if (away_) {  // the advertiser's page: a click or a key brings the player back
        if (click || e.type == SDL_KEYDOWN) {
            away_ = false;
            ads->return_from_banner();
        }
        // Releases and other buttons are claimed too, and the press that closes the page returns
        // here, so it cannot also tap a banner.
        return e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP ||
               e.type == SDL_KEYDOWN || e.type == SDL_KEYUP;
    }
    if (ads->fullscreen_on_screen()) {
        if (click && inside(close_button(window_size()), x, y)) ads->close_fullscreen();
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE) ads->close_fullscreen();
        return e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP ||
               e.type == SDL_KEYDOWN || e.type == SDL_KEYUP || e.type == SDL_FINGERDOWN ||
               e.type == SDL_FINGERUP;
    }
    if (click) {
        const glm::vec2 w = window_size();
        for (const engine::BannerInfo& b : ads->banners_on_screen()) {
            engine::AdScreenRect r = engine::banner_rect(b.size, b.position, static_cast<int>(w.x),
                                                         static_cast<int>(w.y));
            SDL_FRect rect{static_cast<float>(r.x), static_cast<float>(r.y),
                           static_cast<float>(r.width), static_cast<float>(r.height)};
            if (inside(rect, x, y)) {
                // The press is claimed even when tap_banner answers false; away_ only decides
                // whether the page opens.
                away_ = ads->tap_banner(b.kind);
                return true;
            }
        }
    }
    return false;
}

void AdOverlay::draw(double now) {
    engine::AdsSdk* ads = sdk();
    if (!ads) return;
    const glm::vec2 w = window_size();

    for (const engine::BannerInfo& b : ads->banners_on_screen()) {
        engine::AdScreenRect r =
            engine::banner_rect(b.size, b.position, static_cast<int>(w.x), static_cast<int>(w.y));
        SDL_FRect rect{static_cast<float>(r.x), static_cast<float>(r.y),
                       static_cast<float>(r.width), static_cast<float>(r.height)};
        fill(rect, {70, 70, 80, 255});
        fill({rect.x + 2, rect.y + 2, rect.w - 4, rect.h - 4}, {240, 240, 235, 255});
        std::string label = "Test Ad: " + std::string(engine::ad_kind_name(b.kind));
        text_.draw(label, static_cast<int>(std::min(rect.h * 0.4f, 28.0f)), {0.2f, 0.2f, 0.25f, 1},
                   rect, render::TextAlign::Center);
    }

    auto full = ads->fullscreen_on_screen();
    if (full) {
        int number = ads->shown_count(full->kind);
        // A change of count or ad unit marks a new showing, which restarts the countdown; without
        // the reset a second rewarded ad would open as already earned.
        if (number != shown_number_ || full->ad_unit_id != shown_unit_) {
            shown_number_ = number;
            shown_unit_ = full->ad_unit_id;
            shown_since_ = now;
            rewarded_ = false;
        }
        fill({0, 0, w.x, w.y}, {24, 24, 32, 255});
        text_.draw("Test Ad", static_cast<int>(w.y / 9), {1, 1, 1, 1},
                   {0, w.y * 0.25f, w.x, w.y * 0.25f}, render::TextAlign::Center);
        text_.draw(std::string(engine::ad_kind_name(full->kind)) + "  " + full->ad_unit_id,
                   static_cast<int>(w.y / 30), {0.8f, 0.8f, 0.85f, 1},
                   {0, w.y * 0.5f, w.x, w.y * 0.1f}, render::TextAlign::Center);
        if (full->kind == engine::AdKind::Rewarded) {
            double left = kRewardSeconds - (now - shown_since_);
            // rewarded_ limits the SDK call to once per showing. It is made from draw, so closing
            // the ad before the time is up earns nothing here.
            if (left <= 0 && !rewarded_) {
                ads->user_earned_reward();
                rewarded_ = true;
            }
            // Rounded up, so 2.3 seconds left reads 3 s and 0 never shows before the reward is
            // given.
            std::string line =
                rewarded_
                    ? "Reward earned"
                    : "Reward in " +
                          std::to_string(static_cast<int>(std::ceil(std::max(left, 0.0)))) + " s";
            text_.draw(line, static_cast<int>(w.y / 24), {1, 0.85f, 0.3f, 1},
                       {0, w.y * 0.62f, w.x, w.y * 0.1f}, render::TextAlign::Center);
        }
        SDL_FRect close = close_button(w);
        fill(close, {235, 235, 235, 255});
        text_.draw("X", static_cast<int>(close.h * 0.7f), {0.1f, 0.1f, 0.1f, 1}, close,
                   render::TextAlign::Center);
    }

    // Painted last and opaque, so it covers the banners and any full-screen ad.
    if (away_) {
        fill({0, 0, w.x, w.y}, {250, 250, 250, 255});
        text_.draw("The advertiser's page (a test ad). Click to go back to the game.",
                   static_cast<int>(w.y / 28), {0.1f, 0.1f, 0.1f, 1}, {0, 0, w.x, w.y},
                   render::TextAlign::Center);
    }
}

}  // namespace app
