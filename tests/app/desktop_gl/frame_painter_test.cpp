// The window's picture of level 1 under its pause dialog: once the pause has settled, frame
// after frame shows the 3D picture kept from before (not drawn again) and the same pixels;
// driving again draws it every frame. At quality 0 a large window's 3D picture is drawn at
// half its pixels a side, so neighbouring pixels pair up, while the UI over it stays sharp.

#include "app/desktop/frame_painter.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string_view>

#include "ads/ads_service.hpp"
#include "app/desktop/gl_session.hpp"
#include "engine/input.hpp"
#include "engine/object.hpp"
#include "engine/runtime.hpp"
#include "engine/store.hpp"
#include "engine/ui.hpp"
#include "engine/widgets.hpp"
#include "render/frame_target.hpp"

namespace {

constexpr glm::ivec2 kSize{1280, 720};
constexpr double kFrame = 1.0 / 60;

class PausedLevel : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(gl.error().empty()) << gl.error();
        engine::RunConfig config;
        config.content_dir = CURBSIDE_CONTENT_DIR;
        config.store = std::shared_ptr<engine::Store>(engine::make_memory_store());
        config.store->set_int("Selected_level", 1);
        config.store->set_int("ConsentAccepted", 1);
        rt = std::make_unique<engine::Runtime>(config);
        rt->ui().set_screen_size([] { return glm::vec2(kSize); });
        rt->launch("Level1");
        run(130);
        ASSERT_TRUE(press("OkButton"));
        run(30);
        painter = std::make_unique<app::FramePainter>(CURBSIDE_CONTENT_DIR, nullptr);
        ASSERT_TRUE(painter->error().empty()) << painter->error();
        close_ad();
    }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) rt->run_frame(kFrame);
    }
    // Escape closes a full-screen test ad, as in the window.
    void close_ad() {
        if (curbside::AdsService* ads = curbside::AdsService::find())
            while (ads->sdk().close_fullscreen()) rt->run_frame(kFrame);
    }
    bool press(std::string_view name) {
        engine::Object* found = nullptr;
        rt->world().for_each_object([&](engine::Object& o) {
            if (o.name() == name && o.active_in_hierarchy()) found = &o;
        });
        auto* button = found ? found->get_component<engine::Button>() : nullptr;
        if (button) button->press();
        return button != nullptr;
    }
    // A frame of the game as the window runs it; the picture, rows top first.
    std::vector<uint8_t> frame(int quality = 5) {
        rt->run_frame(kFrame);
        close_ad();  // the level's interstitials would hide the world
        target.begin(kSize, 0);
        painter->draw(*rt, kSize, app::render_settings(quality), {0, 0}, now += kFrame,
                      static_cast<float>(kFrame));
        target.resolve();
        return target.read();
    }

    app::GlSession gl{nullptr};
    std::unique_ptr<engine::Runtime> rt;
    std::unique_ptr<app::FramePainter> painter;
    render::FrameTarget target;
    double now = 0;
};

// Pixels of two pictures whose colours differ by more than `by` in some channel.
int pixels_differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int by) {
    int n = 0;
    for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4)
        for (size_t c = 0; c < 3; ++c)
            if (std::abs(a[i + c] - b[i + c]) > by) {
                ++n;
                break;
            }
    return n;
}

TEST_F(PausedLevel, ShowsTheKeptPictureUntilTheGameMovesAgain) {
    rt->input().queue_key(engine::Key::Up, true);
    for (int i = 0; i < 20; ++i) frame();
    EXPECT_TRUE(painter->backdrop_redrawn()) << "a moving car's frame is drawn anew";
    rt->input().queue_key(engine::Key::Up, false);
    rt->input().queue_key(engine::Key::Escape, true);  // the player's pause
    frame();
    rt->input().queue_key(engine::Key::Escape, false);
    for (int i = 0; i < 30; ++i) frame();  // the dialog opens, the car's fades settle
    const std::vector<uint8_t> settled = frame();
    int kept = 0;
    for (int i = 0; i < 20; ++i) {
        const std::vector<uint8_t> next = frame();
        kept += painter->backdrop_redrawn() ? 0 : 1;
        // The paused game still creeps on at a ten-thousandth of its speed: a picture drawn
        // again differs in colours' last bits and at most at a wheel's edge.
        EXPECT_LT(pixels_differing(next, settled, 1), 100) << "frame " << i << " of the pause";
    }
    EXPECT_GE(kept, 18);
    ASSERT_TRUE(press("ResumeButton"));
    rt->input().queue_key(engine::Key::Up, true);
    for (int i = 0; i < 20; ++i) frame();
    EXPECT_TRUE(painter->backdrop_redrawn());
    EXPECT_GT(pixels_differing(frame(), settled, 8), kSize.x * kSize.y / 4);
}

TEST_F(PausedLevel, QualityZeroDrawsTheWorldAtHalfScaleUnderASharpUi) {
    // Hard steps between neighbouring pixels: at the city's edges (lane marks on the asphalt,
    // a kerb against the road) a picture drawn at half its pixels a side and filtered up
    // spreads each step over three pixels, none more than half as high; the UI's edges (the
    // minimap's frame) stay as sharp as ever.
    auto hard_steps = [](const std::vector<uint8_t>& p, int x0, int x1, int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; y += 2)
            for (int x = x0; x < x1; ++x) {
                const size_t a = (static_cast<size_t>(y) * kSize.x + static_cast<size_t>(x)) * 4;
                int step = 0;
                for (int c = 0; c < 3; ++c) step += std::abs(p[a + c] - p[a + 4 + c]);
                n += step > 240;
            }
        return n;
    };
    const std::vector<uint8_t> low = frame(0);
    const std::vector<uint8_t> high = frame(5);
    const int world_low = hard_steps(low, 300, 980, 380, 700),
              world_high = hard_steps(high, 300, 980, 380, 700);
    EXPECT_GT(world_high, 100);
    EXPECT_LT(world_low * 4, world_high) << world_low << " against " << world_high;
    const int ui_low = hard_steps(low, 1030, 1270, 120, 360),
              ui_high = hard_steps(high, 1030, 1270, 120, 360);
    EXPECT_GT(ui_high, 20);
    EXPECT_GT(ui_low * 10, ui_high * 8) << ui_low << " against " << ui_high;
}

}  // namespace
