// The physics bridge as game code sees it: trigger callbacks (enter, stay, exit, their order,
// who sets a volume off, what a destroyed object hears) and rigid-body motion on the ground
// plane.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "engine/collider.hpp"
#include "engine/physics_world.hpp"
#include "engine/random.hpp"
#include "engine/reflection.hpp"
#include "engine/rigidbody.hpp"
#include "engine/runtime_test_support.hpp"

namespace engine {
namespace {

using runtime_test::hook;
using runtime_test::hooks;
using runtime_test::words;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Writes "<label>.enter:<other object>" and so on for every trigger callback.
class TriggerRecorder : public Component {
  public:
    std::string label;
    std::function<void(TriggerRecorder&)> on_enter;  // set by a test, runs inside the callback

    void onTriggerEnter(Collider& other) override {
        note("enter", other);
        if (on_enter) on_enter(*this);
    }
    void onTriggerStay(Collider& other) override { note("stay", other); }
    void onTriggerExit(Collider& other) override { note("exit", other); }

  private:
    void note(const char* what, Collider& other) {
        hook(label + "." + what + ":" + other.object().name());
    }
};

class Physics : public runtime_test::RuntimeTest {
  protected:
    // Frames of one fixed step (0.02 s) each.
    void steps(int n) { frames(n, 0.02); }

    Object& place(const std::string& name, glm::vec3 position) {
        Object& o = world().create_object(name);
        o.transform().set_position(position);
        auto& rec = o.add_component<TriggerRecorder>();
        rec.label = name;
        return o;
    }
    // A 2 x 2 trigger volume at x, z without a rigid body.
    Object& zone(const std::string& name, float x = 0, float z = 0) {
        Object& o = place(name, {x, 0, z});
        auto& box = o.add_component<BoxCollider>();
        box.size = {2, 2};
        box.is_trigger = true;
        return o;
    }
    // A 1 x 1 solid box with a rigid body of that type (or none).
    Object& box(const std::string& name, float x, float z,
                std::optional<BodyType> type = BodyType::Dynamic) {
        Object& o = place(name, {x, 0, z});
        if (type) o.add_component<Rigidbody>().body_type = *type;
        o.add_component<BoxCollider>();
        return o;
    }
    static void move_to(Object& o, float x, float z) { o.transform().set_position({x, 0, z}); }

