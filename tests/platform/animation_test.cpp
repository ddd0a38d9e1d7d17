// Animation players and animators as the game drives them: the clip or state last played is
// what the game and the scenarios read; names the object does not hold are refused with a log
// line; a cross-fade blends over scaled game time.

#include <gtest/gtest.h>

#include <memory>

#include "engine/object.hpp"
#include "engine/runtime.hpp"
#include "platform/animation_player.hpp"
#include "platform/animator.hpp"

namespace engine {
namespace {

class Animation : public ::testing::Test {
  protected:
    Animation() {
        RunConfig config;
        config.content_dir = CURBSIDE_CONTENT_DIR;
        rt = std::make_unique<Runtime>(std::move(config));
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt->run_frame(0.25);
    }
    const std::string& last_log() { return rt->log().lines().back(); }

    std::unique_ptr<Runtime> rt;
};

TEST_F(Animation, APlayerPlaysItsDefaultClipOnEnableAndThenWhatItIsTold) {
    Object& o = rt->world().create_object("Walker");
    o.set_active(false);
    auto& p = o.add_component<AnimationPlayer>();
    p.clips = {"Idle", "FemaleWalking"};
    p.clip = "FemaleWalking";
    o.set_active(true);
    EXPECT_EQ(p.playing, "FemaleWalking");

    EXPECT_TRUE(p.play("Idle"));
    EXPECT_TRUE(p.play("Idle"));  // again from the start: a second play counts
    EXPECT_EQ(p.playing, "Idle");
    EXPECT_EQ(p.plays, 3);
    frames(2);
    EXPECT_FLOAT_EQ(p.clip_time, 0.5f);
}

TEST_F(Animation, APlayerRefusesAClipItDoesNotHold) {
    Object& o = rt->world().create_object("Walker");
    auto& p = o.add_component<AnimationPlayer>();
    p.clips = {"Idle"};
    ASSERT_TRUE(p.play("Idle"));
    EXPECT_FALSE(p.play("Running"));
    EXPECT_EQ(p.playing, "Idle");
    EXPECT_EQ(last_log(), "AnimationPlayer: /Walker has no clip \"Running\"");
}

TEST_F(Animation, AnAnimatorCrossFadesOverScaledTime) {
    Object& o = rt->world().create_object("Driver");
    o.set_active(false);
    auto& a = o.add_component<Animator>();
    a.states = {"Idle", "Wave", "Dance"};
    a.default_state = "Idle";
    o.set_active(true);
    EXPECT_EQ(a.state, "Idle");

    ASSERT_TRUE(a.cross_fade("Wave", 1));
    EXPECT_EQ(a.state, "Wave");  // the state that counts from the call on
    EXPECT_EQ(a.previous, "Idle");
    EXPECT_FLOAT_EQ(a.blend, 0);
    frames(2);
    EXPECT_FLOAT_EQ(a.blend, 0.5f);
    frames(2);
    EXPECT_FLOAT_EQ(a.blend, 1);
    EXPECT_EQ(a.previous, "");

    ASSERT_TRUE(a.cross_fade("Dance", 0));  // a cut
    EXPECT_FLOAT_EQ(a.blend, 1);
    EXPECT_EQ(a.previous, "");
}

TEST_F(Animation, AnAnimatorRefusesAStateItDoesNotHold) {
    Object& o = rt->world().create_object("Driver");
    auto& a = o.add_component<Animator>();
    a.states = {"Idle"};
    EXPECT_FALSE(a.cross_fade("Wave", 0.2f));
    EXPECT_EQ(a.state, "");
    EXPECT_EQ(last_log(), "Animator: /Driver has no state \"Wave\"");
}

}  // namespace
}  // namespace engine
