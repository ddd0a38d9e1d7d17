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
#include "test_folder.hpp"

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

// A scene file is read into definitions once and built again from them at each load, unless its
// text changed: each load of one run builds what the file says at that moment, a bad file fails
// every load naming the file (the running scene stays), and a repaired one loads again.
TEST(SceneFileReloads, EachLoadBuildsTheFileAsItStandsThen) {
    test_folder::Scratch content("scene_file_reloads");
    const std::filesystem::path dir = content.path();
    std::filesystem::create_directories(dir / "scenes");
    std::ofstream(dir / "build.json") << R"({"scenes": [{"name": "A", "file": "scenes/a.json"}]})";
    auto write_scene = [&](const std::string& text) {
        std::ofstream(dir / "scenes/a.json") << text;
    };
    auto scene_with = [](const std::string& name, const std::string& label) {
        return R"({"name": "A", "objects": [{"name": ")" + name +
               R"(", "components": [{"type": "TestMember", "label": ")" + label + R"("}]}]})";
    };
    const std::string bad = R"({"name": "A", "objects": [{"name": "X", "active": 3}]})";
    const struct {
        std::string text;   // the file before the load; empty: left as it was
        std::string root;   // the scene's root after the load
        std::string label;  // its member's label
        bool fails;
    } steps[] = {
        {scene_with("First", "one"), "First", "one", false},
        {"", "First", "one", false},  // built again from the same file: fresh objects
        {scene_with("First", "two"), "First", "two", false},  // same size, other text
        {scene_with("Second", "two"), "Second", "two", false},
        {bad, "Second", "two", true},  // the running scene stays
        {"", "Second", "two", true},   // still bad: reported again
        {scene_with("Third", "three"), "Third", "three", false},
    };
    RunConfig config;
    config.content_dir = dir;
    Runtime rt(config);
    write_scene(steps[0].text);
    rt.launch("A");
    for (size_t i = 0; i < std::size(steps); ++i) {
        const auto& step = steps[i];
        SCOPED_TRACE("step " + std::to_string(i));
        if (!step.text.empty()) write_scene(step.text);
        ObjectRef before = rt.world().scene_roots().empty()
                               ? ObjectRef()
                               : rt.world().scene_roots().front()->ref();
        if (before) before->get_component<TestMember>()->label = "changed in play";
        const size_t errors = rt.scenes().errors().size();
        rt.scenes().load("A");
        rt.run_frame(0.25);
        ASSERT_EQ(rt.world().scene_roots().size(), 1u);
        Object& root = *rt.world().scene_roots().front();
        EXPECT_EQ(root.name(), step.root);
        if (step.fails) {
            ASSERT_EQ(rt.scenes().errors().size(), errors + 1);
            EXPECT_THAT(rt.scenes().errors().back(), ::testing::StartsWith("scenes/a.json: "));
            EXPECT_EQ(&root, before.get());
        } else {
            EXPECT_EQ(rt.scenes().errors().size(), errors);
            EXPECT_NE(&root, before.get());
            EXPECT_EQ(root.get_component<TestMember>()->label, step.label);
        }
    }
}

}  // namespace
}  // namespace engine
