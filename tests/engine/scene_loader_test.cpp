// Scene and prefab files: what a good file builds, and the message every kind of bad content
// gives (file, object path, field) while nothing of it comes to life.
// Nesting limits are in scene_loader_depth_test.cpp.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/assets.hpp"
#include "engine/reflection.hpp"
#include "engine/runtime_test_support.hpp"
#include "engine/scene_loader.hpp"
#include "engine/scene_manager.hpp"
#include "engine/widgets.hpp"

namespace engine {
namespace {

using runtime_test::hook;
using runtime_test::hooks;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Content writes these by name, as in "shape": "Circle". The enum_field call below lists the names
// without values, so their order there has to follow the order here.
enum class Shape { Box, Circle };

// One field of every kind content can set; "<label>.awake" when it wakes.
class TestFields : public Component {
  public:
    // Zero doubles as the mark of an untouched field: ZoneA still reads 0 while ZoneB, with its
    // override, reads 7.
    int32_t count = 0;
    float speed = 0;
    bool flag = false;
    std::string label;
    Shape shape = Shape::Box;
    glm::vec3 offset{0, 0, 0};
    Color tint;
    // Written in content as an object path such as "/A/Missing". A path that leads nowhere fails
    // the load instead of leaving the reference empty.
    ObjectRef target;
    // Also written as an object path, but the object found there must carry a TestFields. Pointing
    // it at a bare object "/B" is a load error even though /B exists.
    ComponentRef<TestFields> peer;
    std::vector<int32_t> steps;
    std::vector<ObjectRef> stops;
    // Content gives the asset's name and the loader looks it up by the field's type, hence the
    // message "no Sprite named Nope" for an unknown one.
    std::shared_ptr<Sprite> icon;
    std::shared_ptr<Material> body;
    std::vector<Call> calls;
    // Not registered below, so content cannot set it. It grows by one with each update, which lets
    // a test prove that a scene kept running.
    int updates = 0;

