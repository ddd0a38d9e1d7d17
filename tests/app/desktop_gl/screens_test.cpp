// The real menus and level 1, driven by the scripts in tests/scenarios/screens through the
// program and drawn by their `screenshot` command at the display's 1920 x 1080, checked pixel
// by pixel where the scenes put their widgets and shapes.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <set>

#include "child_process.hpp"
#include "engine/png_reading.hpp"
#include "test_folder.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using png_test::Picture;
using png_test::Pixel;

// Runs `curbside scenario SCRIPT` with its output in `output`; answers the exit code (-1 when
// it did not exit normally).
int run_scenario(const fs::path& script, const fs::path& output) {
    return child_process::run({CURBSIDE_BINARY, "scenario", script.string()}, STDOUT_FILENO,
                              output);
}

fs::path scripts() {
    return fs::path(CURBSIDE_SOURCE_DIR) / "tests" / "scenarios" / "screens";
}

// The pictures go where CURBSIDE_SHOT_DIR says, and stay there; else into a folder of this
// process beside the program in the build tree, removed afterwards.
struct ShotDir {
    fs::path path;
    bool keep = false;
};

ShotDir choose_shot_dir() {
    const char* dir = std::getenv("CURBSIDE_SHOT_DIR");
    if (dir && *dir) return {dir, true};
    return {fs::path(CURBSIDE_BINARY).parent_path() / ("screens_" + std::to_string(getpid()))};
}

struct Rect {
    int x, y, w, h;  // 1920 x 1080 pixels, y down
};

int count_pixels(const Picture& pic, Rect r, const std::function<bool(Pixel)>& which) {
    int n = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) n += which(pic.at(x, y));
    return n;
}

bool dark(Pixel p) {
    return p.r < 100 && p.g < 100 && p.b < 100;
}

bool white(Pixel p) {
    return p.r > 200 && p.g > 200 && p.b > 200;
}

const Pixel kPrimary{255, 159, 28, 255};   // the face of a primary button, the drop-off orange
const Pixel kSecondary{43, 76, 126, 255};  // a secondary button's deep blue
const Pixel kPanel{242, 242, 230, 255};    // the Panel sprite
const Pixel kBanner{240, 240, 235, 255};   // the test banner in the top slot

class Screens : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        shots = choose_shot_dir();
        fs::create_directories(shot_dir());
        setenv("CURBSIDE_SHOT_DIR", shot_dir().c_str(), 1);
        for (const char* script :
             {"menu_screens", "level_in_play", "coin_counters", "reward_focus", "walker_joystick",
              "fail_reasons", "banner_room", "shop_purchase", "parking_indicator"})
            exit_codes[script] = run_scenario(scripts() / (std::string(script) + ".scn"),
                                              shot_dir() / (std::string(script) + ".out"));
        for (const char* shot : {"menu",
                                 "vehicle_browser",
                                 "driver_carousel",
                                 "level_objective",
                                 "level_in_play",
                                 "coins_menu",
                                 "coins_shop",
                                 "coins_showroom",
                                 "reward_focus",
                                 "walker_joystick",
                                 "walker_no_joystick",
                                 "fail_reason_time",
                                 "fail_reason_water",
                                 "fail_reason_road",
                                 "hud_banner_on",
                                 "hud_banner_off",
                                 "shop_owned",
                                 "shop_spend",
                                 "parking_indicator",
                                 "parking_no_indicator",
                                 "parking_indicator_800",
                                 "parking_no_indicator_800"})
            if (fs::exists(shot_dir() / (std::string(shot) + ".png")))
                pictures[shot] = png_test::read(shot_dir() / (std::string(shot) + ".png"));
    }
    static void TearDownTestSuite() {
        if (!shots.keep) {
            fs::remove_all(shot_dir());
            unsetenv("CURBSIDE_SHOT_DIR");
        }
    }
    void SetUp() override {
        for (auto& [script, code] : exit_codes)
            ASSERT_EQ(code, 0) << script << ".scn failed; its output is in "
                               << (shot_dir() / (script + ".out"));
    }

    static const Picture& picture(const std::string& shot) {
        static const Picture none;
        auto it = pictures.find(shot);
        if (it == pictures.end()) {
            ADD_FAILURE() << "no " << shot << ".png";
            return none;
        }
        return it->second;
    }

    struct Spot {
        const char* what;
        int x, y;
        Pixel colour;
    };
    static void expect_spots(const std::string& shot, const std::vector<Spot>& spots) {
        const Picture& pic = picture(shot);
        if (pic.width != 1920 || pic.height != 1080) return;
        for (const Spot& s : spots) {
            Pixel p = pic.at(s.x, s.y);
            EXPECT_NEAR(p.r, s.colour.r, 3) << shot << ": " << s.what;
            EXPECT_NEAR(p.g, s.colour.g, 3) << shot << ": " << s.what;
            EXPECT_NEAR(p.b, s.colour.b, 3) << shot << ": " << s.what;
        }
    }

    static const fs::path& shot_dir() { return shots.path; }

    static inline ShotDir shots;
    static inline std::map<std::string, int> exit_codes;
    static inline std::map<std::string, Picture> pictures;
};

