// The object world: handles that notice destruction, finding by tag, copies of object trees,
// moving objects between parents, and roots kept across scene loads.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <typeinfo>

#include "engine/reflection.hpp"
#include "engine/runtime_test_support.hpp"

namespace engine {
namespace {

using runtime_test::hook;
using runtime_test::hooks;
using runtime_test::words;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// A part of a car: "<object name>.<hook>", and references that a copy must remap.
class TestPart : public Component {
  public:
    // Starts at 0, so a part given another speed can be told apart: 5 shows that a copy took the
    // value over, and 2 marks the second part on one object.
    int32_t speed = 0;
    ObjectRef target;
    ComponentRef<TestPart> peer;
    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }

  private:
    // The name is read at the moment of the hook. A copy keeps its original's name, so the log
    // lines of the two look alike.
    void note(const char* what) { hook(object().name() + "." + what); }
};

// Built before main runs, so the type and its field names are known when the tests start. The copy
// tests expect all three fields to carry over.
const Register<TestPart> part_registration("TestPart", [](auto& t) {
    t.field("speed", &TestPart::speed);
    t.field("target", &TestPart::target);
    t.field("peer", &TestPart::peer);
});

class WorldTest : public runtime_test::RuntimeTest {
  protected:
    // With no parent the object becomes a root. The reference stays good only until the frame that
    // carries out a destruction; tests that outlive that use handles.
    Object& make(const std::string& name, Object* parent = nullptr, const std::string& tag = "") {
        Object& o = world().create_object(name, parent);
        o.set_tag(tag);
        return o;
    }
};

// --- handles ----------------------------------------------------------------------------------

TEST_F(WorldTest, HandlesTurnToNoneAtTheEndOfTheFrameOfDestruction) {
    Object& car = make("Car");
    Object& wheel = make("Wheel", &car);
    ObjectRef car_ref = car.ref();
    ObjectRef wheel_ref = wheel.ref();
    ComponentRef<TestPart> part = wheel.add_component<TestPart>().ref<TestPart>();
    // Only the car is named here, but the mark reaches its child too, as the wheel's
    // destroy_pending() shows.
    world().destroy(&car);
    EXPECT_TRUE(car_ref);  // until the end of the frame it is still there, marked
    EXPECT_TRUE(wheel_ref->destroy_pending());
    // After this frame the references car and wheel point at nothing, so the checks below go
    // through the handles alone.
    frame();
    EXPECT_FALSE(car_ref);
    EXPECT_EQ(car_ref, nullptr);
    // A handle whose object is gone compares equal to one that never had an object, not just to
    // nullptr.
    EXPECT_EQ(wheel_ref, ObjectRef());
    EXPECT_FALSE(part);
    EXPECT_THAT(world().scene_roots(), IsEmpty());
}

TEST_F(WorldTest, DestroyingAComponentLeavesItsObject) {
    Object& car = make("Car");
    ComponentRef<TestPart> part = car.add_component<TestPart>().ref<TestPart>();
    world().destroy(part.get());
    world().destroy(part.get());  // twice is once
    frame();
    EXPECT_FALSE(part);
    EXPECT_EQ(car.get_component<TestPart>(), nullptr);
    EXPECT_TRUE(car.ref());
    // The single "|" is the one frame that ran. Disable and destroy come before it, once each,
    // although destroy was called twice.
    EXPECT_THAT(hooks(),
                ElementsAreArray(words("Car.awake Car.onEnable Car.onDisable Car.onDestroy |")));
}

TEST_F(WorldTest, DestroyingWhatIsMarkedOrNoneDoesNothing) {
    Object& car = make("Car");
    car.add_component<TestPart>();
    world().destroy(&car);
    world().destroy(&car);
    // Objects and components are both destroyed through this name, so the cast says which kind of
    // null is meant.
    world().destroy(static_cast<Object*>(nullptr));
    frame();
    EXPECT_THAT(hooks(),
                ElementsAreArray(words("Car.awake Car.onEnable Car.onDisable Car.onDestroy |")));
}

// --- tags -------------------------------------------------------------------------------------

struct TagCase {
    const char* name;
    // Runs on the finished scene, just before the search. The map gives each object by name, so a
    // case can switch off or destroy the one in its way.
    std::function<void(WorldTest&, std::map<std::string, Object*>&)> change;
    const char* tag;
    const char* found;  // path, or "" for none
};

// GoogleTest finds this function through the parameter's namespace and prints the case by name
// instead of dumping its bytes.
void PrintTo(const TagCase& c, std::ostream* os) {
    *os << c.name;
}

// WorldTest already brings the test base class, so only the parameter interface is added.
class FindWithTag : public WorldTest, public ::testing::WithParamInterface<TagCase> {
  public:
    using WorldTest::world;
};

// /Sleeping (inactive, "Player"); /Road with /Road/Car ("Player"); /Truck ("Player");
// /Sign ("Shared"); /Music, kept across loads ("Shared").
TEST_P(FindWithTag, FindsTheFirstActiveObjectInHierarchyOrder) {
    std::map<std::string, Object*> o;
    o["Sleeping"] = &make("Sleeping", nullptr, "Player");
    // Sleeping is the first root with the tag, so a search that ignored the active state would
    // return it ahead of the car.
    o["Sleeping"]->set_active(false);
    o["Road"] = &make("Road");
    o["Car"] = &make("Car", o["Road"], "Player");
    o["Truck"] = &make("Truck", nullptr, "Player");
    o["Sign"] = &make("Sign", nullptr, "Shared");
    o["Music"] = &make("Music", nullptr, "Shared");
    world().keep_across_loads(*o["Music"]);
    // The change has to come before the search, and nothing runs a frame in between: an object
    // destroyed here is still present, only marked.
    GetParam().change(*this, o);
    Object* found = world().find_with_tag(GetParam().tag);
    // No result becomes an empty string, so a case that expects none compares like the others.
    // Both sides are compared as text, not as pointers.
    EXPECT_EQ(found ? found->path() : "", GetParam().found);
}

using Objects = std::map<std::string, Object*>;
// Children are searched before the next root: Sleeping, Road, Road's Car, Truck. With Road off,
// the car's own flag is still on but its parent hides it, so the answer moves on to Truck.
const TagCase tag_cases[] = {
    {"SkipsInactiveObjects", [](WorldTest&, Objects&) {}, "Player", "/Road/Car"},
    {"SkipsChildrenOfInactiveParents", [](WorldTest&, Objects& o) { o["Road"]->set_active(false); },
     "Player", "/Truck"},
    {"SkipsObjectsMarkedForDestruction",
     [](WorldTest&, Objects& o) { o["Car"]->world().destroy(o["Car"]); }, "Player", "/Truck"},
    {"ActiveSceneBeforeKeptRoots", [](WorldTest&, Objects&) {}, "Shared", "/Sign"},
    {"KeptRootsAfterTheScene", [](WorldTest&, Objects& o) { o["Sign"]->set_active(false); },
     "Shared", "/Music"},
    {"NoneWhenNoActiveObjectHasTheTag", [](WorldTest&, Objects&) {}, "Finish", ""},
};

// The case name becomes part of the test name, so it must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Tags, FindWithTag, ::testing::ValuesIn(tag_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- components by type ----------------------------------------------------------------------

// A second registered type beside TestPart; TestBigPart derives from TestPart and is a type
// of its own.
class TestLamp : public Component {};
class TestBigPart : public TestPart {};
const Register<TestLamp> lamp_registration("TestLamp", [](auto&) {});
const Register<TestBigPart> big_part_registration("TestBigPart", [](auto&) {});

// What a walk finds: on each object the walk visits, in its order, the first T of exactly
// that class.
template <class T>
std::vector<Component*> walked(const World& world) {
    std::vector<Component*> out;
    world.for_each_object([&](Object& o) {
        // typeid on the dereferenced component gives its real class. A dynamic_cast would also
        // accept a TestBigPart where TestPart is asked for.
        for (auto& c : o.components())
            if (!c->destroyed() && typeid(*c) == typeid(T)) {
                out.push_back(c.get());
                // One entry per object: a car with two parts adds only the first that is not
                // destroyed. Once that one is marked, the second takes its place, even before the
                // frame ends.
                break;
            }
    });
    return out;
}

// The lists are asked for after every change of a sequence, so a list kept from the step
// before must have followed the change; each step is checked again after a frame (the
// destructions it marked are done by then).
TEST_F(WorldTest, ComponentsOfATypeFollowEveryChangeOfTheTrees) {
    // These are plain pointers. After the step that destroys Road its entry is stale, so no later
    // step may use it.
    Objects o;
    o["Car"] = &make("Car");
    o["Wheel"] = &make("Wheel", o["Car"]);
    o["Road"] = &make("Road");
    o["Music"] = &make("Music");
    world().keep_across_loads(*o["Music"]);
    o["Car"]->add_component<TestPart>();
    o["Wheel"]->add_component<TestLamp>();
    o["Wheel"]->add_component<TestPart>();
    o["Music"]->add_component<TestPart>();
    // The steps build on each other and their order matters: the copy at the end, for instance,
    // needs the wheel already moved to the roots. The first changes nothing, so the lists are
    // asked for once before the first change.
    const struct {
        const char* name;
        std::function<void(World&, Objects&)> change;
    } steps[] = {
        {"as made", [](World&, Objects&) {}},
        {"a part added to a root",
         [](World&, Objects& o) { o["Road"]->add_component<TestPart>(); }},
        {"a second part on one object",
         [](World&, Objects& o) { o["Car"]->add_component<TestPart>().speed = 2; }},
        {"an object hidden", [](World&, Objects& o) { o["Car"]->set_active(false); }},
        {"a component disabled, an object renamed and tagged",
         [](World&, Objects& o) {
             // The lists do not depend on the enabled state, name or tag: this disabled lamp is
             // still among the three counted at the end.
             o["Wheel"]->get_component<TestLamp>()->set_enabled(false);
             o["Road"]->set_name("Street");
             o["Road"]->set_tag("Player");
         }},
        {"a component destroyed",
         [](World& w, Objects& o) { w.destroy(o["Car"]->get_component<TestPart>()); }},
        {"an object moved to the roots",
         [](World&, Objects& o) { o["Wheel"]->set_parent(nullptr); }},
        {"a derived part and a lamp on a new child of a kept root",
         [](World& w, Objects& o) {
             // The horn hangs under a kept root, so the walk must reach there too. Its TestBigPart
             // does not count as a TestPart, which is why /Music/Horn is missing from the final
             // owners.
             Object& horn = w.create_object("Horn", o["Music"]);
             horn.add_component<TestBigPart>();
             horn.add_component<TestLamp>();
         }},
        {"an object destroyed", [](World& w, Objects& o) { w.destroy(o["Road"]); }},
        {"a copy of a tree",
         [](World& w, Objects& o) {
             // The wheel is a root by now, so its copy becomes /Car/Wheel while the original stays
             // /Wheel. The quaternion takes w first: this is no rotation.
             w.instantiate(*o["Wheel"], {0, 0, 0}, glm::quat(1, 0, 0, 0), o["Car"]);
         }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.change(world(), o);
        // The first round sees a destroyed part or object only marked, the second sees it after
        // the frame has removed it. The lists must agree with the walk both times.
        for (int after_frame = 0; after_frame < 2; ++after_frame) {
            SCOPED_TRACE(after_frame ? "after a frame" : "at once");
            // Compares the pointers themselves and their order, so a list with the right parts in
            // the wrong places fails.
            EXPECT_EQ(world().components_of<TestPart>(), walked<TestPart>(world()));
            EXPECT_EQ(world().components_of<TestLamp>(), walked<TestLamp>(world()));
            EXPECT_EQ(world().components_of<TestBigPart>(), walked<TestBigPart>(world()));
            frame();
        }
    }
    // Where the sequence ends: the car's second part, the wheel's copy under the car, the
    // wheel, then the kept root's.
    std::vector<std::string> owners;
    for (Component* c : world().components_of<TestPart>()) owners.push_back(c->object().path());
    EXPECT_THAT(owners, ElementsAre("/Car", "/Car/Wheel", "/Wheel", "/Music"));
    EXPECT_EQ(world().components_of<TestLamp>().size(), 3u);  // the wheel's, its copy's, the horn's
    // The car's first part had speed 0 and was destroyed; 2 proves that the second one moved up.
    // The cast holds because the list has only parts of exactly this class.
    EXPECT_EQ(static_cast<TestPart*>(world().components_of<TestPart>()[0])->speed, 2);
}

// --- copies -----------------------------------------------------------------------------------

class Instantiate : public WorldTest {
  protected:
    // /Road; /Car with /Car/Wheel and an inactive /Car/Spare. The car's part points at its
    // wheel (inside the tree) and at the road (outside it).
    Instantiate() {
        road_ = &make("Road");
        car_ = &make("Car");
        Object& wheel = make("Wheel", car_);
        Object& spare = make("Spare", car_);
        // Switched off before its part is added. The copy's spare stays off as well, so no "Spare"
        // line appears in the hooks the tests expect.
        spare.set_active(false);
        spare.add_component<TestPart>();
        // The wheel's part is made before the car's because the car's peer needs a handle to it.
        auto& wheel_part = wheel.add_component<TestPart>();
        wheel_part.target = road_->ref();
        auto& car_part = car_->add_component<TestPart>();
        car_part.speed = 5;
        car_part.target = wheel.ref();
        car_part.peer = wheel_part.ref<TestPart>();
        // Drops what the originals logged while waking. Their names equal those of the copies, so
        // the tests could not tell the lines apart.
        hooks().clear();
    }
    Object* road_;
    Object* car_;
};

TEST_F(Instantiate, CopyWakesInsideTheCallWithReferencesIntoItselfRemapped) {
    Object& copy = world().instantiate(*car_, glm::vec3(3, 0, 4), glm::quat(1, 0, 0, 0));
    // The parent wakes before its child, and each is enabled right after its own awake. No "|"
    // appears, since no frame has run.
    EXPECT_THAT(hooks(), ElementsAre("Car.awake", "Car.onEnable", "Wheel.awake", "Wheel.onEnable"));
    ASSERT_NE(&copy, car_);
    EXPECT_EQ(copy.parent(), nullptr);
    EXPECT_EQ(copy.transform().position(), glm::vec3(3, 0, 4));
    // Stops the test here if a child is missing, because the lines below index child(0) and
    // child(1).
    ASSERT_EQ(copy.child_count(), 2u);
    EXPECT_FALSE(copy.child(1)->active_self());

    auto* part = copy.get_component<TestPart>();
    ASSERT_TRUE(part);
    EXPECT_EQ(part->speed, 5);
    EXPECT_EQ(part->target.get(), copy.child(0));
    EXPECT_EQ(part->peer.get(), copy.child(0)->get_component<TestPart>());
    EXPECT_EQ(copy.child(0)->get_component<TestPart>()->target.get(), road_);  // outside: kept
    EXPECT_EQ(car_->get_component<TestPart>()->target.get(), car_->child(0));  // original as it was
}

TEST_F(Instantiate, CopyUnderAnInactiveParentWakesWhenTheParentDoes) {
    Object& garage = make("Garage");
    garage.set_active(false);
    world().instantiate(*car_, glm::vec3(0), glm::quat(1, 0, 0, 0), &garage);
    EXPECT_THAT(hooks(), IsEmpty());
    // The hooks run inside this call, in the same order as for a copy made under an active parent.
    garage.set_active(true);
    EXPECT_THAT(hooks(), ElementsAre("Car.awake", "Car.onEnable", "Wheel.awake", "Wheel.onEnable"));
}

// --- moving between parents ---------------------------------------------------------------------

TEST_F(WorldTest, MovingUnderAnInactiveParentDeactivatesAndStopsRoutines) {
    Object& shelf = make("Shelf");
    shelf.set_active(false);
    Object& box = make("Box");
    auto& part = box.add_component<TestPart>();
    int ticks = 0;
    // The coroutine reaches ticks through the lambda's captures, so the lambda must outlive it.
    // That is why it has a name and is not a temporary passed to start_routine.
    auto tick = [&]() -> Routine {
        for (;;) {
            // Waits before it counts, so a running routine would add to ticks only in a later
            // frame. Zero at the end means it was never resumed.
            co_await next_frame();
            ++ticks;
        }
    };
    part.start_routine(tick());
    box.set_parent(&shelf);
    EXPECT_FALSE(box.active_in_hierarchy());
    // Back at the roots the part is enabled again, but the routine stopped by the first move does
    // not come back.
    box.set_parent(nullptr);
    frames(2);
    EXPECT_EQ(ticks, 0);
    // There is a single awake: the second activation only enables. The two bars are the two
    // frames.
    EXPECT_THAT(hooks(),
                ElementsAreArray(words("Box.awake Box.onEnable Box.onDisable Box.onEnable | |")));
    // An object moved out to the roots goes behind the ones already there.
    EXPECT_EQ(world().scene_roots().back().get(), &box);
}

// --- kept roots -------------------------------------------------------------------------------

TEST_F(WorldTest, OnlyRootsAreKeptAndUnloadingTheSceneLeavesThem) {
    Object& music = make("Music");
    music.add_component<TestPart>();
    Object& level = make("Level");
    Object& lamp = make("Lamp", &level);
    lamp.add_component<TestPart>();
    world().keep_across_loads(lamp);  // not a root: stays with its scene
    world().keep_across_loads(music);
    ObjectRef lamp_ref = lamp.ref();
    hooks().clear();
    // Unlike destroy, this takes effect at once: the lamp's handle is already none on the next
    // line, with no frame in between.
    world().unload_scene();
    EXPECT_FALSE(lamp_ref);
    EXPECT_THAT(world().scene_roots(), IsEmpty());
    ASSERT_EQ(world().kept_roots().size(), 1u);
    EXPECT_EQ(world().kept_roots()[0].get(), &music);
    EXPECT_TRUE(music.kept_across_loads());
    // Nothing from Music: the kept root is neither disabled nor destroyed by the unload. Level has
    // no part, so only its child reports.
    EXPECT_THAT(hooks(), ElementsAre("Lamp.onDisable", "Lamp.onDestroy"));
}

}  // namespace
}  // namespace engine
