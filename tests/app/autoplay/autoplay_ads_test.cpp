// The driver and the full-screen ads: on a fresh store the app-open test ad comes up over the
// menu, and in a window it covers the game and takes its clicks; the driver closes each one
// after a moment, as a player would, and plays on with nothing over the game.

#include <gtest/gtest.h>

#include <algorithm>

#include "ads/ads_service.hpp"
#include "app/autoplay/autoplay_player.hpp"
#include "core/game_scenes.hpp"
#include "engine/runtime.hpp"
#include "engine/store.hpp"
#include "gameplay/road_graph.hpp"

namespace {

TEST(AutoplayAds, TheDriverClosesEachFullScreenAdAndWinsTheLevel) {
    engine::RunConfig config;
    config.content_dir = CURBSIDE_CONTENT_DIR;
    config.store = std::shared_ptr<engine::Store>(engine::make_memory_store());
    engine::Runtime rt(config);
    rt.launch(curbside::GameScenes::kMenuName);
    app::AutoPlayer player = app::AutoPlayer::sighted({1});
    player.closes_ads = true;  // as the window's autoplay has it

    const double frame = 1.0 / 30;
    int ads_seen = 0;
    double on_screen = 0, longest = 0;  // seconds a full-screen ad has been up, and the most
    for (double played = 0; !player.done() && played < 1200; played += frame) {
        rt.run_frame(frame);
        player.step(rt);
        curbside::AdsService* ads = curbside::AdsService::find();
        if (ads && ads->sdk().fullscreen_on_screen()) {
            if (on_screen == 0) ++ads_seen;
            on_screen += frame;
            longest = std::max(longest, on_screen);
        } else {
            on_screen = 0;
        }
    }
    EXPECT_GE(ads_seen, 1) << "a fresh store shows the app-open ad";
    EXPECT_LT(longest, 1.0) << "each ad is closed within a player's moment";
    ASSERT_EQ(player.reports().size(), 1u);
    EXPECT_TRUE(player.reports()[0].passed) << player.reports()[0].note;
}

}  // namespace