TEST_F(Screens, EveryScreenIsAFullDrawnPicture) {
    for (const char* shot :
         {"menu", "vehicle_browser", "driver_carousel", "level_objective", "level_in_play"}) {
        const Picture& pic = picture(shot);
        ASSERT_EQ(pic.width, 1920) << shot;
        ASSERT_EQ(pic.height, 1080) << shot;
        std::set<uint32_t> colours;
        for (int y = 0; y < pic.height; y += 8)
            for (int x = 0; x < pic.width; x += 8) {
                Pixel p = pic.at(x, y);
                colours.insert((uint32_t{p.r} << 16) | (p.g << 8) | p.b);
            }
        EXPECT_GE(colours.size(), 6u) << shot;
    }
    // Each screen shows something of its own, not the first one again.
    EXPECT_NE(picture("menu").rgba, picture("vehicle_browser").rgba);
    EXPECT_NE(picture("vehicle_browser").rgba, picture("driver_carousel").rgba);
    EXPECT_NE(picture("level_objective").rgba, picture("level_in_play").rgba);
}

TEST_F(Screens, MainMenuHasItsButtonsOverTheCityUnderTheBanner) {
    // The canvas lays out in the 1920 x 990 below the top banner, at 990 / 1080 of its size:
    // Play at 758, 485, 403 x 137 and Settings at 538, 686, 275 x 101 (y down). Behind them the
    // city, not a flat backdrop (menu_screens.scn names the blocks seen through the object-id
    // pass).
    expect_spots("menu", {
                             {"the test banner in the top slot", 960, 20, kBanner},
                             {"Play, off its label", 770, 495, kPrimary},
                             {"Settings, off its label", 550, 700, kSecondary},
                         });
    const Picture& pic = picture("menu");
    if (pic.width != 1920) return;
    EXPECT_GT(count_pixels(pic, {758, 485, 403, 137}, dark), 300) << "the Play label";
    for (auto [x, y] : {std::pair{250, 750}, std::pair{1180, 470}}) {
        std::set<uint32_t> colours;
        for (int dy = 0; dy < 100; dy += 2)
            for (int dx = 0; dx < 100; dx += 2) {
                const Pixel p = pic.at(x + dx, y + dy);
                colours.insert((uint32_t{p.r} << 16) | (p.g << 8) | p.b);
            }
        EXPECT_GE(colours.size(), 20u) << "the city behind the menu at " << x << ", " << y;
    }
}

TEST_F(Screens, VehicleBrowserShowsTheShownCarOnItsTurntable) {
    // What the stage camera shows of the turntable is checked by its script through the
    // object-id pass (object-at); here the widgets over it.
    expect_spots("vehicle_browser", {
                                        {"Start", 1580, 945, kPrimary},
                                        {"the next-vehicle button", 1230, 535, kPrimary},
                                        {"the test banner in the top slot", 960, 20, kBanner},
                                    });
}

TEST_F(Screens, DriverCarouselShowsTheThreeDriversThroughTheShowroomCamera) {
    // The camera looks along -x at the ring (radius 3 about x 0, z 10) from x 9: Max at the
    // front in the middle, Rosa (120 degrees) behind on the right, Vince (240) on the left,
    // smaller for being farther away (menu_screens.scn checks which driver is drawn where);
    // each wears a look of its own: a red, a blue and a green shirt.
    const Picture& pic = picture("driver_carousel");
    if (pic.width != 1920) return;
    auto shirt = [&](int cx, int cy, char hue) {
        return count_pixels(pic, {cx - 30, cy - 30, 60, 60}, [hue](Pixel p) {
            const int hi = std::max({p.r, p.g, p.b}), lo = std::min({p.r, p.g, p.b});
            const char h = hi == p.r ? 'r' : hi == p.g ? 'g' : 'b';
            return hi - lo > 50 && h == hue;
        });
    };
    EXPECT_GT(shirt(959, 400, 'r'), 100) << "Max";
    EXPECT_GT(shirt(1249, 380, 'b'), 20) << "Rosa";
    EXPECT_GT(shirt(669, 380, 'g'), 20) << "Vince";
}

