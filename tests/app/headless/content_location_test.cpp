// Where the content is found: --content alone when given; else next to the executable, the
// packager's folder, then the source tree only for an executable inside the build folder.

#include "app/headless/content_location.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "test_folder.hpp"

namespace {

namespace fs = std::filesystem;

TEST(ContentLocation, TakesTheFirstPlaceHoldingBuildJsonInItsOrder) {
    test_folder::Scratch scratch("content_location");
    const fs::path root = scratch.path();
    // Makes a folder count as content by putting a build.json in it. The file's text is a bare {},
    // since the search is tested for where it looks and not for what it reads.
    auto content = [&](const std::string& name) {
        fs::create_directories(root / name);
        std::ofstream(root / name / "build.json") << "{}";
        return root / name;
    };
    // All four places exist during every case, so a result depends only on the ContentPlaces
    // handed in and on which place comes first.
    const fs::path chosen = content("chosen"), installed = content("share/curbside"),
                   packaged = content("packaged"), source = content("source/content");
    fs::create_directories(root / "bin");
    fs::create_directories(root / "build/src");
    fs::create_directories(root / "empty");
    fs::create_directories(root / "elsewhere/bin");

    // Fills in every place except the chosen one. The installed folder is relative to exe_dir:
    // from root/bin it leads to root/share/curbside, which exists, but from root/elsewhere/bin to
    // root/elsewhere/share/curbside, which does not, so the search moves on.
    auto places = [&](fs::path exe_dir) {
        app::ContentPlaces p;
        p.exe_dir = exe_dir;
        p.installed_relative = "../share/curbside";
        p.packaged = packaged;
        p.build_dir = root / "build";
        p.source_content = source;
        return p;
    };
    struct Case {
        const char* what;
        app::ContentPlaces places;
        std::optional<fs::path> found;
    };
    app::ContentPlaces with_choice = places(root / "bin");
    with_choice.chosen = chosen;
    // The folder exists but has no build.json, while the installed and packaged places would both
    // match from this exe_dir. Finding nothing therefore shows that a choice rules out the rest.
    app::ContentPlaces bad_choice = places(root / "bin");
    bad_choice.chosen = root / "empty";
    app::ContentPlaces in_build = places(root / "build/src");
    // The packaged folder comes before the source tree and would hide it, so it is taken away here
    // and in the next case.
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
        // Paths compare element by element, so bin/../share/curbside would differ from
        // share/curbside; the expected path is in normal form and the found one must be too.
        EXPECT_EQ(search.found, c.found ? std::optional(c.found->lexically_normal()) : std::nullopt)
            << c.what;
        // A failed search has to list at least one place, or the loop below would check nothing.
        if (!c.found) {
            EXPECT_FALSE(search.tried.empty()) << c.what;
            for (const fs::path& tried : search.tried)
                EXPECT_NE(search.message().find(tried.string()), std::string::npos)
                    << c.what << ": " << search.message();
        }
    }
}

}  // namespace
