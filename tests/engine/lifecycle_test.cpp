// The component lifecycle as game code sees it: which hooks run, in which order and in which
// frame, for objects loaded from a scene and then activated, deactivated and destroyed.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/reflection.hpp"
#include "engine/runtime_test_support.hpp"

namespace engine {
namespace {

using runtime_test::hook;
using runtime_test::words;
using ::testing::ElementsAreArray;

// Writes "<label>.<hook>" for every hook; start writes "start:<value>" once a test set value.
class TestRecorder : public Component {
  public:
    std::string label;
    int32_t value = 0;
    bool ticks = false;                            // start() begins a routine ticking per frame
    std::function<void(TestRecorder&)> on_update;  // set by a test, runs inside update

    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override {
        note(value ? "start:" + std::to_string(value) : "start");
        if (ticks) start_routine(tick());
    }
    void update() override {
        note("update");
        if (on_update) on_update(*this);
    }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }

  private:
    void note(const std::string& what) { hook(label + "." + what); }
    Routine tick() {
        for (;;) {
            co_await next_frame();
            note("tick");
        }
    }
};

const Register<TestRecorder> recorder_registration("TestRecorder", [](auto& t) {
    t.field("label", &TestRecorder::label);
    t.field("value", &TestRecorder::value);
    t.field("ticks", &TestRecorder::ticks);
});

class Lifecycle;
struct LifecycleCase {
    const char* name;
    std::set<std::string> labels;          // whose hooks the case reads
    std::function<void(Lifecycle&)> play;  // runs after the scene loaded
    const char* expected;                  // hook lines, "|" at each frame's end
};

void PrintTo(const LifecycleCase& c, std::ostream* os) {
    *os << c.name;
}

// The scene: /Active; /Sleeper (inactive) with /Sleeper/Child; /Disabled (its recorder
// disabled); /Pair with recorders P1 and P2 (ticking) and an inactive child /Pair/Late.
class Lifecycle : public runtime_test::RuntimeTest,
                  public ::testing::WithParamInterface<LifecycleCase> {
  public:
    using RuntimeTest::frame;
    using RuntimeTest::world;
    Object& object(const std::string& path) {
        Object* o = find(path);
        EXPECT_TRUE(o) << path;
        return *o;
    }
    TestRecorder& recorder(const std::string& label) {
        TestRecorder* found = nullptr;
        world().for_each_object([&](Object& o) {
            for (auto& c : o.components())
                if (auto* r = dynamic_cast<TestRecorder*>(c.get()); r && r->label == label)
                    found = r;
        });
        EXPECT_TRUE(found) << label;
        return *found;
    }
};

TEST_P(Lifecycle, HooksRunInOrder) {
    run().launch("Lifecycle");
    GetParam().play(*this);
    EXPECT_THAT(hooks_of(GetParam().labels), ElementsAreArray(words(GetParam().expected)));
}

const LifecycleCase lifecycle_cases[] = {
    {"LoadActive",
     {"Active"},
     [](Lifecycle& t) {
         t.frame();
         t.frame();
     },
     "Active.awake Active.onEnable Active.start Active.update | Active.update |"},
    {"LoadInactiveThenActivate",
     {"Sleeper", "Child"},
     [](Lifecycle& t) {
         t.frame();
         t.object("/Sleeper").set_active(true);
         t.frame();
     },
     "| Sleeper.awake Sleeper.onEnable Child.awake Child.onEnable"
     " Sleeper.start Child.start Sleeper.update Child.update |"},
    {"DeactivateAndReactivate",
     {"Active"},
     [](Lifecycle& t) {
         t.frame();
         t.object("/Active").set_active(false);
         t.frame();
         t.object("/Active").set_active(true);
         t.frame();
     },
     "Active.awake Active.onEnable Active.start Active.update | Active.onDisable |"
     " Active.onEnable Active.update |"},
    {"DeactivatedBeforeStartStartsOnceBackActive",
     {"Sleeper"},
     [](Lifecycle& t) {
         t.object("/Sleeper").set_active(true);
         t.object("/Sleeper").set_active(false);
         t.frame();
         t.object("/Sleeper").set_active(true);
         t.frame();
     },
     "Sleeper.awake Sleeper.onEnable Sleeper.onDisable | Sleeper.onEnable Sleeper.start"
     " Sleeper.update |"},
    {"DestroyDuringUpdate",
     {"P1", "P2", "Late"},
     [](Lifecycle& t) {
         // In frame 2, P1 wakes its child and then destroys its own object: P2 (after it in
         // the frame) gets no update and its routine no step; all go at the frame's end.
         t.recorder("P1").on_update = [&t](TestRecorder& self) {
             if (game_clock().frame() != 2) return;
             t.object("/Pair/Late").set_active(true);
             t.world().destroy(&self.object());
         };
         for (int i = 0; i < 3; ++i) t.frame();
     },
     "P1.awake P1.onEnable P2.awake P2.onEnable P1.start P2.start P1.update P2.update |"
     " P1.update Late.awake Late.onEnable"
     " P1.onDisable P2.onDisable Late.onDisable P1.onDestroy P2.onDestroy Late.onDestroy | |"},
    {"FieldWrittenRightAfterActivationIsSeenByStart",
     {"Sleeper"},
     [](Lifecycle& t) {
         t.frame();
         t.object("/Sleeper").set_active(true);
         t.recorder("Sleeper").value = 7;
         t.frame();
     },
     "| Sleeper.awake Sleeper.onEnable Sleeper.start:7 Sleeper.update |"},
    {"ActivatingWhatIsActiveDoesNothing",
     {"Active", "Child"},
     [](Lifecycle& t) {
         t.frame();
         t.object("/Active").set_active(true);
         t.object("/Sleeper/Child").set_active(true);  // its own flag is set; its parent sleeps
         t.frame();
     },
     "Active.awake Active.onEnable Active.start Active.update | Active.update |"},
    {"DisabledComponentGetsAwakeButNotOnEnable",
     {"Disabled"},
     [](Lifecycle& t) {
         t.frame();
         t.recorder("Disabled").set_enabled(true);
         t.frame();
     },
     "Disabled.awake | Disabled.onEnable Disabled.start Disabled.update |"},
    {"ChildDeactivatedItselfStaysAsleepWhenItsParentWakes",
     {"Sleeper", "Child"},
     [](Lifecycle& t) {
         t.object("/Sleeper/Child").set_active(false);
         t.object("/Sleeper").set_active(true);
         t.frame();
     },
     "Sleeper.awake Sleeper.onEnable Sleeper.start Sleeper.update |"},
    {"DestroyingWhatNeverWokeRunsNoHooks",
     {"Sleeper", "Child"},
     [](Lifecycle& t) {
         t.world().destroy(&t.object("/Sleeper"));
         t.frame();
         t.frame();
     },
     "| |"},
};

INSTANTIATE_TEST_SUITE_P(Orders, Lifecycle, ::testing::ValuesIn(lifecycle_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