TEST_F(Screens, ObjectiveDialogStandsOverTheLevelWithItsText) {
    // The level keeps the top banner's 90 pixels free, banner or not, so the canvas lays out in
    // the 1920 x 990 below them at 990 / 1080 of its size: the panel is 410, 291, 1100 x 587;
    // its label 465, 409, 990 x 293; OK 823, 750, 275 x 101.
    expect_spots("level_objective", {
                                        {"the panel", 447, 328, kPanel},
                                        {"the panel under the label", 960, 726, kPanel},
                                        {"OK", 832, 759, kPrimary},
                                    });
    // The level behind the dialog is dimmed: darker than the same spot once it is gone.
    const Picture& veiled = picture("level_objective");
    const Picture& clear = picture("level_in_play");
    if (veiled.width == 1920 && clear.width == 1920)
        for (auto [x, y] : {std::pair{100, 100}, std::pair{1800, 800}}) {
            Pixel d = veiled.at(x, y), c = clear.at(x, y);
            EXPECT_LT(d.r + d.g + d.b, (c.r + c.g + c.b) * 6 / 10 + 10) << x << ", " << y;
        }
    const Picture& pic = picture("level_objective");
    if (pic.width != 1920) return;
    EXPECT_GT(count_pixels(pic, {465, 409, 990, 293}, dark), 300) << "the objective's text";
    // No text strays onto the panel beside or below the label.
    EXPECT_EQ(count_pixels(pic, {412, 409, 51, 293}, dark), 0) << "left of the label";
    EXPECT_EQ(count_pixels(pic, {1457, 409, 51, 293}, dark), 0) << "right of the label";
    // (OK, where the keyboard focus starts, wears its ring from 9 pixels above it.)
    EXPECT_EQ(count_pixels(pic, {412, 702, 1096, 36}, dark), 0) << "under the label";
    EXPECT_GT(count_pixels(pic, {818, 739, 285, 10}, dark), 1000) << "the focus ring round OK";
}

TEST_F(Screens, LevelInPlayCentresTheCityOnThePlayersVehicle) {
    // The chase camera's picture (the vehicle, the streets, the blocks) is checked by
    // level_in_play.scn through the object-id pass; here the HUD over it.
    // Laid out below the top banner's room (the objective dialog's test): the pause button is
    // 1773, 127, 110 x 110 and the countdown's label 823, 127, 275 x 73.
    expect_spots("level_in_play", {
                                      {"the pause button", 1810, 182, kPrimary},
                                  });
    const Picture& pic = picture("level_in_play");
    if (pic.width != 1920) return;
    EXPECT_GT(count_pixels(pic, {869, 127, 183, 73}, white), 100) << "the countdown";
}

// The rectangles a script printed (`print rect`: "= x y w h", y up from the bottom), in order,
// as picture rectangles (y down).
std::vector<Rect> printed_rects(const fs::path& output, int picture_height) {
    std::vector<Rect> out;
    std::ifstream in(output);
    for (std::string line; std::getline(in, line);) {
        Rect r{};
        char extra = 0;
        if (std::sscanf(line.c_str(), "= %d %d %d %d %c", &r.x, &r.y, &r.w, &r.h, &extra) == 4) {
            r.y = picture_height - (r.y + r.h);
            out.push_back(r);
        }
    }
    return out;
}

// The coin counter's digits: its text colour (1, 0.85, 0.2), full strength.
bool coin_ink(Pixel p) {
    return p.r > 230 && p.g >= 205 && p.g <= 230 && p.b < 100;
}

