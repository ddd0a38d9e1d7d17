// Transforms: the Euler convention the content is authored in, and positions, rotations and
// scales through a chain of parents.

#include "engine/transform.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/object.hpp"
#include "engine/scheduler.hpp"
#include "engine/world.hpp"

namespace glm {
// So that failures show the vector.
inline void PrintTo(const vec3& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
}  // namespace glm

namespace engine {
namespace {

// Every component must differ by less than 0.001. Angles are compared as plain numbers without
// wrapping, so 359.9999 is not near 0.
MATCHER_P(Near, expected, "") {
    return glm::all(glm::lessThan(glm::abs(arg - expected), glm::vec3(1e-3f)));
}

struct EulerCase {
    glm::vec3 authored;
    glm::vec3 read_back;  // each angle in [0, 360)
};

// gtest finds this by argument-dependent lookup and uses it to show the parameter in failures. The
// authored angles are enough to identify a case.
void PrintTo(const EulerCase& c, std::ostream* os) {
    *os << "(" << c.authored.x << ", " << c.authored.y << ", " << c.authored.z << ")";
}

class EulerRoundTrip : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerRoundTrip, ReadsBackTheSameRotation) {
    // Goes through the quaternion and back, so the result is the normalised form of the input: -30
    // comes back as 330 and 370 as 10. A tiny negative angle such as -0.0001 has to come back as
    // about 0, because 359.9999 would fail Near.
    glm::vec3 e = euler_degrees_from_quat(quat_from_euler_degrees(GetParam().authored));
    EXPECT_THAT(e, Near(GetParam().read_back));
}

// At an x of 90 or 270 the y and z turns share one axis and the quaternion cannot tell them apart.
// The expected reading puts the whole turn in y and leaves z at 0.
INSTANTIATE_TEST_SUITE_P(Angles, EulerRoundTrip,
                         ::testing::Values(EulerCase{{0, 0, 0}, {0, 0, 0}},
                                           EulerCase{{0, 90, 0}, {0, 90, 0}},
                                           EulerCase{{30, 45, 60}, {30, 45, 60}},
                                           EulerCase{{-30, 0, 0}, {330, 0, 0}},
                                           EulerCase{{0, -90, 0}, {0, 270, 0}},
                                           EulerCase{{10, 370, -0.0001f}, {10, 10, 0}},
                                           EulerCase{{89, 10, 20}, {89, 10, 20}},
                                           // straight up or down: the whole turn is in y
                                           EulerCase{{90, 30, 0}, {90, 30, 0}},
                                           EulerCase{{270, 200, 0}, {270, 200, 0}}));

// The point local, turned by euler, must land on world.
struct TurnCase {
    glm::vec3 euler;
    glm::vec3 local;
    glm::vec3 world;
};

// Borrows the EulerCase printer by wrapping the angles in one; the empty second vector is not
// printed.
void PrintTo(const TurnCase& c, std::ostream* os) {
    PrintTo(EulerCase{c.euler, {}}, os);
}

class EulerOrder : public ::testing::TestWithParam<TurnCase> {};

// z first, then x, then y: a yaw is a turn about the up axis whatever the roll.
TEST_P(EulerOrder, AppliesZThenXThenY) {
    EXPECT_THAT(quat_from_euler_degrees(GetParam().euler) * GetParam().local,
                Near(GetParam().world));
}

// The first three rows fix the direction of each single turn, and the two-angle rows fix the
// order. For {90, 90, 0} on (0, 0, 1), x first gives (0, -1, 0), which the y turn leaves alone.
// With y first the point would go to (1, 0, 0) and stay there, since the x turn does not move it.
INSTANTIATE_TEST_SUITE_P(Turns, EulerOrder,
                         ::testing::Values(TurnCase{{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
                                           TurnCase{{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},
                                           TurnCase{{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
                                           TurnCase{{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},
                                           TurnCase{{90, 90, 0}, {0, 0, 1}, {0, -1, 0}},
                                           TurnCase{{90, 90, 0}, {1, 0, 0}, {0, 0, -1}}));

// A world without a run: objects only need a scheduler.
class Hierarchy : public ::testing::Test {
  protected:
    // The parent has an offset, a quarter turn and a scale of 2, so a child's world value comes
    // out wrong if one of them is left out or applied in the wrong order.
    Hierarchy() {
        parent.transform().set_local_position({10, 0, 0});
        parent.transform().set_local_euler_angles({0, 90, 0});
        parent.transform().set_local_scale({2, 2, 2});
    }
    // Declaration order matters: the world is built on the scheduler, and the two references are
    // filled by calls on the world. The scheduler's callback drops the lines it gets.
    Scheduler scheduler{[](std::string_view) {}};
    World world{scheduler};
    Object& parent = world.create_object("Parent");
    Object& child = world.create_object("Child", &parent);
};

// The child's (1, 0, 0) is scaled to (2, 0, 0), turned to (0, 0, -2) and moved to (10, 0, -2). Its
// own scale of 3 in y plays no part in its position, but multiplies with the parent's 2 to give 6
// in lossy_scale.
TEST_F(Hierarchy, ChildsWorldTransformGoesThroughItsParent) {
    child.transform().set_local_position({1, 0, 0});
    child.transform().set_local_scale({1, 3, 1});
    EXPECT_THAT(child.transform().position(), Near(glm::vec3(10, 0, -2)));
    EXPECT_THAT(child.transform().forward(), Near(glm::vec3(1, 0, 0)));
    EXPECT_THAT(child.transform().lossy_scale(), Near(glm::vec3(2, 6, 2)));
    EXPECT_THAT(child.transform().euler_angles(), Near(glm::vec3(0, 90, 0)));
}

TEST_F(Hierarchy, SettingWorldPositionAndRotationUnderAParentReadsBack) {
    child.transform().set_position({4, 5, 6});
    child.transform().set_euler_angles({0, 180, 0});
    EXPECT_THAT(child.transform().position(), Near(glm::vec3(4, 5, 6)));
    EXPECT_THAT(child.transform().euler_angles(), Near(glm::vec3(0, 180, 0)));
    // The setter stores a local value, found by undoing the parent. (4, 5, 6) minus (10, 0, 0) is
    // (-6, 5, 6), undoing the quarter turn gives (-6, 5, -6), and dividing by 2 gives (-3, 2.5,
    // -3).
    EXPECT_THAT(child.transform().local_position(), Near(glm::vec3(-3, 2.5f, -3)));
    // The step is taken along the world axes. The child faces 180 degrees, so a step along its own
    // x axis would have ended at x = 3 instead of 5.
    child.transform().translate({1, 0, 0});
    EXPECT_THAT(child.transform().position(), Near(glm::vec3(5, 5, 6)));
}

// Uses a turn about all three axes and an uneven scale under the scaled parent, so the inverse has
// to undo the steps in exactly the reverse order.
TEST_F(Hierarchy, InverseTransformPointUndoesTransformPoint) {
    child.transform().set_local_position({1, 2, 3});
    child.transform().set_local_euler_angles({10, 20, 30});
    child.transform().set_local_scale({0.5f, 1, 4});
    for (glm::vec3 p : {glm::vec3(0), glm::vec3(1, -2, 3), glm::vec3(-7, 0.5f, 100)})
        EXPECT_THAT(child.transform().inverse_transform_point(child.transform().transform_point(p)),
                    Near(p));
}

// set_parent leaves the local values alone, so the world position is what changes: (1, 0, 0) as a
// root, and (10, 0, -2) again under the parent.
TEST_F(Hierarchy, ReparentingKeepsTheLocalTransform) {
    child.transform().set_local_position({1, 0, 0});
    child.set_parent(nullptr);
    EXPECT_THAT(child.transform().local_position(), Near(glm::vec3(1, 0, 0)));
    EXPECT_THAT(child.transform().position(), Near(glm::vec3(1, 0, 0)));
    // Leaving a parent must also take the child off its list. This is fatal because child(0) below
    // is meant to find the re-added child, not a stale entry.
    ASSERT_EQ(parent.child_count(), 0u);
    child.set_parent(&parent);
    EXPECT_EQ(parent.child(0), &child);
    EXPECT_THAT(child.transform().position(), Near(glm::vec3(10, 0, -2)));
}

// World values are kept between reads: every change above a transform that was read must
// reach it. Each case reads the grandchild (so that its values are kept), changes something,
// and compares the grandchild with a twin built straight in the changed state and never read.
struct ChainChange {
    const char* name;
    // A plain function pointer, so the lambdas below cannot capture. They reach objects through
    // their arguments only, which lets the same change run on both chains.
    void (*change)(Object& grand, Object& parent, Object& child, Object& other);
};

void PrintTo(const ChainChange& c, std::ostream* os) {
    *os << c.name;
}

class KeptWorldValues : public ::testing::TestWithParam<ChainChange> {
  protected:
    struct Chain {
        Object *grand, *parent, *child, *other;
    };
    // Builds the same starting state in whichever world it is given: Grand, Parent and Child in a
    // line, and Other as a separate root to move things under. The turns and the uneven parent
    // scale make a change above visible in the child's world values.
    Chain build(World& w) {
        // Parent and child start as null because creating them needs the object above, which is
        // known only once this initialiser is done.
        Chain c{&w.create_object("Grand"), nullptr, nullptr, &w.create_object("Other")};
        c.parent = &w.create_object("Parent", c.grand);
        c.child = &w.create_object("Child", c.parent);
        c.grand->transform().set_local_position({1, 2, 3});
        c.grand->transform().set_local_euler_angles({0, 30, 0});
        c.parent->transform().set_local_position({0, 0, 4});
        c.parent->transform().set_local_scale({2, 1, 3});
        c.child->transform().set_local_position({1, 0, 1});
        c.child->transform().set_local_euler_angles({10, 20, 0});
        c.other->transform().set_local_position({-5, 0, 0});
        c.other->transform().set_local_euler_angles({0, -90, 0});
        return c;
    }
    Scheduler scheduler{[](std::string_view) {}};
    World world{scheduler};
    // The twin chain lives in a world of its own, so its objects never mix with the ones whose
    // values were read.
    World twin_world{scheduler};
};

TEST_P(KeptWorldValues, FollowEveryChangeAbove) {
    Chain read = build(world);
    // This reference is kept across the change, also when the change moves the child or its parent
    // under another object.
    const Transform& t = read.child->transform();
    (void)t.position(), (void)t.rotation(), (void)t.lossy_scale();
    // Taken after the reads and before the change, so the difference checked at the end comes from
    // the change and not from the first computation.
    const uint32_t version = t.version();
    GetParam().change(*read.grand, *read.parent, *read.child, *read.other);

    Chain fresh = build(twin_world);
    GetParam().change(*fresh.grand, *fresh.parent, *fresh.child, *fresh.other);
    const Transform& expected = fresh.child->transform();
    // Compared exactly, not with Near. Both chains hold the same local values and go through the
    // same change, so even a small difference means a kept value was not worked out again.
    EXPECT_EQ(t.position(), expected.position());
    EXPECT_EQ(t.rotation(), expected.rotation());
    EXPECT_EQ(t.lossy_scale(), expected.lossy_scale());
    // Code that compares versions to notice movement relies on this: a change anywhere above has
    // to show in the child's own version. How far it advances is left open.
    EXPECT_NE(t.version(), version);
}

// The first cases change one level at a time, the next ones alter who the parent is, and the last
// three also read the child in the middle of the change. Those reads happen in both chains and put
// a kept value in place just before the step that must invalidate it.
INSTANTIATE_TEST_SUITE_P(
    Changes, KeptWorldValues,
    ::testing::Values(ChainChange{"GrandparentMoved",
                                  [](Object& g, Object&, Object&, Object&) {
                                      g.transform().set_local_position({7, 0, 0});
                                  }},
                      ChainChange{"GrandparentTurned",
                                  [](Object& g, Object&, Object&, Object&) {
                                      g.transform().set_local_euler_angles({0, 200, 0});
                                  }},
                      ChainChange{"ParentScaled",
                                  [](Object&, Object& p, Object&, Object&) {
                                      p.transform().set_local_scale({1, 5, 1});
                                  }},
                      ChainChange{
                          "ParentSetInWorldSpace",
                          [](Object&, Object& p, Object&, Object&) {
                              // The position is given in world space while Grand is offset and
                              // turned, so the parent's local values have to be worked out first
                              // and the child must then follow them.
                              p.transform().set_position({0, 9, 0});
                              p.transform().set_rotation(quat_from_euler_degrees({0, 45, 0}));
                          }},
                      ChainChange{"ChildMoved",
                                  [](Object&, Object&, Object& c, Object&) {
                                      c.transform().translate({0, 1, 0});
                                  }},
                      ChainChange{
                          "ParentMovedUnderAnotherObject",
                          [](Object&, Object& p, Object&, Object& other) { p.set_parent(&other); }},
                      ChainChange{"ParentMadeARoot", [](Object&, Object& p, Object&,
                                                        Object&) { p.set_parent(nullptr); }},
                      ChainChange{
                          "ChildMovedUnderAnotherObject",
                          [](Object&, Object&, Object& c, Object& other) { c.set_parent(&other); }},
                      // Under grouping objects that leave points alone, a world value set is kept
                      // at once; a change of one of its own values keeps the others. Either must
                      // still follow a change above.
                      ChainChange{
                          "SetUnderGroupsThenAGroupMoved",
                          [](Object& g, Object& p, Object& c, Object&) {
                              // Resets both groups to no offset, no turn and a scale of 1. The
                              // quaternion is written w first, so {1, 0, 0, 0} means no rotation.
                              for (Object* group : {&g, &p}) {
                                  group->transform().set_local_position({0, 0, 0});
                                  group->transform().set_local_rotation({1, 0, 0, 0});
                                  group->transform().set_local_scale({1, 1, 1});
                              }
                              // With neutral groups above, this world value equals the local one,
                              // so it can be kept without computing anything. The risk is that it
                              // then stays put when a group moves.
                              c.transform().set_position({3, 0, 4});
                              c.transform().set_rotation(quat_from_euler_degrees({0, 30, 0}));
                              (void)c.transform().position(), (void)c.transform().rotation();
                              g.transform().set_local_position({7, 0, 0});
                              // With both group changes applied, (3, 0, 4) is turned to (4, 0, -3)
                              // and moved to (11, 0, -3). The child's heading goes from 30 to 120
                              // degrees.
                              p.transform().set_local_euler_angles({0, 90, 0});
                          }},
                      ChainChange{"OwnTurnKeepsThePositionUntilTheParentScales",
                                  [](Object&, Object& p, Object& c, Object&) {
                                      // An object's own turn or scale does not move its own
                                      // position, so the position may be kept through both. The
                                      // parent's scale does move it: the child's offset (1, 0, 1)
                                      // goes from (2, 0, 3) to (1, 0, 7) in the grandparent's
                                      // axes.
                                      c.transform().set_local_euler_angles({0, 50, 0});
                                      (void)c.transform().position();
                                      c.transform().set_local_scale({2, 2, 2});
                                      p.transform().set_local_scale({1, 1, 7});
                                  }},
                      ChainChange{"NewParentMovedAfterTheMove",
                                  [](Object&, Object& p, Object& c, Object& other) {
                                      // The read that follows keeps a position worked out under
                                      // the new parent, here (-6, 0, 1). When Other then moves to
                                      // (0, 0, 8) the child must go to (-1, 0, 9), so the link for
                                      // passing changes down has to follow the new parent.
                                      c.set_parent(&other);
                                      (void)c.transform().position();
                                      other.transform().set_local_position({0, 0, 8});
                                      (void)p;
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

// The counterpart of the cases above: a version that changed without cause would make its users
// redo work for nothing.
TEST_F(Hierarchy, VersionStaysWhileNothingAboveChanges) {
    Object& sibling = world.create_object("Sibling", &parent);
    // Taken before the position is read, so the test also shows that reading, which may fill in
    // kept values, does not count as a change.
    const uint32_t version = child.transform().version();
    (void)child.transform().position();
    // A sibling's move and a new object under the same parent alter the parent's surroundings but
    // nothing on the path from the child to the root.
    sibling.transform().set_local_position({3, 0, 0});
    world.create_object("Newcomer", &parent);
    EXPECT_EQ(child.transform().version(), version);
}

}  // namespace
}  // namespace engine
