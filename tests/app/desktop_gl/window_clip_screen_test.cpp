#include "app/desktop/window_clip_screen.hpp"

#include <gtest/gtest.h>

#include "gl_canvas.hpp"

namespace {

// The clip screen drawn offscreen (640 x 360), with SDL's own event queue.
class ClipScreenTest : public ::testing::Test {
  protected:
    ClipScreenTest() {
        SDL_Init(SDL_INIT_EVENTS);
        gl = std::make_unique<gl_test::GlCanvas>(640, 360);
        screen = std::make_unique<app::WindowClipScreen>(
            gl->canvas(), gl->text(),
            [this] {
                gl->begin();
                return gl->size();
            },
            [] {});
    }
    ~ClipScreenTest() override {
        screen.reset();
        gl.reset();
        SDL_Quit();
    }
    static void push(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        SDL_PushEvent(&e);
    }
    gl_test::Rgba pixel(int x, int y) { return gl->pixel(x, y); }

    std::unique_ptr<gl_test::GlCanvas> gl;
    std::unique_ptr<app::WindowClipScreen> screen;
};

TEST_F(ClipScreenTest, InputEndsTheClipAndAQuitStaysForTheFrameLoop) {
    EXPECT_EQ(screen->poll(), engine::ScreenInput::None);
    for (Uint32 type :
         {SDL_KEYDOWN, SDL_MOUSEBUTTONDOWN, SDL_FINGERDOWN, SDL_CONTROLLERBUTTONDOWN}) {
        push(type);
        EXPECT_EQ(screen->poll(), engine::ScreenInput::Cancel) << type;
    }
    push(SDL_MOUSEMOTION);
    EXPECT_EQ(screen->poll(), engine::ScreenInput::None);

    push(SDL_QUIT);
    EXPECT_EQ(screen->poll(), engine::ScreenInput::Quit);
    // SDL ends a round of polling at a marker it queues, so the quit put back may come in the
    // frame loop's next round.
    bool quit_left = false;
    SDL_Event left;
    for (int round = 0; round < 2 && !quit_left; ++round)
        while (SDL_PollEvent(&left)) quit_left = quit_left || left.type == SDL_QUIT;
    EXPECT_TRUE(quit_left);
}

TEST_F(ClipScreenTest, AccentBarFillsFromTheLeftOnBlack) {
    engine::ClipFrame frame;
    frame.title = "TUVO";
    frame.title_color = {1, 1, 1, 1};
    frame.accent_color = {1, 0.5f, 0, 1};
    frame.accent_fill = 0.5f;
    screen->present(frame);
    // The bar spans x 192..448 when full, at y 187; half of it is drawn.
    gl_test::Rgba filled = pixel(200, 188), empty = pixel(400, 188), corner = pixel(5, 5);
    EXPECT_EQ(filled.r, 255);
    EXPECT_EQ(filled.g, 128);
    EXPECT_EQ(empty.r, 0);
    EXPECT_EQ(corner.r, 0);
    int bright = 0;  // the title, above the bar
    for (int y = 108; y < 180; ++y)
        for (int x = 192; x < 448; ++x) bright += pixel(x, y).r > 200;
    EXPECT_GT(bright, 200);
}

}  // namespace