    void add(int32_t n) { count += n; }
    // The label is read at the moment of waking, so the log shows not only the order but also that
    // fields and overrides were set before awake ran. An awake that came too early would log
    // ".awake" with no label.
    void awake() override { hook(label + ".awake"); }
    void update() override { ++updates; }
};

// Registration happens while the program's globals are constructed, before a test runs. The
// strings are what scene files use, and error messages repeat them, as in "TestFields.count". A
// member left out here is an unknown field to content.
const Register<TestFields> fields_registration("TestFields", [](auto& t) {
    t.field("count", &TestFields::count);
    t.field("speed", &TestFields::speed);
    t.field("flag", &TestFields::flag);
    t.field("label", &TestFields::label);
    t.enum_field("shape", &TestFields::shape, {"Box", "Circle"});
    t.field("offset", &TestFields::offset);
    t.field("tint", &TestFields::tint);
    t.field("target", &TestFields::target);
    t.field("peer", &TestFields::peer);
    t.field("steps", &TestFields::steps);
    t.field("stops", &TestFields::stops);
    t.field("icon", &TestFields::icon);
    t.field("body", &TestFields::body);
    t.field("calls", &TestFields::calls);
    // Operations are named by a call's "op", with its "arg" passed as n. A call naming an
    // operation that is not registered is refused at load, before anything could invoke it.
    t.op("add", &TestFields::add);
});

class SceneLoader : public runtime_test::RuntimeTest {
  protected:
    // The path must name an object that is not about to be destroyed and that has a TestFields,
    // because the result is dereferenced at once. Where several objects share a path, find gives
    // the first one the world visits.
    TestFields& fields(const std::string& path) {
        Object* o = find(path);
        EXPECT_TRUE(o) << path;
        return *o->get_component<TestFields>();
    }
};

// No frame is run after launch, so every value below is what loading and waking alone produced,
// and the hook log holds no "|".
TEST_F(SceneLoader, GoodSceneSetsEveryKindOfField) {
    run().launch("Fields");
    Object& holder = *find("/Holder");
    EXPECT_EQ(holder.tag(), "Finish");
    EXPECT_EQ(holder.transform().local_position(), glm::vec3(1, 2, 3));
    EXPECT_NEAR(holder.transform().euler_angles().y, 90, 1e-3);
    EXPECT_EQ(holder.transform().local_scale(), glm::vec3(2, 2, 2));
    // find does not filter on activity, so an inactive object can still be reached by its path.
    // The target check below relies on this too.
    EXPECT_FALSE(find("/Holder/Hidden")->active_self());

    TestFields& f = fields("/Holder");
    EXPECT_EQ(f.count, 3);
    EXPECT_FLOAT_EQ(f.speed, 2.5f);
    EXPECT_TRUE(f.flag);
    EXPECT_EQ(f.label, "holder");
    EXPECT_EQ(f.shape, Shape::Circle);
    EXPECT_EQ(f.offset, glm::vec3(1, 0, -1));
    EXPECT_EQ(f.tint, (Color{0.5f, 0.25f, 1, 1}));
    EXPECT_EQ(f.target.get(), find("/Holder/Hidden"));
    EXPECT_EQ(f.peer.get(), &fields("/Other"));
    EXPECT_THAT(f.steps, ElementsAre(4, 5, 6));
    ASSERT_EQ(f.stops.size(), 2u);
    EXPECT_EQ(f.stops[0].get(), find("/Other"));
    // An object may refer to itself, and also to one that wakes after it: Holder wakes before
    // Other, yet its first stop is Other.
    EXPECT_EQ(f.stops[1].get(), &holder);
    ASSERT_TRUE(f.icon);
    EXPECT_EQ(f.icon->icon, "P");
    ASSERT_TRUE(f.body && f.body->main_texture);
    EXPECT_EQ(f.body->main_texture->name, "Skin");
    ASSERT_EQ(f.calls.size(), 1u);
    // The call is invoked by hand, and only then is the count of its target read. Other is
    // disabled, which does not keep the call from reaching it.
    invoke_calls(f.calls);
    EXPECT_EQ(fields("/Other").count, 4);
    // A disabled component still wakes.
    EXPECT_FALSE(fields("/Other").enabled());
    // Objects wake in scene order, a parent before its child. The last line reads "moved" and not
    // "marker" because ZoneB's override of the label was applied before its Marker woke.
    EXPECT_THAT(hooks(), ElementsAre("holder.awake", "other.awake", "zone.awake", "marker.awake",
                                     "zone.awake", "moved.awake"));
}

// ZoneA and ZoneB come from the same prefab file, so they show both that a path inside it leads to
// a different object in each copy and that one copy's overrides do not leak into the other.
TEST_F(SceneLoader, EachPrefabInstanceResolvesItsReferencesInsideItselfAndTakesItsOverrides) {
    run().launch("Fields");
    TestFields& a = fields("/ZoneA");
    TestFields& b = fields("/ZoneB");
    EXPECT_EQ(a.target.get(), find("/ZoneA/Marker"));
    EXPECT_EQ(a.peer.get(), &fields("/ZoneA/Marker"));
    EXPECT_EQ(fields("/ZoneA/Marker").target.get(), find("/ZoneA"));  // "/" is the prefab's root
    EXPECT_EQ(b.target.get(), find("/ZoneB/Marker"));
    EXPECT_EQ(a.count, 0);
    EXPECT_EQ(b.count, 7);
    EXPECT_EQ(fields("/ZoneA/Marker").label, "marker");
    EXPECT_EQ(fields("/ZoneB/Marker").label, "moved");
    // An override written in the scene refers to the scene's objects.
    EXPECT_EQ(fields("/ZoneB/Marker").target.get(), find("/Other"));
    Object& zone_b = *find("/ZoneB");
    EXPECT_EQ(zone_b.transform().local_position(), glm::vec3(10, 0, 0));
    // One child comes from the prefab and one is added by the scene; the added one goes after the
    // prefab's own, at index 1.
    ASSERT_EQ(zone_b.child_count(), 2u);
    EXPECT_EQ(zone_b.child(1)->name(), "Extra");
}

TEST_F(SceneLoader, InstantiatedPrefabComesToLifeInsideTheCall) {
    auto prefab = run().assets().prefab("prefabs/zone.json");
    // The scene is not launched here, so the log starts empty and holds only what this call wakes.
    // The quaternion's first argument is w, which makes this the identity rotation.
    Object& zone = instantiate(*prefab, glm::vec3(5, 0, 5), glm::quat(1, 0, 0, 0));
    EXPECT_THAT(hooks(), ElementsAre("zone.awake", "marker.awake"));
    EXPECT_EQ(zone.transform().position(), glm::vec3(5, 0, 5));
    EXPECT_EQ(zone.get_component<TestFields>()->target.get(), zone.child(0));
    EXPECT_EQ(zone.child(0)->get_component<TestFields>()->target.get(), &zone);
}

TEST_F(SceneLoader, APrefabWhoseRootIsAnotherPrefabKeepsBothFilesReferences) {
    auto prefab = run().assets().prefab("prefabs/zone_pair.json");
    // Both copies are made from one loaded prefab. If resolving references for the first copy had
    // altered the shared definition, the second would point into the first and fail here.
    for (int copy = 0; copy < 2; ++copy) {
        Object& pair = instantiate(*prefab, glm::vec3(0), glm::quat(1, 0, 0, 0));
        // The search starts at the copy itself. A lookup by path from the world would find the
        // first copy again on the second pass, as both have the same path.
        Object* marker = pair.find_child("Marker");
        ASSERT_TRUE(marker);
        // The inner file's references, and the outer file's, both start at this copy.
        EXPECT_EQ(pair.get_component<TestFields>()->target.get(), marker);
        EXPECT_EQ(marker->get_component<TestFields>()->target.get(), &pair);
        auto& stops = marker->get_component<TestFields>()->stops;
        ASSERT_EQ(stops.size(), 2u);
        EXPECT_EQ(stops[0].get(), &pair);
        EXPECT_EQ(stops[1].get(), marker);
        TestFields& second = *pair.find_child("Second")->get_component<TestFields>();
        EXPECT_EQ(second.label, "second");  // set through "fields"
        EXPECT_EQ(second.target.get(), marker);
    }
}

// --- bad content ------------------------------------------------------------------------------

struct BadContent {
    // Becomes part of the test's name, so it must be unique in the table and made of letters,
    // digits or underscores.
    const char* name;
    std::string objects;  // the scene's "objects" list; a whole file when it is malformed
    const char* where;    // "file: object path: field"
    const char* reason;
};

// GoogleTest finds this by argument lookup and prints the case's name in failures; without it the
// struct would be shown as raw bytes.
void PrintTo(const BadContent& c, std::ostream* os) {
    *os << c.name;
}

// SceneLoader is a plain fixture, so the parameter has to come from WithParamInterface as a second
// base.
class LoadErrors : public SceneLoader, public ::testing::WithParamInterface<BadContent> {
  protected:
    // Returns the message of the LoadError, or "(loaded)" when the content was accepted. That text
    // contains none of the expected places or reasons, so a bad file that loads fails its case. An
    // exception of another type is not caught and fails the test as well.
    std::string load_error(const BadContent& c) {
        // A list such as [{"name": "A"}] is wrapped into {"name": "Inline", "objects": [{"name":
        // "A"}]}. Text starting otherwise, like the malformed case, goes to the parser unchanged.
        std::string text = c.objects.starts_with("[")
                               ? R"({"name": "Inline", "objects": )" + c.objects + "}"
                               : c.objects;
        try {
            SceneDef def = parse_scene_text(text, "scenes/inline.json", run().assets());
            // Parsing and building share one try block, so a case does not depend on which of the
            // two reports the error. Building works on the test's live world, which is what makes
            // the check for leftover roots meaningful.
            build_scene(world(), run().assets(), def);
        } catch (const LoadError& e) {
            return e.what();
        }
        return "(loaded)";
    }
};

// The place and the reason are matched as separate substrings, leaving the wording between them
// free. An empty log shows that no TestFields woke, and the empty root list that no half-built
// object stayed behind.
TEST_P(LoadErrors, NameFileObjectAndFieldAndNothingComesToLife) {
    std::string message = load_error(GetParam());
    EXPECT_THAT(message, HasSubstr(GetParam().where));
    EXPECT_THAT(message, HasSubstr(GetParam().reason));
    EXPECT_THAT(hooks(), IsEmpty());
    EXPECT_THAT(world().scene_roots(), IsEmpty());
}

// An object whose own name is bad is reported under its parent, so a faulty child of A gives "/A:
// name". Override keys read "child:component", with nothing before the colon for the prefab's
// root: ":Canvas" is looked for on /Z itself, "Marker:TestFields" on /Z/Marker. An unknown field
// inside a prefab is reported at the scene's "prefab" key with the prefab's own message included,
// while a bad reference there names the prefab file with the object's path in the scene, /Q/Lost.
const BadContent bad_content[] = {
    {"ObjectNameNotAString", R"([{"name": "A", "children": [{"name": [1]}]}])",
     "scenes/inline.json: /A: name", "expected a string"},
    {"UnknownComponentType",
     R"([{"name": "A", "children": [{"name": "B", "components": [{"type": "TestNope"}]}]}])",
     "scenes/inline.json: /A/B: TestNope", "unknown component type TestNope"},
    {"UnknownField", R"([{"name": "A", "components": [{"type": "TestFields", "colour": 1}]}])",
     "scenes/inline.json: /A: TestFields.colour", "unknown field"},
    {"UnknownObjectKey", R"([{"name": "A", "colour": [1, 0, 0]}])",
     "scenes/inline.json: /A: colour", "unknown key"},
    {"WrongValueType",
     R"([{"name": "A", "components": [{"type": "TestFields", "count": "three"}]}])",
     "scenes/inline.json: /A: TestFields.count", "expected an integer"},
    {"WrongValueTypeInAList",
     R"([{"name": "A", "components": [{"type": "TestFields", "steps": [1, "x"]}]}])",
     "scenes/inline.json: /A: TestFields.steps", "[1]: expected an integer"},
    {"ObjectReferenceDoesNotResolve",
     R"([{"name": "A", "children": [{"name": "B", "components":
         [{"type": "TestFields", "target": "/A/Missing"}]}]}])",
     "scenes/inline.json: /A/B: TestFields.target", "no object at /A/Missing"},
    {"ComponentReferenceFindsNoComponent",
     R"([{"name": "A", "components": [{"type": "TestFields", "peer": "/B"}]}, {"name": "B"}])",
     "scenes/inline.json: /A: TestFields.peer", "has no component of the field's type"},
    {"CallTargetDoesNotResolve",
     R"([{"name": "A", "components": [{"type": "TestFields", "calls":
         [{"target": "/Nobody", "type": "TestFields", "op": "add", "arg": 1}]}]}])",
     "scenes/inline.json: /A: TestFields.calls", "no object at /Nobody"},
    {"CallToUnknownOperation",
     R"([{"name": "A", "components": [{"type": "TestFields", "calls":
         [{"target": "/A", "type": "TestFields", "op": "nope"}]}]}])",
     "scenes/inline.json: /A: TestFields.calls", "no operation nope on TestFields"},
    {"UnknownEnumName",
     R"([{"name": "A", "components": [{"type": "TestFields", "shape": "Triangle"}]}])",
     "scenes/inline.json: /A: TestFields.shape", "unknown name Triangle (one of Box, Circle)"},
    {"UnknownAsset", R"([{"name": "A", "components": [{"type": "TestFields", "icon": "Nope"}]}])",
     "scenes/inline.json: /A: TestFields.icon", "no Sprite named Nope"},
    {"MalformedFile", R"({"name": "Inline", "objects": [{"name": "A"})", "scenes/inline.json: /",
     "malformed file"},
    {"OverrideOfMissingChild",
     R"([{"prefab": "prefabs/zone.json", "name": "Z", "overrides":
         {"Nope:TestFields": {"count": 1}}}])",
     "scenes/inline.json: /Z/Nope: overrides", "no such child in the prefab"},
    {"OverrideOfMissingComponent",
     R"([{"prefab": "prefabs/zone.json", "name": "Z", "overrides":
         {":Canvas": {"sort_order": 1}}}])",
     "scenes/inline.json: /Z: Canvas", "no such component to override"},
    {"OverrideOfUnknownField",
     R"([{"prefab": "prefabs/zone.json", "name": "Z", "overrides":
         {"Marker:TestFields": {"colour": 1}}}])",
     "scenes/inline.json: /Z/Marker: TestFields.colour", "unknown field"},
    {"OverrideOfWrongType",
     R"([{"prefab": "prefabs/zone.json", "name": "Z", "overrides":
         {":TestFields": {"count": 1.5}}}])",
     "scenes/inline.json: /Z: TestFields.count", "expected an integer"},
    {"OverrideReferenceDoesNotResolve",
     R"([{"prefab": "prefabs/zone.json", "name": "Z", "overrides":
         {":TestFields": {"target": "/Nowhere"}}}])",
     "scenes/inline.json: /Z: TestFields.target", "no object at /Nowhere"},
    {"PrefabContainingItself", R"([{"prefab": "prefabs/loop.json", "name": "L"}])",
     "scenes/inline.json: /L: prefab", "prefabs/loop.json: a prefab that contains itself"},
    {"ErrorInsideAPrefabFile", R"([{"prefab": "prefabs/bad_field.json", "name": "P"}])",
     "scenes/inline.json: /P: prefab", "prefabs/bad_field.json: /Bad: TestFields.colour"},
    {"ReferenceInsideAPrefabDoesNotResolve",
     R"([{"name": "Q", "children": [{"prefab": "prefabs/bad_reference.json"}]}])",
     "prefabs/bad_reference.json: /Q/Lost: TestFields.target", "no object at /Nowhere"},
    {"MissingPrefabFile", R"([{"prefab": "prefabs/none.json", "name": "N"}])",
     "scenes/inline.json: /N: prefab", "cannot be read"},
    // Numbers no city holds: the physics library would assert on them, not report them.
    {"ColliderSizeBeyondAnyCity",
     R"([{"name": "Wall", "components": [{"type": "BoxCollider", "size": [1e38, 1]}]}])",
     "scenes/inline.json: /Wall: BoxCollider.size", "number out of range (1e+38"},
    {"ColliderRadiusBeyondAnyCity",
     R"([{"name": "Post", "components": [{"type": "CircleCollider", "radius": -2e6}]}])",
     "scenes/inline.json: /Post: CircleCollider.radius", "number out of range (-2000000.0"},
    {"ScaleBeyondAnyCity", R"([{"name": "A", "scale": [1e30, 1, 1]}])",
     "scenes/inline.json: /A: scale", "number out of range"},
    {"PositionPastAFloat", R"([{"name": "A", "position": [0, 1e39, 0]}])",
     "scenes/inline.json: /A: position", "number out of range"},
};