    std::vector<std::string> heard(const std::set<std::string>& labels) const {
        return hooks_of(labels);
    }
};

TEST_F(Physics, EnterOnceStayEveryStepExitOnceOnBothObjects) {
    zone("Zone");
    Object& car = box("Car", 10, 0);
    steps(1);
    move_to(car, 0.5f, 0);
    steps(3);
    move_to(car, 10, 0);
    steps(2);
    EXPECT_THAT(heard({"Zone", "Car"}),
                ElementsAreArray(words("| Zone.enter:Car Car.enter:Zone | Zone.stay:Car "
                                       "Car.stay:Zone | Zone.stay:Car Car.stay:Zone | "
                                       "Zone.exit:Car Car.exit:Zone | |")));
}

TEST_F(Physics, PairsAreDeliveredInCreationOrderWhateverTheHierarchy) {
    Object& late_zone = zone("B");  // created first: its pairs come first
    zone("A", 10, 0);
    Object& car = box("Car", 20, 0);
    steps(1);
    late_zone.set_parent(&world().create_object("Late"));  // now after A in the hierarchy
    move_to(late_zone, 12.5f, 0);
    move_to(car, 11.2f, 0);  // overlaps both, which do not overlap each other
    steps(1);
    EXPECT_THAT(heard({"A", "B", "Car"}),
                ElementsAreArray(words("| B.enter:Car Car.enter:B A.enter:Car Car.enter:A |")));
}

TEST_F(Physics, StayOncePerStepForEveryColliderInside) {
    zone("Zone");
    Object& car = place("Car", {0, 0, 0});
    car.add_component<Rigidbody>();
    for (float x : {-0.5f, 0.5f}) {  // two colliders of one body, both inside
        Object& part = world().create_object("Part", &car);
        part.transform().set_local_position({x, 0, 0});
        part.add_component<BoxCollider>().size = {0.5f, 0.5f};
    }
    frame(0.1);  // five fixed steps
    auto zone_heard = heard({"Zone"});
    EXPECT_EQ(std::count(zone_heard.begin(), zone_heard.end(), "Zone.enter:Part"), 2);
    EXPECT_EQ(std::count(zone_heard.begin(), zone_heard.end(), "Zone.stay:Part"), 8);
}

// Who sets a trigger volume off when it is put inside one step after the start.
struct MoverCase {
    const char* name;
    std::optional<BodyType> body;  // none: a collider without a rigid body
    bool trigger;                  // the mover is itself a trigger volume
    bool sets_off;
};

class WhoSetsOff : public Physics, public ::testing::WithParamInterface<MoverCase> {};

TEST_P(WhoSetsOff, WhenMovedIntoTheVolumeByCode) {
    zone("Zone");
    Object& mover = box("Mover", 10, 0, GetParam().body);
    mover.get_component<BoxCollider>()->is_trigger = GetParam().trigger;
    steps(1);
    move_to(mover, 0, 0);
    steps(1);
    auto expected =
        GetParam().sets_off ? words("| Zone.enter:Mover Mover.enter:Zone |") : words("| |");
    EXPECT_THAT(heard({"Zone", "Mover"}), ElementsAreArray(expected));
}

INSTANTIATE_TEST_SUITE_P(
    Movers, WhoSetsOff,
    ::testing::Values(MoverCase{"Dynamic", BodyType::Dynamic, false, true},
                      MoverCase{"Kinematic", BodyType::Kinematic, false, true},
                      MoverCase{"StaticBody", BodyType::Static, false, true},
                      MoverCase{"TrafficCarWithoutBody", std::nullopt, false, true},
                      MoverCase{"TriggerWithoutBody", std::nullopt, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Physics, ScenerySittingInAVolumeNeverSetsItOff) {
    zone("Zone");
    box("Wall", 0.5f, 0, std::nullopt);
    steps(3);
    EXPECT_THAT(heard({"Zone", "Wall"}), ElementsAreArray(words("| | |")));
}

TEST_F(Physics, KinematicBodyMovingByItsVelocityEntersAndLeaves) {
    zone("Zone");
    Object& car = box("Car", -3, 0, BodyType::Kinematic);
    car.get_component<Rigidbody>()->set_velocity({10, 0, 0});
    steps(60);  // 12 units: through the volume and out
    auto zone_heard = heard({"Zone"});
    EXPECT_EQ(std::count(zone_heard.begin(), zone_heard.end(), "Zone.enter:Car"), 1);
    EXPECT_EQ(std::count(zone_heard.begin(), zone_heard.end(), "Zone.exit:Car"), 1);
    EXPECT_NEAR(car.transform().position().x, 9, 1e-3);
}

TEST_F(Physics, DestroyedObjectHearsNothingAndTheOtherSideHearsItLeave) {
    Object& z = zone("Zone");
    box("Car", 0.5f, 0);
    steps(1);
    world().destroy(&z);  // marked now, gone at the end of the next frame
    steps(2);
    EXPECT_THAT(heard({"Zone", "Car"}),
                ElementsAreArray(words("Zone.enter:Car Car.enter:Zone | Car.exit:Zone | |")));
}

TEST_F(Physics, ObjectDestroyedInsideACallbackHearsNoMore) {
    Object& z = zone("Zone");
    z.get_component<TriggerRecorder>()->on_enter = [this](TriggerRecorder& r) {
        world().destroy(&r.object());
    };
    auto& second = z.add_component<TriggerRecorder>();
    second.label = "Second";  // after the first on the same object
    box("Car", 0.5f, 0);
    steps(2);
    EXPECT_THAT(heard({"Zone", "Second", "Car"}),
                ElementsAreArray(words("Zone.enter:Car Car.enter:Zone | |")));
}

TEST_F(Physics, DisabledColliderLeavesAndComesBack) {
    Object& z = zone("Zone");
    box("Car", 0.5f, 0);
    steps(1);
    z.get_component<BoxCollider>()->set_enabled(false);
    steps(2);
    z.get_component<BoxCollider>()->set_enabled(true);
    steps(1);
    EXPECT_THAT(heard({"Zone", "Car"}),
                ElementsAreArray(words("Zone.enter:Car Car.enter:Zone | Zone.exit:Car "
                                       "Car.exit:Zone | | Zone.enter:Car Car.enter:Zone |")));
}

TEST_F(Physics, VolumeFollowsTheLossyScale) {
    Object& parent = world().create_object("Parent");
    parent.transform().set_local_scale({2, 1, 2});
    Object& z = zone("Zone");
    z.set_parent(&parent);  // 2 x 2 scaled twice: reaches x = 2
    box("Car", 2.2f, 0);    // its half width of 0.5 overlaps
    box("Far", 3, 0);
    steps(1);
    EXPECT_THAT(heard({"Zone"}), ElementsAreArray(words("Zone.enter:Car |")));
}

// A volume that has sat still for a while is brought over a waiting car by a change above it
// or to its own fields: the bridge looks again only at what changed, and must see each of these.
struct VolumeChange {
    const char* name;
    void (*prepare)(Object& grand, Object& parent, Object& zone);  // before it settles
    void (*change)(Object& grand, Object& parent, Object& zone, Object& elsewhere);
};

void PrintTo(const VolumeChange& c, std::ostream* os) {
    *os << c.name;
}

class VolumeChanges : public Physics, public ::testing::WithParamInterface<VolumeChange> {};

TEST_P(VolumeChanges, BringItOverTheCar) {
    Object& grand = world().create_object("Grand");
    Object& parent = world().create_object("Parent", &grand);
    Object& z = zone("Zone");
    z.set_parent(&parent);
    Object& elsewhere = world().create_object("Elsewhere");
    elsewhere.transform().set_position({5, 0, 0});
    box("Car", 5, 0, BodyType::Kinematic);
    if (GetParam().prepare) GetParam().prepare(grand, parent, z);
    steps(3);
    GetParam().change(grand, parent, z, elsewhere);
    steps(1);
    EXPECT_THAT(heard({"Zone"}), ElementsAreArray(words("| | | Zone.enter:Car |")));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, VolumeChanges,
    ::testing::Values(VolumeChange{"GrandparentMoved", nullptr,
                                   [](Object& g, Object&, Object&, Object&) {
                                       g.transform().set_position({5, 0, 0});
                                   }},
                      VolumeChange{"ParentScaled", nullptr,
                                   [](Object&, Object& p, Object&, Object&) {
                                       p.transform().set_local_scale({6, 1, 6});
                                   }},
                      VolumeChange{"ParentTurned",
                                   [](Object&, Object&, Object& z) {
                                       z.transform().set_local_position({0, 0, 5});
                                   },
                                   [](Object&, Object& p, Object&, Object&) {
                                       p.transform().set_local_euler_angles({0, 90, 0});
                                   }},
                      VolumeChange{"SizeChanged", nullptr,
                                   [](Object&, Object&, Object& z, Object&) {
                                       z.get_component<BoxCollider>()->size = {12, 2};
                                   }},
                      VolumeChange{"CentreChanged", nullptr,
                                   [](Object&, Object&, Object& z, Object&) {
                                       z.get_component<BoxCollider>()->center = {5, 0};
                                   }},
                      VolumeChange{"MovedUnderAnotherObject", nullptr,
                                   [](Object&, Object&, Object& z, Object& elsewhere) {
                                       z.set_parent(&elsewhere);
                                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Physics, VelocityIsAGroundPlaneVector) {
    Object& car = box("Car", 0, 0);
    auto& rb = *car.get_component<Rigidbody>();
    rb.set_velocity({3, 7, 4});
    EXPECT_EQ(rb.velocity(), glm::vec3(3, 0, 4));
    EXPECT_FLOAT_EQ(rb.speed(), 5);
    steps(50);  // one second, no damping
    EXPECT_NEAR(car.transform().position().x, 3, 1e-3);
    EXPECT_NEAR(car.transform().position().z, 4, 1e-3);
    EXPECT_EQ(car.transform().position().y, 0);
    EXPECT_NEAR(rb.velocity().x, 3, 1e-4);
    EXPECT_EQ(rb.velocity().y, 0);
}

TEST_F(Physics, AngularVelocityTurnsAboutWorldYAndForwardFollows) {
    Object& car = box("Car", 0, 0);
    auto& rb = *car.get_component<Rigidbody>();
    rb.angular_damping = 0;
    rb.set_angular_velocity({0, glm::half_pi<float>(), 0});  // a quarter turn per second
    steps(50);
    EXPECT_NEAR(car.transform().euler_angles().y, 90, 0.1);
    EXPECT_NEAR(car.transform().forward().x, 1, 1e-3);  // +y turns forward towards +x
    EXPECT_NEAR(rb.angular_velocity().y, glm::half_pi<float>(), 1e-4);
}

TEST_F(Physics, ForceAcceleratesByMass) {
    Object& car = box("Car", 0, 0);
    auto& rb = *car.get_component<Rigidbody>();
    rb.mass = 4;
    rb.add_force({8, 0, 0});  // one step of 2 units / s^2
    steps(1);
    EXPECT_NEAR(rb.velocity().x, 2 * 0.02f, 1e-5);
}

TEST_F(Physics, SolidBodiesCollideWithStaticScenery) {
    box("Wall", 3, 0, std::nullopt);
    Object& car = box("Car", 0, 0);
    car.get_component<Rigidbody>()->set_velocity({5, 0, 0});
    steps(50);
    EXPECT_LT(car.transform().position().x, 2.05f);  // stopped at the wall's face
}

// A volume stays out of the solid world and a solid stays in it, whichever it was made first.
TEST_F(Physics, ABodyKnowsTheSolidsItTouchesAndNotTheVolumes) {
    box("Wall", 3, 0, std::nullopt);
    zone("Zone", 2, 0);
    Object& car = box("Car", 0, 0);
    auto& rb = *car.get_component<Rigidbody>();
    EXPECT_THAT(rb.contacts(), IsEmpty());
    rb.set_velocity({5, 0, 0});
    steps(50);
    // Square against the wall's face at x = 2.5: one contact, its normal from the wall to the
    // car, in the middle of the touching faces.
    ASSERT_EQ(rb.contacts().size(), 1u);
    const BodyContact& touch = rb.contacts()[0];
    EXPECT_NEAR(touch.normal.x, -1, 1e-3);
    EXPECT_NEAR(touch.normal.z, 0, 1e-3);
    EXPECT_NEAR(touch.point.x, 2.5f, 0.05f);
    EXPECT_NEAR(touch.point.z, 0, 1e-3);
    move_to(car, -3, 0);
    rb.set_velocity({0, 0, 0});
    steps(1);
    EXPECT_THAT(rb.contacts(), IsEmpty());
}

// A body pressed against a long wall at 20 units/s² while sliding along it at 5 units/s: the
// friction of the two surfaces (their geometric mean) is what slows the slide.
TEST_F(Physics, FrictionOfTheTouchingSurfacesSlowsASlideAlongAWall) {
    struct Case {
        float car_friction;
        float lowest, highest;  // of the slide's speed after half a second
    };
    for (Case k : {Case{0, 4.95f, 5.05f}, Case{0.3f, 1.5f, 2.5f}}) {
        SCOPED_TRACE(k.car_friction);
        Object& wall = place("Wall", {0, 0, 2});
        wall.add_component<BoxCollider>().size = {80, 1};
        Object& car = box("Car", 0, 1.0f);
        car.get_component<BoxCollider>()->friction = k.car_friction;
        auto& rb = *car.get_component<Rigidbody>();
        rb.set_velocity({5, 0, 0});
        for (int i = 0; i < 25; ++i) {
            rb.add_force({0, 0, 20 * rb.mass});
            steps(1);
        }
        EXPECT_GT(rb.velocity().x, k.lowest);
        EXPECT_LT(rb.velocity().x, k.highest);
        world().destroy(&wall);
        world().destroy(&car);
        steps(1);
    }
}

TEST_F(Physics, AWallMadeAVolumeLetsBodiesThroughAndMadeSolidAgainStopsThem) {
    Object& wall = box("Wall", 3, 0, std::nullopt);
    Object& car = box("Car", 0, 0);
    auto& rb = *car.get_component<Rigidbody>();
    rb.set_velocity({5, 0, 0});
    steps(50);
    EXPECT_LT(car.transform().position().x, 2.05f);  // stopped at the wall's face
    wall.get_component<BoxCollider>()->is_trigger = true;
    rb.set_velocity({5, 0, 0});
    steps(50);
    EXPECT_GT(car.transform().position().x, 4);  // through the volume
    EXPECT_THAT(heard({"Wall"}), ::testing::Contains("Wall.enter:Car"));
    wall.get_component<BoxCollider>()->is_trigger = false;
    steps(20);  // the car leaves the volume before it comes back
    rb.set_velocity({-5, 0, 0});
    steps(100);                                      // free, it would reach x = -1
    EXPECT_GT(car.transform().position().x, 3.95f);  // stopped at the wall's other face
}

TEST_F(Physics, CodeMovingADynamicBodyTeleportsIt) {
    Object& car = box("Car", 0, 0);
    steps(1);
    car.transform().set_position({5, 1, -2});
    car.transform().set_euler_angles({0, 30, 0});
    steps(1);
    EXPECT_NEAR(car.transform().position().x, 5, 1e-4);
    EXPECT_NEAR(car.transform().position().z, -2, 1e-4);
    EXPECT_NEAR(car.transform().euler_angles().y, 30, 1e-3);
}

TEST_F(Physics, CollidersJoinTheNearestBodyAboveThem) {
    auto* physics = PhysicsWorld::running();
    ASSERT_NE(physics, nullptr);
    Object& car = place("Car", {0, 0, 0});
    auto& rb = car.add_component<Rigidbody>();
    Object& body = world().create_object("Body", &car);
    Object& collider = world().create_object("Collider", &body);
    collider.add_component<BoxCollider>();
    steps(1);
    EXPECT_EQ(physics->body_count(), 1u);
    EXPECT_EQ(collider.get_component<BoxCollider>()->attached_rigidbody(), &rb);
    rb.set_enabled(false);  // the collider is static now, on a body of its own
    steps(1);
    EXPECT_EQ(physics->body_count(), 1u);
    EXPECT_EQ(collider.get_component<BoxCollider>()->attached_rigidbody(), nullptr);
    world().destroy(&car);
    steps(1);
    EXPECT_EQ(physics->body_count(), 0u);
}

// A run numbers its bodies and colliders as the first run of the process did, so that a
// relaunch plays as a fresh start would.
TEST(PhysicsIds, EveryRunNumbersBodiesAndCollidersFromTheStart) {
    auto first_ids = [] {
        Runtime rt{RunConfig{}};
        auto body = std::make_shared<Rigidbody>();
        auto box = std::make_shared<BoxCollider>();
        return std::pair{body->stable_id(), box->stable_id()};
    };
    const auto first_run = first_ids();
    EXPECT_EQ(first_ids(), first_run);
}

// --- a crowd of volumes --------------------------------------------------------------------

// The ground-plane shape of one member of the crowd, as the test places it.
struct Footprint {
    bool circle;
    glm::vec2 centre;
    glm::vec2 axis_x, axis_z;  // unit axes of a box
    glm::vec2 half;            // half extents of a box, or {radius, radius}
};

glm::vec2 ground(glm::vec3 v) {
    return {v.x, v.z};
}

Footprint footprint_of(const Object& o) {
    Footprint f;
    f.circle = o.get_component<CircleCollider>() != nullptr;
    f.centre = ground(o.transform().position());
    f.axis_x = ground(o.transform().right());
    f.axis_z = ground(o.transform().forward());
    f.half = f.circle ? glm::vec2(o.get_component<CircleCollider>()->radius)
                      : o.get_component<BoxCollider>()->size / 2.0f;
    return f;
}

// The nearest point of a box to `p`.
glm::vec2 nearest_on_box(const Footprint& box, glm::vec2 p) {
    glm::vec2 d = p - box.centre;
    float x = std::clamp(glm::dot(d, box.axis_x), -box.half.x, box.half.x);
    float z = std::clamp(glm::dot(d, box.axis_z), -box.half.y, box.half.y);
    return box.centre + x * box.axis_x + z * box.axis_z;
}

// How far apart two boxes are along the axis that parts them most (below zero: they overlap).
float box_gap(const Footprint& a, const Footprint& b) {
    float gap = -1e9f;
    for (glm::vec2 axis : {a.axis_x, a.axis_z, b.axis_x, b.axis_z}) {
        auto reach = [&](const Footprint& f) {
            return f.half.x * std::abs(glm::dot(f.axis_x, axis)) +
                   f.half.y * std::abs(glm::dot(f.axis_z, axis));
        };
        gap = std::max(gap, std::abs(glm::dot(b.centre - a.centre, axis)) - reach(a) - reach(b));
    }
    return gap;
}

enum class Verdict { Overlap, Apart, TooClose };

// Box2D rounds boxes by a skin of 0.01 m; pairs within a few centimetres of touching are left
// out of the comparison, as the two tests may round them differently.
Verdict verdict(const Footprint& a, const Footprint& b) {
    constexpr float kSkin = 0.01f, kDoubt = 0.05f;
    float gap, reach;
    if (a.circle && b.circle) {
        gap = glm::distance(a.centre, b.centre);
        reach = a.half.x + b.half.x;
    } else if (a.circle || b.circle) {
        const Footprint& c = a.circle ? a : b;
        const Footprint& box = a.circle ? b : a;
        gap = glm::distance(c.centre, nearest_on_box(box, c.centre));
        reach = c.half.x + kSkin;
        if (gap == 0) return Verdict::Overlap;  // the centre is inside the box
    } else {
        gap = box_gap(a, b);
        reach = 2 * kSkin;
        if (gap < 0) return Verdict::Overlap;
    }
    if (gap < reach - kDoubt) return Verdict::Overlap;
    if (gap > reach + kDoubt) return Verdict::Apart;
    return Verdict::TooClose;
}

// Forty boxes and circles, turned every way, half of them volumes and half moved by code in
// jumps that carry them past each other, among still scenery and kinematic bodies: at every step
// each pair heard (enter or stay) is exactly a pair of which one side is a volume and one side
// moves, and whose shapes overlap.
TEST_F(Physics, CrowdHearsExactlyTheOverlappingPairs) {
    Random random(7);
    struct Member {
        Object* object;
        bool trigger, moves;
    };
    std::vector<Member> crowd;
    for (int i = 0; i < 40; ++i) {
        const bool moves = i % 2 == 0;
        const bool trigger = i % 4 < 2 || i % 5 == 0;
        const int kind = i % 8 == 3 ? 1 : 0;  // a few of the still ones are kinematic bodies
        Object& o = place("O" + std::to_string(i),
                          {random.range(-12.0f, 12.0f), 0, random.range(-12.0f, 12.0f)});
        o.transform().set_euler_angles({0, random.range(0.0f, 360.0f), 0});
        if (kind == 1 && !trigger) o.add_component<Rigidbody>().body_type = BodyType::Kinematic;
        Collider* c;
        if (i % 3 == 0) {
            auto& circle = o.add_component<CircleCollider>();
            circle.radius = random.range(0.3f, 2.0f);
            c = &circle;
        } else {
            auto& b = o.add_component<BoxCollider>();
            b.size = {random.range(0.5f, 4.0f), random.range(0.5f, 6.0f)};
            c = &b;
        }
        c->is_trigger = trigger;
        crowd.push_back({&o, trigger, moves || (kind == 1 && !trigger)});
    }
    steps(1);
    for (int step = 0; step < 40; ++step) {
        for (Member& m : crowd)
            if (m.moves && !m.object->get_component<Rigidbody>()) {
                glm::vec3 at = m.object->transform().position();
                at += glm::vec3(random.range(-1.5f, 1.5f), 0, random.range(-1.5f, 1.5f));
                m.object->transform().set_position(glm::clamp(at, -12.0f, 12.0f));
                m.object->transform().set_euler_angles({0, random.range(0.0f, 360.0f), 0});
            }
        hooks().clear();
        steps(1);
        std::set<std::pair<std::string, std::string>> heard_pairs;
        for (const std::string& line : hooks()) {
            const size_t dot = line.find('.'), colon = line.find(':');
            if (colon == std::string::npos) continue;
            const std::string what = line.substr(dot + 1, colon - dot - 1);
            if (what == "enter" || what == "stay")
                heard_pairs.insert({line.substr(0, dot), line.substr(colon + 1)});
        }
        for (const Member& a : crowd)
            for (const Member& b : crowd) {
                if (&a == &b) continue;
                const Verdict v = verdict(footprint_of(*a.object), footprint_of(*b.object));
                if (v == Verdict::TooClose) continue;
                const bool expected =
                    v == Verdict::Overlap && (a.trigger || b.trigger) && (a.moves || b.moves);
                EXPECT_EQ(heard_pairs.count({a.object->name(), b.object->name()}) == 1, expected)
                    << "step " << step << ": " << a.object->name() << " and " << b.object->name();
            }
    }
}

}  // namespace
}  // namespace engine
