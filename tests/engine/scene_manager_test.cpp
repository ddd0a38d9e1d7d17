// Scene loads during a run: when they happen, what survives them, and a kept object's
// duplicate that the new scene brings along.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/reflection.hpp"
#include "engine/runtime_test_support.hpp"
#include "engine/scene_def.hpp"
#include "engine/scene_manager.hpp"

namespace engine {
namespace {

using runtime_test::hook;
using runtime_test::hooks;
using runtime_test::words;
using ::testing::ElementsAreArray;

// A scene member: "<label>.<hook>" for awake, onEnable, update, onDisable and onDestroy.
class TestMember : public Component {
  public:
    std::string label;
    double woke_at = -1;              // game time of awake
    std::function<void()> on_update;  // set by a test, runs inside update
    void awake() override {
        woke_at = game_clock().time();
        note("awake");
    }
    void onEnable() override { note("onEnable"); }
    void update() override {
        note("update");
        if (on_update) on_update();
    }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }

  private:
    void note(const char* what) { hook(label + "." + what); }
};

// The one music player of a run: the first copy keeps itself across loads; a later copy (the
// next load of its scene brings one) destroys itself in awake and calls itself "<label>Copy".
class TestKeeper : public Component {
  public:
    static ComponentRef<TestKeeper> instance;  // class-wide, fresh in every run
    std::string label;
    int updates = 0;
    void awake() override {
        if (instance) {
            label += "Copy";
            note("awake");
            world().destroy(&object());
            return;
        }
        instance = ref<TestKeeper>();
        world().keep_across_loads(object());
        note("awake");
    }
    void onEnable() override { note("onEnable"); }
    void update() override { ++updates; }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }

  private:
    void note(const char* what) { hook(label + "." + what); }
};
ComponentRef<TestKeeper> TestKeeper::instance;

const Register<TestMember> member_registration("TestMember", [](auto& t) {
    t.field("label", &TestMember::label);
});
const Register<TestKeeper> keeper_registration("TestKeeper", [](auto& t) {
    t.field("label", &TestKeeper::label);
    t.static_member("instance", &TestKeeper::instance);
});

class SceneLoads : public runtime_test::RuntimeTest {
  protected:
    SceneLoads() {
        run().launch("Keeper");
        frame();
        hooks().clear();
    }
    TestMember& member(const std::string& path) { return *find(path)->get_component<TestMember>(); }
    int objects_named(const std::string& name) {
        int n = 0;
        world().for_each_object([&](Object& o) { n += o.name() == name; });
        return n;
    }
};

TEST_F(SceneLoads, LoadRequestedInAFrameHappensAtItsEndAndKeepsTheKeptObject) {
    ObjectRef music = find("/Music")->ref();
    ObjectRef old_level = find("/Level")->ref();
    member("/Level").on_update = [this] { run().scenes().load("Keeper"); };
    frame();  // the old scene finishes the frame, goes, and the new one wakes
    EXPECT_THAT(hooks_of({"Music", "MusicCopy", "Level", "Late"}),
                ElementsAreArray(
                    words("Level.update Late.update"
                          " Level.onDisable Level.onDestroy Late.onDisable Late.onDestroy"
                          " MusicCopy.awake Level.awake Level.onEnable Late.awake Late.onEnable"
                          " MusicCopy.onDestroy |")));
    EXPECT_FALSE(old_level);
    ASSERT_TRUE(music);
    EXPECT_EQ(find("/Music"), music.get());
    EXPECT_EQ(objects_named("Music"), 1);
    EXPECT_DOUBLE_EQ(member("/Level").woke_at, 0.5);  // at the time of the frame that asked
    const int updates = music->get_component<TestKeeper>()->updates;
    frame();
    EXPECT_EQ(music->get_component<TestKeeper>()->updates, updates + 1);
}

TEST_F(SceneLoads, LoadRequestedBetweenFramesWaitsForTheEndOfTheNextFrame) {
    ObjectRef old_level = find("/Level")->ref();
    run().scenes().load("Keeper");
    EXPECT_TRUE(old_level);
    frame();
    EXPECT_FALSE(old_level);
    EXPECT_TRUE(find("/Level"));
    EXPECT_EQ(run().scenes().active_name(), "Keeper");
}

TEST_F(SceneLoads, EveryRunStartsWithoutTheLastRunsKeptObject) {
    rt.reset();
    rt = runtime_test::make_run();
    hooks().clear();
    run().launch("Keeper");
    EXPECT_THAT(hooks_of({"Music", "MusicCopy"}),
                ElementsAreArray(words("Music.awake Music.onEnable")));
}

// The build table names scene files inside the content folder, as prefabs are named: a name
// that reaches outside it is refused when the table is read, with the entry and the name.
TEST(BuildTable, SceneFilesOutsideTheContentFolderAreRefused) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "build-table-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    const fs::path dir = pattern;
    const struct {
        std::string file;
        bool refused;
    } cases[] = {
        {"../outside.json", true},     {"/etc/hostname", true},
        {"scenes/../../x.json", true}, {"", true},
        {"scenes/a..b.json", false},   {"scenes/menu.json", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::ofstream(dir / "build.json")
            << R"({"scenes": [{"name": "A", "file": ")" + c.file + R"("}]})";
        RunConfig config;
        config.content_dir = dir;
        Runtime rt(config);
        std::string error;
        try {
            rt.scenes().scene_count();
        } catch (const LoadError& e) {
            error = e.what();
        }
        if (c.refused)
            EXPECT_EQ(error, "build.json: scenes[0].file: " + c.file +
                                 ": a scene is named by its path inside the content folder");
        else
            EXPECT_EQ(error, "");
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace engine
