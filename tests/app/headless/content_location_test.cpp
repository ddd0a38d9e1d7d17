// Where the content is found: --content alone when given; else next to the executable, the
// packager's folder, then the source tree only for an executable inside a build folder, which
// is known by the CMakeCache.txt above it.

#include "app/headless/content_location.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "test_folder.hpp"

namespace {

namespace fs = std::filesystem;

TEST(ContentLocation, TakesTheFirstPlaceHoldingBuildJsonInItsOrder) {
    test_folder::Scratch scratch("content_location");
    const fs::path root = scratch.path();
    auto content = [&](const std::string& name) {
        fs::create_directories(root / name);
        std::ofstream(root / name / "build.json") << "{}";
        return root / name;
    };
    const fs::path chosen = content("chosen"), installed = content("share/curbside"),
                   packaged = content("packaged"), source = content("source/content");
    fs::create_directories(root / "bin");
    fs::create_directories(root / "build/src");
    fs::create_directories(root / "empty");
    fs::create_directories(root / "elsewhere/bin");

    // The scratch folder lies in the tests' own build folder: a cache of another project at its
    // root stands for the machine's folders outside every build of this game.
    std::ofstream(root / "CMakeCache.txt") << "other_SOURCE_DIR:STATIC=" << root.string() << "\n";
    std::ofstream(root / "build/CMakeCache.txt")
        << "# This is the CMakeCache file.\n"
        << "CMAKE_BUILD_TYPE:STRING=Release\n"
        << "curbside_SOURCE_DIR:STATIC=" << (root / "source").string() << "\n";
    auto places = [&](fs::path exe_dir) {
        app::ContentPlaces p;
        p.exe_dir = exe_dir;
        p.installed_relative = "../share/curbside";
        p.packaged = packaged;
        p.source_content = app::build_tree_content(exe_dir);
        return p;
    };
    struct Case {
        const char* what;
        app::ContentPlaces places;
        std::optional<fs::path> found;
    };
    app::ContentPlaces with_choice = places(root / "bin");
    with_choice.chosen = chosen;
    app::ContentPlaces bad_choice = places(root / "bin");
    bad_choice.chosen = root / "empty";
    app::ContentPlaces in_build = places(root / "build/src");
    in_build.packaged.clear();
    app::ContentPlaces elsewhere = places(root / "elsewhere/bin");
    elsewhere.packaged.clear();
    const std::vector<Case> cases = {
        {"--content first", with_choice, chosen},
        {"--content without content: nothing else is tried", bad_choice, std::nullopt},
        {"installed beside bin/", places(root / "bin"), installed},
        {"the packager's folder", places(root / "elsewhere/bin"), packaged},
        {"the source tree from the build folder", in_build, source},
        {"not the source tree from elsewhere", elsewhere, std::nullopt},
    };
    for (const Case& c : cases) {
        app::ContentSearch search = app::find_content(c.places);
        EXPECT_EQ(search.found, c.found ? std::optional(c.found->lexically_normal()) : std::nullopt)
            << c.what;
        if (!c.found) {
            EXPECT_FALSE(search.tried.empty()) << c.what;
            for (const fs::path& tried : search.tried)
                EXPECT_NE(search.message().find(tried.string()), std::string::npos)
                    << c.what << ": " << search.message();
        }
    }
}

// The source tree is found from a build folder only: the nearest CMakeCache.txt above the
// executable must be this game's (another project's build folder, or none, gives nothing).
TEST(ContentLocation, SourceTreeIsFoundFromTheBuildFolderAtRunTime) {
    test_folder::Scratch scratch("content_location_build_tree");
    const fs::path root = scratch.path();
    auto cache = [&](const std::string& dir, const std::string& text) {
        fs::create_directories(root / dir);
        std::ofstream(root / dir / "CMakeCache.txt") << text;
    };
    // The scratch folder lies in the tests' own build folder: the cache at its root stands for
    // the machine's folders outside every build of this game.
    cache("", "other_SOURCE_DIR:STATIC=/src/z\n");
    cache("ours", "CMAKE_HOME_DIRECTORY:INTERNAL=/elsewhere\ncurbside_SOURCE_DIR:STATIC=/src/a\n");
    cache("theirs", "other_SOURCE_DIR:STATIC=/src/b\n");
    cache("theirs/inner/ours", "curbside_SOURCE_DIR:STATIC=/src/c\n");
    for (const std::string dir : {"ours/src/deep", "theirs/bin", "lonely/bin"})
        fs::create_directories(root / dir);
    const struct {
        const char* what;
        fs::path exe_dir;
        fs::path content;
    } cases[] = {
        {"the build folder itself", root / "ours", "/src/a/content"},
        {"a folder under it", root / "ours/src/deep", "/src/a/content"},
        {"another project's build folder", root / "theirs/bin", ""},
        {"the nearest cache wins", root / "theirs/inner/ours", "/src/c/content"},
        {"only another project's build folder far above", root / "lonely/bin", ""},
        {"an unknown executable folder", "", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(app::build_tree_content(c.exe_dir), c.content) << c.what;
}

}  // namespace
