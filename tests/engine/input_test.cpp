// The keys of one frame: what went down, what is held, and whether Shift was held as a key
// went down, when the window hands over every event since the last frame at once.

#include "engine/input.hpp"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace engine {
namespace {

TEST(InputKeys, ShiftCountsAsHeldWhenTheKeyWentDownEvenIfReleasedInTheSameFrame) {
    struct Case {
        const char* what;
        std::vector<std::pair<Key, bool>> events;  // key, down
        bool tab_down, shifted, shift_held;
    };
    const std::vector<Case> cases = {
        {"Tab alone", {{Key::Tab, true}, {Key::Tab, false}}, true, false, false},
        {"a quick Shift+Tab inside one frame",
         {{Key::Shift, true}, {Key::Tab, true}, {Key::Tab, false}, {Key::Shift, false}},
         true,
         true,
         false},
        {"Shift let go before Tab",
         {{Key::Shift, true}, {Key::Shift, false}, {Key::Tab, true}},
         true,
         false,
         false},
        {"Tab before Shift", {{Key::Tab, true}, {Key::Shift, true}}, true, false, true},
        {"Shift alone", {{Key::Shift, true}}, false, false, true},
    };
    for (const Case& c : cases) {
        Input in;
        for (auto [key, down] : c.events) in.queue_key(key, down);
        in.begin_frame();
        EXPECT_EQ(in.key_down(Key::Tab), c.tab_down) << c.what;
        EXPECT_EQ(in.key_down_shifted(Key::Tab), c.shifted) << c.what;
        EXPECT_EQ(in.key_held(Key::Shift), c.shift_held) << c.what;
    }
}

TEST(InputKeys, ShiftHeldFromAnEarlierFrameShiftsTheNextKey) {
    Input in;
    in.queue_key(Key::Shift, true);
    in.begin_frame();
    in.queue_key(Key::Tab, true);
    in.begin_frame();
    EXPECT_TRUE(in.key_down_shifted(Key::Tab));
    in.begin_frame();
    EXPECT_FALSE(in.key_down_shifted(Key::Tab)) << "only in the frame it went down";
}

}  // namespace
}  // namespace engine