TEST_F(Screens, CoinCounterShowsTheStoredTotalAsTheOneCoinFigure) {
    // coin_counters.scn prints the counter's rectangle before each screenshot. The digits are
    // about 0.8 of their height wide each, so the ink's width over its height tells "0" from
    // "1100"; and no other coin figure stands in the top quarter of the screen.
    struct Case {
        const char* shot;
        int digits;  // of the stored total the script expects on every counter
    };
    const Case cases[] = {{"coins_menu", 4}, {"coins_shop", 4}, {"coins_showroom", 4}};
    const std::vector<Rect> rects = printed_rects(shot_dir() / "coin_counters.out", 1080);
    ASSERT_EQ(rects.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Picture& pic = picture(cases[i].shot);
        if (pic.width != 1920) continue;
        const Rect r = rects[i];
        int x0 = pic.width, x1 = -1, y0 = pic.height, y1 = -1, outside = 0;
        for (int y = 0; y < pic.height / 4; ++y)
            for (int x = 0; x < pic.width; ++x) {
                if (!coin_ink(pic.at(x, y))) continue;
                if (x < r.x || x >= r.x + r.w || y < r.y || y >= r.y + r.h) {
                    ++outside;
                    continue;
                }
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
        ASSERT_GE(x1, x0) << cases[i].shot << ": no digits in the counter";
        const float ratio = static_cast<float>(x1 - x0 + 1) / static_cast<float>(y1 - y0 + 1);
        EXPECT_GT(ratio, 0.6f * cases[i].digits) << cases[i].shot << ": too few digits";
        EXPECT_LT(ratio, 1.0f * cases[i].digits) << cases[i].shot << ": too many digits";
        EXPECT_EQ(outside, 0) << cases[i].shot << ": a second coin figure";
    }
}

TEST_F(Screens, RightMovesTheFocusRingToTheNextRewardCard) {
    // reward_focus.scn prints Day1's rectangle, then Day2's: the dark outer ring stands in the
    // band round Day2, and none round Day1.
    const std::vector<Rect> rects = printed_rects(shot_dir() / "reward_focus.out", 1080);
    ASSERT_EQ(rects.size(), 2u);
    const Picture& pic = picture("reward_focus");
    if (pic.width != 1920) return;
    auto ring_pixels = [&](Rect r) {
        const auto ink = [](Pixel p) { return p.r < 40 && p.g < 40 && p.b < 50; };
        const int all = count_pixels(pic, {r.x - 12, r.y - 12, r.w + 24, r.h + 24}, ink);
        return all - count_pixels(pic, {r.x - 1, r.y - 1, r.w + 2, r.h + 2}, ink);
    };
    EXPECT_EQ(ring_pixels(rects[0]), 0) << "Day1";
    // Four sides of a ring at least 3 pixels thick.
    EXPECT_GT(ring_pixels(rects[1]), 3 * 2 * (rects[1].w + rects[1].h)) << "Day2";
}

TEST_F(Screens, WalkerJoystickIsARingWithAKnobNotABoxWithALetter) {
    // walker_joystick.scn shoots the same moment with the joystick and without it; what the
    // joystick draws is the difference. A ring leaves the corners of its square as they were
    // and lightens the street round its rim; the knob is nearly white, and no letter is inked
    // on it.
    const std::vector<Rect> rects = printed_rects(shot_dir() / "walker_joystick.out", 1080);
    ASSERT_EQ(rects.size(), 2u);
    const Picture& with = picture("walker_joystick");
    const Picture& without = picture("walker_no_joystick");
    if (with.width != 1920 || without.width != 1920) return;
    auto lighter = [&](float x, float y) {
        const Pixel a = with.at(static_cast<int>(x), static_cast<int>(y));
        const Pixel b = without.at(static_cast<int>(x), static_cast<int>(y));
        return (a.r + a.g + a.b - b.r - b.g - b.b) / 3.0f;
    };
    const Rect base = rects[0], knob = rects[1];
    const float cx = base.x + base.w / 2.0f, cy = base.y + base.h / 2.0f, rim = base.w / 2.0f;
    for (auto [x, y] : {std::pair{base.x + 4, base.y + 4},
                        {base.x + base.w - 5, base.y + 4},
                        {base.x + 4, base.y + base.h - 5},
                        {base.x + base.w - 5, base.y + base.h - 5}})
        EXPECT_NEAR(lighter(x, y), 0, 2) << "the corner at " << x << ", " << y;
    float ring = 0;
    for (int k = 0; k < 8; ++k) {
        const float t = static_cast<float>(k) * 0.785398f;
        const float v = lighter(cx + 0.85f * rim * std::cos(t), cy + 0.85f * rim * std::sin(t));
        EXPECT_GT(v, 4) << "the ring at " << k * 45 << " degrees";
        ring += v / 8;
    }
    EXPECT_GT(ring, 10) << "the ring";
    const float kx = knob.x + knob.w / 2.0f, ky = knob.y + knob.h / 2.0f, kr = knob.w / 2.0f;
    const Pixel middle = with.at(static_cast<int>(kx), static_cast<int>(ky));
    EXPECT_GT(std::min({middle.r, middle.g, middle.b}), 200) << "the knob, nearly white";
    float darkest = 255;
    for (int y = knob.y; y < knob.y + knob.h; ++y)
        for (int x = knob.x; x < knob.x + knob.w; ++x)
            if (std::hypot(x - kx, y - ky) < 0.7f * kr) darkest = std::min(darkest, lighter(x, y));
    EXPECT_GT(darkest, -40) << "ink on the knob";
}

TEST_F(Screens, LevelFailedSaysWhyOnTheLineUnderItsTitle) {
    // fail_reasons.scn prints the line's rectangle before each picture: its dark ink is the
    // reason, as wide as its words (the water's line is the longest, the time's the shortest).
    const char* shots[] = {"fail_reason_time", "fail_reason_water", "fail_reason_road"};
    const std::vector<Rect> rects = printed_rects(shot_dir() / "fail_reasons.out", 1080);
    ASSERT_EQ(rects.size(), std::size(shots));
    std::vector<int> widths;
    for (size_t i = 0; i < std::size(shots); ++i) {
        const Picture& pic = picture(shots[i]);
        if (pic.width != 1920) return;
        const Rect r = rects[i];
        int x0 = r.x + r.w, x1 = -1;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x)
                if (dark(pic.at(x, y))) x0 = std::min(x0, x), x1 = std::max(x1, x);
        EXPECT_GT(count_pixels(pic, r, dark), 300) << shots[i] << ": no reason drawn";
        widths.push_back(x1 - x0);
    }
    EXPECT_GT(widths[1], widths[2]) << "the water's line is longer than the road's";
    EXPECT_GT(widths[2], widths[0]) << "the road's line is longer than the time's";
}

