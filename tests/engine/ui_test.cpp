// Pointer routing to widgets: taps click buttons through their bindings, what lies on top
// takes the pointer, and a slider follows a drag.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/reflection.hpp"
#include "engine/runtime_test_support.hpp"
#include "engine/ui.hpp"
#include "engine/widgets.hpp"

namespace engine {
namespace {

using runtime_test::hook;
using runtime_test::hooks;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// What the widget bindings of the test scene call: "clicked:<what>", "slid:<value>".
class TestClicks : public Component {
  public:
    ComponentRef<Slider> volume;
    void clicked(std::string what) { hook("clicked:" + what); }
    void slid() {
        char text[32];
        std::snprintf(text, sizeof text, "slid:%.2f", volume->value);
        hook(text);
    }
};

const Register<TestClicks> clicks_registration("TestClicks", [](auto& t) {
    t.field("volume", &TestClicks::volume);
    t.op("clicked", &TestClicks::clicked);
    t.op("slid", &TestClicks::slid);
});

// The scene on a 1920 x 1080 screen (y up): Play at x 192-576, y 108-216 with a label image
// over all of it; Locked (not interactable) at y 324-432; Covered at x 960-1344, y 540-648,
// under Panel (x 768-1536, y 432-864); the Volume slider at x 192-576, y 756-810.
class Widgets : public runtime_test::RuntimeTest {
  protected:
    Widgets() {
        run().launch("Widgets");
        run().ui().set_screen_size([] { return glm::vec2(1920, 1080); });
        frame();
        hooks().clear();
    }
    void press(glm::vec2 p) { run().input().queue_pointer(p, true); }
    void release(glm::vec2 p) { run().input().queue_pointer(p, false); }
    void tap(glm::vec2 p) {
        press(p);
        release(p);
        frame();
    }
    std::vector<std::string> calls() const {
        std::vector<std::string> out;
        for (auto& line : hooks())
            if (line != "|") out.push_back(line);
        return out;
    }
};

const glm::vec2 kPlay{384, 162}, kLocked{384, 378}, kCovered{1152, 594}, kPanel{1400, 800},
    kNothing{1800, 60};

struct TapCase {
    const char* name;
    glm::vec2 point;
    std::vector<std::string> calls;
    bool over_widget;
};

void PrintTo(const TapCase& c, std::ostream* os) {
    *os << c.name;
}

class Taps : public Widgets, public ::testing::WithParamInterface<TapCase> {};

TEST_P(Taps, ClickOnlyTheTopmostInteractableButton) {
    tap(GetParam().point);
    EXPECT_THAT(calls(), ElementsAreArray(GetParam().calls));
    EXPECT_EQ(run().input().pointer_over_widget(), GetParam().over_widget);
}

INSTANTIATE_TEST_SUITE_P(
    Widgets, Taps,
    ::testing::Values(TapCase{"ButtonThroughItsLabel", kPlay, {"clicked:play"}, true},
                      TapCase{"NotInteractable", kLocked, {}, true},
                      TapCase{"UnderAPanel", kCovered, {}, true},
                      TapCase{"PanelAlone", kPanel, {}, true},
                      TapCase{"Nothing", kNothing, {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Widgets, PressAndReleaseInLaterFramesClicksOnce) {
    press(kPlay);
    frame();
    EXPECT_THAT(calls(), IsEmpty());
    frame();
    release(kPlay);
    frames(2);
    EXPECT_THAT(calls(), ElementsAre("clicked:play"));
}

TEST_F(Widgets, ReleaseAwayFromThePressedButtonDoesNotClick) {
    press(kPlay);
    frame();
    release(kNothing);
    frame();
    EXPECT_THAT(calls(), IsEmpty());
}

TEST_F(Widgets, HidingThePanelUncoversTheButtonUnderIt) {
    find("/Canvas/Panel")->set_active(false);
    tap(kCovered);
    EXPECT_THAT(calls(), ElementsAre("clicked:covered"));
}

TEST_F(Widgets, SliderFollowsTheDragUntilRelease) {
    auto* slider = find("/Canvas/Volume")->get_component<Slider>();
    press({288, 783});  // a quarter of the way along
    frame();
    run().input().queue_pointer_move({480, 790});
    frame();
    release({480, 790});
    frame();
    run().input().queue_pointer_move({192, 790});
    frame();
    EXPECT_FLOAT_EQ(slider->value, 0.75f);
    EXPECT_THAT(calls(), ElementsAre("slid:0.25", "slid:0.75"));
}

TEST_F(Widgets, SliderThatIsNotInteractableIgnoresTheDrag) {
    auto* slider = find("/Canvas/Volume")->get_component<Slider>();
    slider->interactable = false;
    press({288, 783});
    frame();
    EXPECT_FLOAT_EQ(slider->value, 0.5f);
    EXPECT_THAT(calls(), IsEmpty());
}

}  // namespace
}  // namespace engine
