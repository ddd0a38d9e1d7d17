// The HUD's guide and minimap in level 1 while the scene changes under them: a zone made,
// shown, hidden, moved or destroyed, a traffic car hidden or destroyed, counts in the very next
// frame, however long ago the guide last looked at the scene.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/world.hpp"
#include "gameplay/minimap.hpp"
#include "gameplay/traffic_ai.hpp"
#include "gameplay/way_finder.hpp"
#include "level_fixture.hpp"
#include "platform/vehicle_controller.hpp"

namespace curbside::level_test {
namespace {

class WayFinding : public LevelFixture {
  protected:
    WayFinder& finder() { return *at("/Canvas/Hud/Guide")->get_component<WayFinder>(); }
    Minimap& minimap() { return *at("/Canvas/Hud/Minimap")->get_component<Minimap>(); }

    // Where the traffic cars on screen stand, found by a walk of the scene.
    std::vector<glm::vec2> traffic_walked() {
        std::vector<glm::vec2> out;
        rt->world().for_each_object([&](engine::Object& o) {
            if (o.get_component<TrafficAIcar>() && o.active_in_hierarchy() && !o.destroy_pending())
                out.emplace_back(o.transform().position().x, o.transform().position().z);
        });
        return out;
    }
};

struct ZoneCase {
    const char* name;
    // Changes the scene between two frames; answers the zone the guide should then lead to.
    std::function<engine::Object*()> change;
};

TEST_F(WayFinding, TheGuideSeesAChangedSceneInTheNextFrame) {
    const ZoneCase cases[] = {
        {"a zone made nearer the car",
         [this] {
             engine::Object* pick_up = at("/Levels/Level1/PickUp");
             glm::vec3 car = engine::player_vehicle_root()->transform().position();
             return &rt->world().instantiate(*pick_up, car + glm::vec3(12, 0, 0),
                                             glm::quat(1, 0, 0, 0));
         }},
        {"the pick-up hidden and its drop-off shown",
         [this] {
             at("/Levels/Level1/PickUp")->set_active(false);
             engine::Object* drop = at("/Levels/Level1/DropOff");
             drop->set_active(true);
             return drop;
         }},
        {"the pick-up destroyed",
         [this]() -> engine::Object* {
             rt->world().destroy(at("/Levels/Level1/PickUp"));
             return nullptr;
         }},
        {"the pick-up moved under a hidden level",
         [this]() -> engine::Object* {
             at("/Levels/Level1/PickUp")->set_parent(at("/Levels/Level2"));
             return nullptr;
         }},
    };
    for (const ZoneCase& c : cases) {
        SCOPED_TRACE(c.name);
        launch(1);
        play();
        frames(8);  // the guide has looked at this scene for two seconds
        ASSERT_EQ(finder().target.get(), at("/Levels/Level1/PickUp"));
        engine::Object* expected = c.change();
        frames(1);
        EXPECT_EQ(finder().target.get(), expected);
        if (expected) {
            ASSERT_FALSE(finder().wanted.empty());
            EXPECT_FLOAT_EQ(finder().wanted[0].x, expected->transform().position().x);
            EXPECT_FLOAT_EQ(finder().wanted[0].y, expected->transform().position().z);
        } else {
            EXPECT_TRUE(finder().wanted.empty());
        }
        EXPECT_EQ(minimap().wanted, finder().wanted);
    }
}

// The minimap shows every traffic car where it stands at the end of each frame, the cars
// moving along their paths, one hidden, one destroyed, one made (beside the others, so that it
// too moves before the minimap looks).
TEST_F(WayFinding, TheMinimapShowsTrafficWhereItStandsEveryFrame) {
    launch(1);
    play();
    std::vector<engine::Object*> cars;
    rt->world().for_each_object([&](engine::Object& o) {
        if (o.get_component<TrafficAIcar>()) cars.push_back(&o);
    });
    ASSERT_GE(cars.size(), 2u);
    const std::function<void()> changes[] = {
        [] {},
        [&] { cars[0]->set_active(false); },
        [] {},
        [&] { rt->world().destroy(cars[1]); },
        [] {},
        [&] { cars[0]->set_active(true); },
        [] {},
        [&] {
            rt->world().instantiate(*cars[0], cars[0]->transform().position() + glm::vec3(3, 0, 0),
                                    cars[0]->transform().rotation(), cars[0]->parent());
        },
        [] {},
    };
    const size_t all = traffic_walked().size();
    for (size_t i = 0; i < std::size(changes); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        changes[i]();
        frames(1);
        EXPECT_EQ(minimap().traffic, traffic_walked());
    }
    EXPECT_EQ(minimap().traffic.size(), all);  // one destroyed, one made
}

}  // namespace
}  // namespace curbside::level_test
