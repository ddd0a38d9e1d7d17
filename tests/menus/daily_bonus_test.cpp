// The daily reward ladder's mechanisms that the shipped menu cannot show: a ladder of one, the
// tint of a reward's images, a claim of a reward the ladder does not have, and the copy of
// TimeManagement that a later scene brings. Whole flows through the menu are scenarios
// (tests/scenarios/daily_bonus).

#include "menus/daily_bonus.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/game_constants.hpp"
#include "engine/device_headless.hpp"
#include "engine/runtime.hpp"
#include "engine/scene_manager.hpp"
#include "engine/store.hpp"
#include "engine/widgets.hpp"
#include "menus/claim_time.hpp"
#include "menus/constants.hpp"
#include "menus/time_management.hpp"

namespace curbside {
namespace {

constexpr double kFrame = 0.25;  // 4 frames per second: the decision lands on frame 5
constexpr int kFramesToPanel = 6;
constexpr int64_t kHour = kTicksPerDay / 24;

class DailyBonusTest : public ::testing::Test {
  protected:
    std::shared_ptr<engine::Store> store{engine::make_memory_store()};
    std::shared_ptr<engine::HeadlessDevice> device =
        std::make_shared<engine::HeadlessDevice>(nullptr);
    std::unique_ptr<engine::Runtime> rt;

    void launch(const char* scene) {
        rt.reset();
        engine::RunConfig config;
        config.content_dir = std::filesystem::path(CURBSIDE_SOURCE_DIR) / "tests/menus/content";
        config.store = store;
        config.device = device;
        rt = std::make_unique<engine::Runtime>(config);
        rt->launch(scene);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt->run_frame(kFrame);
    }
    // A claim stored `hours_ago` hours before the device clock's now.
    void claimed_hours_ago(int64_t hours_ago) {
        const auto at = device->clock().now_utc() - std::chrono::hours(hours_ago);
        store->set_string(Constants::DAILY_BONUS_LAST_TIME,
                          claim_text(encode_local_claim_time(at)));
        store->set_int("DAILY_BONUS_DONT_SHOW_AGAIN", 0);
    }
    engine::Object* at(const std::string& path) {
        engine::Object* found = nullptr;
        rt->world().for_each_object([&](engine::Object& o) {
            if (!found && o.path() == path && !o.destroy_pending()) found = &o;
        });
        return found;
    }
    engine::Color color(const std::string& path) {
        return at(path)->get_component<engine::Image>()->color;
    }
    DailyBonus& bonus() { return *at("/Bonus")->get_component<DailyBonus>(); }
    bool panel_open() { return at("/Canvas/Panel")->active_in_hierarchy(); }
};

TEST_F(DailyBonusTest, TheOnlyRewardOfALadderOfOneIsAlsoTheLast) {
    launch("LadderOfOne");
    frames(kFramesToPanel);
    ASSERT_TRUE(panel_open());

    bonus().GiveBonus(0);
    EXPECT_EQ(GameConstants::getCoins(), 40);
    EXPECT_FALSE(panel_open());
    EXPECT_FALSE(store->has_key(Constants::DAILY_BONUS_LAST_TIME));
    EXPECT_FALSE(store->has_key("DAILY_BONUS_NUMBER_"));  // left as it was: never stored
    EXPECT_EQ(Constants::GetDailyBonusDontShowAgain(), 0);

    device->scripted_clock().advance(3 * 24 * 3600.0);
    launch("LadderOfOne");
    frames(4 * kFramesToPanel);
    EXPECT_FALSE(panel_open());
    EXPECT_EQ(GameConstants::getCoins(), 40);
}

TEST_F(DailyBonusTest, TheTintReachesTheButtonAndItsActiveImagesOnly) {
    launch("LadderOfOne");
    frames(kFramesToPanel);
    const engine::Color dimmed{1, 1, 1, 0.25f};
    bonus().SetColor(0, dimmed);
    EXPECT_EQ(color("/Canvas/Panel/Day1"), dimmed);
    EXPECT_EQ(color("/Canvas/Panel/Day1/Icon"), dimmed);
    EXPECT_EQ(color("/Canvas/Panel/Day1/Hidden"), (engine::Color{0, 0, 0, 1}));
}

TEST_F(DailyBonusTest, ARewardTheLadderDoesNotHaveIsRefusedAndChangesNothing) {
    launch("LadderOfOne");
    frames(kFramesToPanel);
    for (int32_t id : {-1, 1, 7}) {
        bonus().GiveBonus(id);
        EXPECT_EQ(rt->log().lines().back(),
                  "DailyBonus: no reward " + std::to_string(id) + " on the ladder");
    }
    EXPECT_TRUE(panel_open());
    EXPECT_EQ(GameConstants::getCoins(), 0);
    EXPECT_FALSE(store->has_key(Constants::DAILY_BONUS_LAST_TIME));
}

TEST_F(DailyBonusTest, AStoredIndexBeyondTheLadderOffersNothingClaimable) {
    claimed_hours_ago(25);
    store->set_int("DAILY_BONUS_NUMBER_", 3);
    launch("LadderOfOne");
    frames(kFramesToPanel);
    ASSERT_TRUE(panel_open());
    EXPECT_FALSE(at("/Canvas/Panel/Day1")->get_component<engine::Button>()->interactable);
    EXPECT_EQ(color("/Canvas/Panel/Day1"), (engine::Color{1, 1, 1, 0.67f}));
}

// A copy that a later load brings still measures, and so may re-arm the offer, before it goes;
// the span the decision reads stays the one measured when the game started.
TEST_F(DailyBonusTest, ALaterCopyReArmsTheOfferButKeepsTheFirstSpan) {
    claimed_hours_ago(23);
    launch("LadderOfOne");
    frames(1);
    TimeManagement* first = TimeManagement::instance.get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->bonusTimeDifference.count() / kHour, 23);
    EXPECT_EQ(Constants::GetDailyBonusDontShowAgain(), 0);

    device->scripted_clock().advance(2 * 3600.0);
    rt->scenes().load("Elsewhere");
    frames(1);
    EXPECT_EQ(Constants::GetDailyBonusDontShowAgain(), 1);
    EXPECT_EQ(TimeManagement::instance.get(), first);
    EXPECT_EQ(first->bonusDays(), 0);
    int copies = 0;
    rt->world().for_each_object([&](engine::Object& o) {
        if (o.get_component<TimeManagement>()) ++copies;
    });
    EXPECT_EQ(copies, 1);
}

// Without a TimeManagement the span is unknown: a stored claim gives no offer, a fresh ladder
// still does.
TEST_F(DailyBonusTest, WithoutAClockOnlyAFreshLadderIsOffered) {
    claimed_hours_ago(30);
    store->set_int("DAILY_BONUS_DONT_SHOW_AGAIN", 1);
    launch("NoClock");
    frames(kFramesToPanel);
    EXPECT_FALSE(panel_open());
    EXPECT_EQ(rt->log().lines().back(),
              "DailyBonus: no TimeManagement measured the claim time; no offer");

    store->delete_key(Constants::DAILY_BONUS_LAST_TIME);
    launch("NoClock");
    frames(kFramesToPanel);
    EXPECT_TRUE(panel_open());
}

}  // namespace
}  // namespace curbside