TEST_F(Screens, TheLevelsHudStaysPutWhenTheTopBannerGoes) {
    // banner_room.scn draws one moment of a level with its top banner and without it: below
    // the banner's 90 pixels the two pictures are the same, HUD and all.
    const Picture& on = picture("hud_banner_on");
    const Picture& off = picture("hud_banner_off");
    if (on.width != 1920 || off.width != 1920) return;
    EXPECT_GT(count_pixels(on, {0, 0, 1920, 90}, [](Pixel p) { return p == kBanner; }), 50000)
        << "the banner";
    EXPECT_EQ(count_pixels(off, {0, 0, 1920, 90}, [](Pixel p) { return p == kBanner; }), 0)
        << "no banner";
    int moved = 0;
    for (int y = 90; y < 1080; ++y)
        for (int x = 0; x < 1920; ++x) moved += !(on.at(x, y) == off.at(x, y));
    EXPECT_EQ(moved, 0) << "pixels below the banner's room";
}

TEST_F(Screens, ABoughtVehicleWearsItsOwnedMark) {
    // shop_purchase.scn prints the mark's rectangle (after the coin counter's) before the
    // picture taken once the purchase's coins have flown: a green badge with the word in dark
    // ink and its tick.
    const std::vector<Rect> rects = printed_rects(shot_dir() / "shop_purchase.out", 1080);
    ASSERT_EQ(rects.size(), 2u);
    const Picture& pic = picture("shop_owned");
    if (pic.width != 1920) return;
    const Rect r = rects[1];
    const int green =
        count_pixels(pic, r, [](Pixel p) { return p.g > 180 && p.r < 110 && p.b < 160; });
    EXPECT_GT(green, r.w * r.h / 2) << "the badge";
    EXPECT_GT(count_pixels(pic, r, dark), 200) << "the word and its tick";
}

// The kit's coin: its rim's dark gold and its face's gold, give or take the edges' blending.
bool coin_gold(Pixel p) {
    auto near = [](int v, int want) { return std::abs(v - want) <= 12; };
    return (near(p.r, 0xB8) && near(p.g, 0x6E) && p.b < 40) ||
           (p.r > 240 && near(p.g, 0xC4) && near(p.b, 0x2D));
}

