/*
 * Checks how ads are drawn over the game and which clicks and keys they keep from it. A test loads
 * an ad through the service's SDK, lets settle() bring the result in, then draws offscreen or
 * sends a hand-made SDL event. The overlay's handle() answers true when it kept the event and
 * false when the event is left to the game. Two clocks are at work: settle() moves the SDK's,
 * while draw() is given the overlay's time directly.
 */
#include "app/desktop/ad_overlay.hpp"

#include <gtest/gtest.h>

#include <atomic>

#include "ads/ads_service.hpp"
#include "engine/runtime.hpp"
#include "gl_canvas.hpp"

namespace {

// A run with an ads service whose loads fill at once, drawn offscreen into a 640 x 360
// picture (no display needed).
class AdOverlayTest : public ::testing::Test {
  protected:
    AdOverlayTest() {
        overlay = std::make_unique<app::AdOverlay>(gl.canvas(), gl.text());
        engine::AdsSdkConfig config;
        // With no latency, the small step that settle() takes is enough for a load to fill.
        config.init_latency = 0;
        config.load_latency = 0;
        service = &curbside::AdsService::install(rt, config);
    }
    // The overlay was built on the canvas and text of `gl`, so it has to go before them.
    ~AdOverlayTest() override { overlay.reset(); }

    engine::AdsSdk& sdk() { return service->sdk(); }
    void settle() { service->advance_to(sdk().now() + 0.01); }
    bool click(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        return overlay->handle(e);
    }
    bool key(SDL_Keycode k) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k;
        return overlay->handle(e);
    }
    gl_test::Rgba pixel(int x, int y) { return gl.pixel(x, y); }
    void draw(double now = 0) {
        // Clears the picture to black first, so a pixel that no ad covers reads 0.
        gl.begin();
        overlay->draw(now);
    }

    engine::Runtime rt{engine::RunConfig{}};
    curbside::AdsService* service = nullptr;
    gl_test::GlCanvas gl{640, 360};
    std::unique_ptr<app::AdOverlay> overlay;
};

TEST_F(AdOverlayTest, BannerIsDrawnInItsSlotAndATapLeavesUntilTheNextClick) {
    engine::BannerView banner(sdk(), "banner-unit", engine::AdSize::banner(),
                              engine::AdPosition::Bottom);
    banner.load(engine::AdRequest());
    settle();
    ASSERT_EQ(sdk().banners_on_screen().size(), 1u);
    draw();
    // 320 x 50 at the bottom, centred: x 160..480, y 310..360.
    gl_test::Rgba inside = pixel(170, 320);
    EXPECT_EQ(inside.r, 240);
    EXPECT_EQ(pixel(150, 320).r, 0);  // left of the slot
    EXPECT_EQ(pixel(170, 300).r, 0);  // above it

    EXPECT_FALSE(click(100, 100));  // not on the banner: the game's
    // This tap sends the player to the advertiser. The next click is kept wherever it lands, even
    // at 10, 10 outside the banner, and only the one after it reaches the game.
    EXPECT_TRUE(click(300, 335));
    EXPECT_TRUE(click(10, 10));  // back from the advertiser
    EXPECT_FALSE(click(10, 10));
    EXPECT_FALSE(key(SDLK_ESCAPE));
}

TEST_F(AdOverlayTest, FullScreenAdTakesEveryClickAndKeyUntilClosed) {
    engine::InterstitialAd ad(sdk(), "interstitial-unit");
    ad.load(engine::AdRequest());
    settle();
    ad.show();
    settle();
    ASSERT_TRUE(sdk().fullscreen_on_screen());
    draw();
    EXPECT_GT(pixel(320, 340).r, 0);  // covers the whole window

    // Clicks off the close button and keys other than Escape are kept from the game but leave the
    // ad open.
    EXPECT_TRUE(click(320, 180));
    EXPECT_TRUE(key(SDLK_RETURN));
    EXPECT_TRUE(sdk().fullscreen_on_screen());
    EXPECT_TRUE(click(611, 29));  // the close button, top right
    EXPECT_FALSE(sdk().fullscreen_on_screen());
    EXPECT_FALSE(click(320, 180));
}

TEST_F(AdOverlayTest, EscapeClosesAFullScreenAd) {
    engine::InterstitialAd ad(sdk(), "interstitial-unit");
    ad.load(engine::AdRequest());
    settle();
    ad.show();
    settle();
    // The key has to be reported as kept, so that the Escape that closes the ad does not also
    // reach the game.
    EXPECT_TRUE(key(SDLK_ESCAPE));
    EXPECT_FALSE(sdk().fullscreen_on_screen());
}

TEST_F(AdOverlayTest, RewardedAdPaysOnceWatchedLongEnough) {
    engine::RewardedAd ad(sdk(), "rewarded-unit");
    std::atomic<int> rewards = 0;
    ad.on_user_earned_reward([&](const engine::Reward&) { ++rewards; });
    ad.load(engine::AdRequest());
    settle();
    ad.show();
    settle();
    // The watching time counts from the ad's first draw, not from 0: the second draw comes half a
    // second short of kRewardSeconds after it.
    draw(100);
    draw(100 + app::AdOverlay::kRewardSeconds - 0.5);
    key(SDLK_ESCAPE);  // closed early: no reward
    settle();
    EXPECT_EQ(rewards, 0);

    ad.load(engine::AdRequest());
    settle();
    ad.show();
    settle();
    draw(200);
    draw(200 + app::AdOverlay::kRewardSeconds);
    // Another draw past the limit must not pay again. The total is 1 because the first showing
    // paid nothing and this one pays once.
    draw(200 + app::AdOverlay::kRewardSeconds + 1);
    key(SDLK_ESCAPE);
    settle();
    EXPECT_EQ(rewards, 1);
}

}  // namespace
