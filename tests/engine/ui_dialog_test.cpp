// Modal dialogs and the keyboard: one dialog shown at a time (the highest priority first), the
// pointer and the focus kept inside it, Tab and Shift+Tab round its buttons, arrows to the
// neighbour that way; and the layout check that finds what a player could not read or reach.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/runtime_test_support.hpp"
#include "engine/ui.hpp"
#include "engine/ui_check.hpp"
#include "engine/widgets.hpp"

namespace engine {
namespace {

using runtime_test::hooks;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The scene on a 1920 x 1080 screen (y up): Menu at x 96-480, y 54-162 behind two dialogs.
// Consent (priority 10) veils the screen; its panel x 480-1440, y 270-810 holds Decline
// (x 576-864, y 324-432), Accept (x 1056-1344, y 324-432, the main button) and More above
// Accept (x 1056-1344, y 540-648). Reward (priority 0) holds Claim.
class Dialogs : public runtime_test::RuntimeTest {
  protected:
    Dialogs() {
        run().launch("Dialogs");
        run().ui().set_screen_size([] { return glm::vec2(1920, 1080); });
        frame();
        hooks().clear();
    }
    void tap(glm::vec2 p) {
        run().input().queue_pointer(p, true);
        run().input().queue_pointer(p, false);
        frame();
    }
    // Keys held together for one frame ("Shift+Tab" is {Shift, Tab}).
    void keys(std::initializer_list<Key> ks) {
        for (Key k : ks) run().input().queue_key(k, true);
        frame();
        for (Key k : ks) run().input().queue_key(k, false);
        frame();
    }
    std::string focus() {
        Button* b = run().ui().focused();
        return b ? b->object().name() : "none";
    }
    std::vector<std::string> calls() const {
        std::vector<std::string> out;
        for (auto& line : hooks())
            if (line != "|") out.push_back(line);
        return out;
    }
    std::string shown() {
        Object* d = run().ui().shown_dialog();
        return d ? d->name() : "none";
    }
};

TEST_F(Dialogs, TheHighestPriorityIsShownAndTheOthersWaitTheirTurn) {
    EXPECT_EQ(shown(), "Consent");
    EXPECT_TRUE(run().ui().waiting_dialog(*find("/Canvas/Reward")));
    EXPECT_FALSE(run().ui().waiting_dialog(*find("/Canvas/Consent")));
    find("/Canvas/Consent")->set_active(false);
    EXPECT_EQ(shown(), "Reward");
    EXPECT_FALSE(run().ui().waiting_dialog(*find("/Canvas/Reward")));
    find("/Canvas/Reward")->set_active(false);
    EXPECT_EQ(shown(), "none");
}

TEST_F(Dialogs, OnlyTheShownDialogTakesThePointer) {
    tap({200, 100});   // Menu, behind the veil
    tap({1000, 500});  // Reward's Claim would be here, but Reward waits
    tap({1200, 378});  // Accept
    EXPECT_THAT(calls(), ElementsAre("clicked:accept"));
    find("/Canvas/Consent")->set_active(false);
    find("/Canvas/Reward")->set_active(false);
    tap({200, 100});
    EXPECT_THAT(calls(), ElementsAre("clicked:accept", "clicked:menu"));
}

TEST_F(Dialogs, FocusStartsOnTheMainButtonAndStaysInTheDialog) {
    struct Step {
        std::initializer_list<Key> keys;
        const char* focus;
    };
    EXPECT_EQ(focus(), "Accept");
    // Drawing order inside the dialog: Decline, Accept, More.
    const Step steps[] = {
        {{Key::Tab}, "More"},
        {{Key::Tab}, "Decline"},
        {{Key::Tab}, "Accept"},
        {{Key::Shift, Key::Tab}, "Decline"},
        {{Key::Shift, Key::Tab}, "More"},
        {{Key::Down}, "Accept"},
        {{Key::Left}, "Decline"},
        {{Key::Left}, "Decline"},
        {{Key::Right}, "Accept"},
        {{Key::Up}, "More"},
    };
    for (const Step& s : steps) {
        keys(s.keys);
        EXPECT_EQ(focus(), s.focus);
    }
    EXPECT_THAT(calls(), IsEmpty());
    keys({Key::Return});
    EXPECT_THAT(calls(), ElementsAre("clicked:more"));
}

TEST_F(Dialogs, ShiftTabPressedAndReleasedBetweenTwoFramesStillGoesBack) {
    // A window hands over Shift down, Tab down, Tab up, Shift up at once.
    for (auto [key, down] : {std::pair{Key::Shift, true}, std::pair{Key::Tab, true},
                             std::pair{Key::Tab, false}, std::pair{Key::Shift, false}})
        run().input().queue_key(key, down);
    frame();
    EXPECT_EQ(focus(), "Decline");
}

TEST_F(Dialogs, ArrowsRestOnAButtonThatCannotBePressedNowAndTabSkipsIt) {
    // More is shown but not due yet (a reward card of a later day).
    find("/Canvas/Consent/Panel/More")->get_component<Button>()->interactable = false;
    struct Step {
        std::initializer_list<Key> keys;
        const char* focus;
    };
    const Step steps[] = {
        {{Key::Up}, "More"},     {{Key::Return}, "More"},
        {{Key::Down}, "Accept"}, {{Key::Up}, "More"},
        {{Key::Tab}, "Decline"}, {{Key::Tab}, "Accept"},
        {{Key::Tab}, "Decline"}, {{Key::Shift, Key::Tab}, "Accept"},
    };
    for (const Step& s : steps) {
        keys(s.keys);
        EXPECT_EQ(focus(), s.focus);
    }
    EXPECT_THAT(calls(), IsEmpty()) << "Return on More pressed nothing";
}

TEST_F(Dialogs, TheNextDialogTakesTheFocusWhenTheFirstCloses) {
    keys({Key::Tab});
    find("/Canvas/Consent")->set_active(false);
    EXPECT_EQ(focus(), "Claim");  // no main button named: its first
    keys({Key::Return});
    EXPECT_THAT(calls(), ElementsAre("clicked:claim"));
}

TEST_F(Dialogs, AShownDialogLaidOutInTheWindowHasNoProblems) {
    EXPECT_THAT(layout_problems(run().ui()), IsEmpty());
    // A top banner takes its band: the canvas lays out below it, still without a fault.
    run().ui().set_obstacles([] { return std::vector<ScreenRect>{{0, 990, 1920, 90}}; });
    run().ui().begin_frame();
    EXPECT_THAT(layout_problems(run().ui()), IsEmpty());
    auto panel = run().ui().rect_of(*find("/Canvas/Consent/Panel"));
    ASSERT_TRUE(panel);
    EXPECT_LE(panel->y + panel->h, 990);
}

TEST_F(Dialogs, TheLayoutCheckNamesWhatAPlayerCouldNotReadOrReach) {
    struct Case {
        const char* what;
        const char* object;
        glm::vec2 anchor_min, anchor_max;
        std::vector<std::string> problems;
    };
    const std::string panel = "/Canvas/Consent/Panel/";
    const Case cases[] = {
        {"a button over another",
         "Decline",
         {0.5f, 0.05f},
         {0.8f, 0.25f},
         {panel + "Decline overlaps " + panel + "Accept"}},
        {"a button past the right edge",
         "More",
         {0.9f, 0.5f},
         {1.8f, 0.7f},
         {panel + "More 1344,540 864x108 leaves the window"}},
        {"a button into the top banner",
         "More",
         {0.6f, 0.9f},
         {0.9f, 1.2f},
         {panel + "More 1056,756 288x162 is under the banner 0,900 1920x180"}},
        {"a button covering the centre of an earlier one",
         "More",
         {0.05f, 0.05f},
         {0.45f, 0.35f},
         {panel + "Decline overlaps " + panel + "More",
          "a press at the centre of " + panel + "Decline reaches " + panel + "More"}},
    };
    // The banner in the layout's way is one it does not know of, so that a widget can reach it.
    std::vector<ScreenRect> banners;
    run().ui().set_obstacles([&] { return banners; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* rect = find(panel + c.object)->get_component<UiRect>();
        const glm::vec2 min_before = rect->anchor_min, max_before = rect->anchor_max;
        rect->anchor_min = c.anchor_min;
        rect->anchor_max = c.anchor_max;
        run().ui().begin_frame();
        run().ui().safe_area();  // laid out before the banner comes
        banners = {{0, 900, 1920, 180}};
        EXPECT_THAT(layout_problems(run().ui()), ::testing::IsSupersetOf(c.problems));
        banners.clear();
        rect->anchor_min = min_before;
        rect->anchor_max = max_before;
    }
}

TEST_F(Dialogs, TheLayoutCheckNamesTextTooSmallToRead) {
    // A label on Accept (576 x 108 on 1920 x 1080, so 180 x 34 at 600 x 900): its size on
    // screen is its font size times the canvas's scale (600 / 1920 in portrait).
    struct Case {
        const char* what;
        const char* text;
        int font_size;
        glm::vec2 screen;
        std::vector<std::string> problems;
    };
    const std::string accept = "/Canvas/Consent/Panel/Accept";
    const Case cases[] = {
        {"a label at full size", "Accept", 32, {1920, 1080}, {}},
        {"the same label in portrait",
         "Accept",
         32,
         {600, 900},
         {accept + " text is 10 px, under 12"}},
        {"a label large enough for portrait", "Accept", 40, {600, 900}, {}},
        {"a word too long for its box even at 12 px",
         "Acceptanceofthetermsandconditions",
         40,
         {600, 900},
         {accept + " text does not fit its box at 12 px"}},
    };
    Text& label = find(accept)->add_component<Text>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        label.text = c.text;
        label.font_size = c.font_size;
        run().ui().set_screen_size([s = c.screen] { return s; });
        run().ui().begin_frame();
        EXPECT_THAT(layout_problems(run().ui()), ::testing::ElementsAreArray(c.problems));
    }
}

}  // namespace
}  // namespace engine