TEST_F(Screens, APurchaseSendsCoinsOutOfTheCounter) {
    // shop_purchase.scn shoots the shop a tenth of a second after a vehicle is bought, the coin
    // counter's rectangle printed before it: coins are in the air between the counter and the
    // middle of the window, below the counter; a second later, with the same screen otherwise,
    // none are.
    const std::vector<Rect> rects = printed_rects(shot_dir() / "shop_purchase.out", 1080);
    ASSERT_EQ(rects.size(), 2u);
    const Picture& flying = picture("shop_spend");
    const Picture& landed = picture("shop_owned");
    if (flying.width != 1920 || landed.width != 1920) return;
    const Rect bar = rects[0];
    // Below the counter, from the middle of the window to the counter's right edge.
    const Rect path{960, bar.y + bar.h, bar.x + bar.w - 960, 540 - (bar.y + bar.h)};
    ASSERT_GT(path.w, 0);
    ASSERT_GT(path.h, 0);
    const int in_air = count_pixels(flying, path, coin_gold);
    // A coin 36 pixels across shows some 400 pixels of its gold round its star and shine.
    EXPECT_GT(in_air, 250) << "a coin in the air below the counter";
    EXPECT_LT(count_pixels(landed, path, coin_gold), in_air / 10) << "the coins gone";
}

TEST_F(Screens, TheParkingIndicatorFillsUnderTheCounterNotOverTheZone) {
    // parking_indicator.scn parks level 1's car in its pick-up and shoots the same moment with
    // the HUD's parking indicator and without it, full size and in an 800 x 600 window: what
    // the indicator draws is the difference. It stands in the top-left corner under the
    // customer counter (at full size inside the rectangle the script printed), and nothing of
    // it is drawn over the middle of the picture, where the zone's ring, the seconds left and
    // the column stand round the car.
    const std::vector<Rect> rects = printed_rects(shot_dir() / "parking_indicator.out", 1080);
    ASSERT_EQ(rects.size(), 1u);
    struct Pair {
        const char* with;
        const char* without;
        int width, height;
    };
    for (const Pair& p : {Pair{"parking_indicator", "parking_no_indicator", 1920, 1080},
                          Pair{"parking_indicator_800", "parking_no_indicator_800", 800, 600}}) {
        const Picture& with = picture(p.with);
        const Picture& without = picture(p.without);
        if (with.width != p.width || without.width != p.width) continue;
        // The corner is the left fifth of the picture's top third. A lone pixel on a
        // building's edge may come out differently from one drawing to the next: a few
        // pixels elsewhere are no indicator.
        const Rect r = rects[0];
        int drawn = 0, outside = 0, elsewhere = 0;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                if (with.at(x, y) == without.at(x, y)) continue;
                ++drawn;
                elsewhere += x >= p.width / 5 || y >= p.height / 3;
                if (p.width == 1920 && (x < r.x || x >= r.x + r.w || y < r.y || y >= r.y + r.h))
                    ++outside;
            }
        // The fill and its letter: at 40 % a sizeable part of its square.
        EXPECT_GT(drawn, p.width * p.height / 600) << p.with << ": no indicator drawn";
        EXPECT_LE(outside, 4) << p.with << ": drawn outside its rectangle";
        EXPECT_LE(elsewhere, 4) << p.with << ": drawn out of the top-left corner";
    }
}

// A screenshot that cannot be taken stops the script with an error, and leaves no file.
TEST(ScreenshotCommand, FailsTheScriptWhenNoPictureCanBeSaved) {
    struct Case {
        const char* what;
        std::string script;
    };
    test_folder::Scratch scratch("screenshot_command");
    const fs::path dir = scratch.path();
    const std::vector<Case> cases = {
        {"before the game runs", "screenshot " + (dir / "early.png").string() + "\n"},
        {"into a missing folder",
         "launch Menu\nscreenshot " + (dir / "missing" / "menu.png").string() + "\n"},
        {"with no file named", "launch Menu\nscreenshot\n"},
    };
    for (const Case& c : cases) {
        std::ofstream(dir / "case.scn") << c.script;
        EXPECT_EQ(run_scenario(dir / "case.scn", dir / "case.out"), 2) << c.what;
    }
    EXPECT_FALSE(fs::exists(dir / "early.png"));
    EXPECT_FALSE(fs::exists(dir / "missing"));
    fs::remove_all(dir);
}

}  // namespace
