// The rate-us dialog's stars: which images are lit after a sequence of taps, and what showing
// the dialog again resets. Submitting and the store page are in tests/scenarios/dialogs.

#include "menus/handle_rate_us.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime.hpp"
#include "engine/widgets.hpp"

namespace curbside {
namespace {

class RateUsStars : public ::testing::Test {
  protected:
    RateUsStars() {
        engine::RunConfig config;
        config.content_dir = std::filesystem::path(CURBSIDE_SOURCE_DIR) / "tests/menus/content";
        rt = std::make_unique<engine::Runtime>(config);
        rt->launch("Stars");
        dialog = rt->world().roots().front();
    }
    handleRateUs& rate() { return *dialog->get_component<handleRateUs>(); }
    // "*" for a lit star, "." for an unlit one, star 1 first.
    std::string stars() {
        std::string out;
        engine::Object* row = dialog->find_child("Stars");
        for (size_t i = 0; i < row->child_count(); ++i)
            out += row->child(i)->get_component<engine::Image>()->sprite->name == "Lit" ? '*' : '.';
        return out;
    }

    std::unique_ptr<engine::Runtime> rt;
    engine::Object* dialog = nullptr;
};

TEST_F(RateUsStars, OnlyTheLastTapCounts) {
    struct Case {
        std::vector<int32_t> taps;
        std::string lit;
        int32_t rating;
    };
    const Case cases[] = {
        {{1}, "*....", 1},    {{3}, "***..", 3},    {{5}, "*****", 5},    {{5, 2}, "**...", 2},
        {{2, 4}, "****.", 4}, {{4, 0}, ".....", 0}, {{3, 9}, "***..", 3},  // a star the dialog does
                                                                           // not have is refused
    };
    for (const Case& c : cases) {
        for (int32_t tap : c.taps) rate().starCliked(tap);
        EXPECT_EQ(stars(), c.lit) << "after the taps ending in " << c.taps.back();
        EXPECT_EQ(rate().StarsRatted, c.rating) << "after the taps ending in " << c.taps.back();
    }
    EXPECT_EQ(rt->log().lines().back(), "handleRateUs: no star 9");
}

TEST_F(RateUsStars, ShowingTheDialogResetsStarsAndRatingButNotTheBoxes) {
    // The scene lights every star; the first showing already puts them out.
    EXPECT_EQ(stars(), ".....");
    rate().starCliked(4);
    rate().RateUsSubmit();
    ASSERT_TRUE(dialog->find_child("Thanks")->active_self());

    dialog->set_active(false);
    dialog->set_active(true);
    EXPECT_EQ(stars(), ".....");
    EXPECT_EQ(rate().StarsRatted, 0);
    EXPECT_TRUE(dialog->find_child("Thanks")->active_self());
    EXPECT_FALSE(dialog->find_child("Box")->active_self());
    EXPECT_TRUE(dialog->find_child("Box")->child(0)->active_self());  // the submit button
}

}  // namespace
}  // namespace curbside
