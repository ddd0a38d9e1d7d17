// Game pads through SDL with virtual pads (no real one here): the player's mapping file is read
// with a broken line told and skipped, a pad SDL cannot map drives through the default mapping,
// and a rumble reaches the pad's motors in proportion to its strength.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "app/desktop/pad_mappings.hpp"
#include "app/desktop/sdl_input.hpp"
#include "test_folder.hpp"

namespace {

namespace fs = std::filesystem;
using engine::Key;

// SDL's controller subsystem for one test (no window needed), with a router fed from its queue.
class Pads : public ::testing::Test {
  protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");  // only the test's own pads
        ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        router.set_log([this](std::string_view line) { lines.emplace_back(line); });
    }
    void TearDown() override {
        for (int index : attached) SDL_JoystickDetachVirtual(index);
        for (SDL_Joystick* j : opened) SDL_JoystickClose(j);
        SDL_Quit();
    }

    // A virtual pad; answers its joystick, opened.
    SDL_Joystick* attach(SDL_VirtualJoystickDesc desc) {
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_GE(index, 0) << SDL_GetError();
        attached.push_back(index);
        SDL_Joystick* j = SDL_JoystickOpen(index);
        EXPECT_NE(j, nullptr) << SDL_GetError();
        opened.push_back(j);
        return j;
    }
    // SDL's events into the router, then a frame of the game's input.
    void pump() {
        SDL_JoystickUpdate();
        for (SDL_Event e; SDL_PollEvent(&e);) router.handle(e);
        input.begin_frame();
    }

    engine::Input input;
    app::InputRouter router{input};
    std::vector<std::string> lines;
    std::vector<int> attached;
    std::vector<SDL_Joystick*> opened;
};

TEST_F(Pads, TheMappingFileIsReadForThisSystemAndABrokenLineIsToldAndSkipped) {
    test_folder::Scratch scratch("pad_mappings");
    const fs::path file = scratch.path() / app::kPadMappingsFileName;
    // Three pads of one maker (the GUID's vendor 0x1234), products 0xaa, 0xbb and 0xcc.
    const char* here = "0300000034120000aa00000000000000";
    const char* elsewhere = "0300000034120000bb00000000000000";
    const char* any = "0300000034120000cc00000000000000";
    std::ofstream(file) << "# a comment, then a blank line\n\n"
                        << here << ",Test Wheel,a:b0,b:b1,leftx:a0,platform:Linux,\n"
                        << "this line is no mapping\n"
                        << elsewhere << ",Other System,a:b0,platform:Windows,\n"
                        << any << ",No Platform,a:b0,x:b2,\r\n";
    const app::PadMappingsRead read = app::add_pad_mappings(file);
    EXPECT_EQ(read.added, 2);
    ASSERT_EQ(read.problems.size(), 1u);
    EXPECT_NE(read.problems[0].find(file.string() + ":4: "), std::string::npos) << read.problems[0];
    EXPECT_NE(read.problems[0].find("the line is skipped"), std::string::npos);
    auto mapped = [](const char* guid) {
        char* m = SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString(guid));
        const bool found = m != nullptr;
        SDL_free(m);
        return found;
    };
    EXPECT_TRUE(mapped(here));
    EXPECT_TRUE(mapped(any));
    EXPECT_FALSE(mapped(elsewhere)) << "another system's line";

    const app::PadMappingsRead none = app::add_pad_mappings(scratch.path() / "missing.txt");
    EXPECT_EQ(none.added, 0);
    EXPECT_TRUE(none.problems.empty());
}

// A plain joystick (SDL knows no mapping for it) is mapped by its counts, opened as a pad, and
// its first button, its hat and its sixth axis throttle, steer and pull the throttle.
TEST_F(Pads, APadWithoutAMappingDrivesThroughTheDefaultOne) {
    SDL_VirtualJoystickDesc desc{};
    desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;
    desc.naxes = 6;
    desc.nbuttons = 10;
    desc.nhats = 1;
    desc.vendor_id = 0x1234;
    desc.product_id = 0x9876;
    desc.name = "Plain Stick";
    SDL_Joystick* stick = attach(desc);
    ASSERT_FALSE(SDL_IsGameController(attached.back())) << "SDL mapped it already";
    pump();
    EXPECT_EQ(router.pad_count(), 1);
    EXPECT_TRUE(SDL_IsGameController(attached.back()));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Pad Plain Stick has no mapping: the default one is used");

    struct Case {
        const char* what;
        std::function<void()> press;
        std::function<bool()> seen;
    };
    const std::vector<Case> cases = {
        {"button 0 as A, the throttle", [&] { SDL_JoystickSetVirtualButton(stick, 0, 1); },
         [&] { return input.key_held(Key::Up); }},
        {"the hat left as the d-pad, steering",
         [&] { SDL_JoystickSetVirtualHat(stick, 0, SDL_HAT_LEFT); },
         [&] { return input.key_held(Key::Left); }},
        {"axis 5 as the right trigger", [&] { SDL_JoystickSetVirtualAxis(stick, 5, 32767); },
         [&] { return input.pad_axis(engine::PadAxis::Throttle) > 0.9f; }},
    };
    for (const Case& c : cases) {
        c.press();
        pump();
        EXPECT_TRUE(c.seen()) << c.what;
    }
}

struct Motors {
    std::vector<std::pair<Uint16, Uint16>> rumbles;  // low, high
};

TEST_F(Pads, ARumbleReachesBothMotorsInProportion) {
    Motors motors;
    SDL_VirtualJoystickDesc desc{};
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Virtual Pad";
    desc.userdata = &motors;
    desc.Rumble = [](void* m, Uint16 low, Uint16 high) {
        static_cast<Motors*>(m)->rumbles.emplace_back(low, high);
        return 0;
    };
    attach(desc);
    pump();
    ASSERT_EQ(router.pad_count(), 1);
    router.rumble(3, 0.2);  // no more than full
    router.rumble(0.25f, 0.2);
    ASSERT_EQ(motors.rumbles.size(), 2u);
    EXPECT_EQ(motors.rumbles[0], (std::pair<Uint16, Uint16>{0xFFFF, 0xC000}));
    EXPECT_NEAR(motors.rumbles[1].first, 0xFFFF / 4, 2);
    EXPECT_NEAR(motors.rumbles[1].second, 0xC000 / 4, 2);
}

}  // namespace