INSTANTIATE_TEST_SUITE_P(Content, LoadErrors, ::testing::ValuesIn(bad_content),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneLoader, FailedLoadDuringAFrameLeavesTheRunningSceneAsItWas) {
    run().launch("Fields");
    frame();
    hooks().clear();
    // Copied as a number before the failed load, so it can be compared with the live count
    // afterwards.
    const int updates = fields("/Holder").updates;
    // Unlike launch, a load requested on a running game does not throw to the caller: the failure
    // is recorded in the scene manager's errors and in the log, and the old scene stays active.
    run().scenes().load("Broken");
    frames(2);
    const std::string error =
        "scenes/broken.json: /Outer/Inner: TestFields.target: no object at /Outer/Missing";
    ASSERT_EQ(run().scenes().errors().size(), 1u);
    EXPECT_EQ(run().scenes().errors()[0], error);
    EXPECT_THAT(log_lines_with("Scene load failed"), ElementsAre("Scene load failed: " + error));
    EXPECT_EQ(run().scenes().active_name(), "Fields");
    // Both frames after the request updated the old scene, so the failed load did not cost it a
    // single update.
    EXPECT_EQ(fields("/Holder").updates, updates + 2);
    EXPECT_FALSE(find("/Fine"));
    EXPECT_THAT(hooks(), ElementsAre("|", "|"));  // nothing of the broken scene woke
}

// With no earlier scene to fall back on, launch passes the LoadError to its caller, and the world
// must be as empty as before the attempt.
TEST_F(SceneLoader, LaunchingABrokenSceneThrowsAndLeavesNothingLive) {
    EXPECT_THROW(run().launch("Broken"), LoadError);
    EXPECT_THAT(world().scene_roots(), IsEmpty());
    EXPECT_THAT(hooks(), IsEmpty());
}

}  // namespace
}  // namespace engine
