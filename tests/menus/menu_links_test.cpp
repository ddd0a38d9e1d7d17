/*
 * Checks the reader of the menu's fixed web addresses at three levels: parsing text, reading a
 * file, and looking the file up in the running game's content directory. Parsing and reading throw
 * MenuLinksError with the source's name in front, while the lookup for the running game logs that
 * message and returns empty addresses.
 */
#include "menus/menu_links.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/runtime.hpp"

namespace curbside {
namespace {

constexpr const char* kGood = R"({"privacyPolicy": "https://a.example/privacy",
                                  "storePage": "https://store.example/app",
                                  "developerPage": "https://store.example/dev",
                                  "promotedGame": "https://store.example/other"})";

// Each field has a different address, so two swapped fields would fail here.
TEST(MenuLinks, ReadsTheFourAddressesByName) {
    const MenuLinks links = parse_menu_links(kGood, "links.json");
    EXPECT_EQ(links.privacyPolicy, "https://a.example/privacy");
    EXPECT_EQ(links.storePage, "https://store.example/app");
    EXPECT_EQ(links.developerPage, "https://store.example/dev");
    EXPECT_EQ(links.promotedGame, "https://store.example/other");
}

TEST(MenuLinks, BadFilesAreRefusedWithTheFileAndTheField) {
    struct Case {
        const char* text;
        const char* message;
    };
    // One row per kind of refusal: a field left out, a field of the wrong type, and valid JSON
    // whose top level is not an object.
    const Case cases[] = {
        {R"({"privacyPolicy": "https://a.example", "storePage": "https://b.example",
             "developerPage": "https://c.example"})",
         "links.json: missing \"promotedGame\""},
        {R"({"privacyPolicy": 7, "storePage": "https://b.example",
             "developerPage": "https://c.example", "promotedGame": "https://d.example"})",
         "links.json: \"privacyPolicy\" must be a string"},
        {R"(["https://a.example"])", "links.json: expected an object"},
    };
    for (const Case& c : cases) {
        try {
            parse_menu_links(c.text, "links.json");
            // Reached only if nothing was thrown; the failure is not fatal, so the remaining cases
            // still run.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const MenuLinksError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    // Not JSON at all: the parser's own position follows the file name.
    try {
        parse_menu_links("{\"privacyPolicy\": ", "links.json");
        ADD_FAILURE() << "accepted a cut file";
    } catch (const MenuLinksError& e) {
        // A search limited to position 0 tests for a prefix; the wording after it belongs to the
        // JSON parser and is left open.
        EXPECT_EQ(std::string(e.what()).rfind("links.json: ", 0), 0u) << e.what();
    }
}

TEST(MenuLinks, ReadsAFileAndNamesAMissingOne) {
    const auto dir = std::filesystem::temp_directory_path() / "curbside_menu_links_test";
    std::filesystem::create_directories(dir);
    const auto file = dir / "links.json";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // file is read.
    std::ofstream(file) << kGood;
    EXPECT_EQ(read_menu_links(file).promotedGame, "https://store.example/other");

    // Only the file goes and its directory stays, so the error is about the file itself.
    std::filesystem::remove(file);
    try {
        read_menu_links(file);
        ADD_FAILURE() << "read a missing file";
    } catch (const MenuLinksError& e) {
        EXPECT_EQ(std::string(e.what()), file.string() + ": cannot be read");
    }
    std::filesystem::remove_all(dir);
}

// Components that open a fixed address read them from the running game's content; without a
// usable file they say so in the log and carry on with empty addresses.
TEST(MenuLinks, TheRunningGameReadsItsContentOrLogsWhy) {
    engine::RunConfig config;
    config.content_dir = std::filesystem::path(CURBSIDE_SOURCE_DIR) / "tests/menus/content";
    auto rt = std::make_unique<engine::Runtime>(config);
    EXPECT_EQ(running_game_links("Test").storePage, "https://store.example/curbside");

    // Assigning a new runtime without this reset would construct the second while the first was
    // still alive.
    rt.reset();  // one run at a time
    config.content_dir = std::filesystem::path(CURBSIDE_SOURCE_DIR) / "tests/menus/no_content";
    rt = std::make_unique<engine::Runtime>(config);
    EXPECT_EQ(running_game_links("Test").privacyPolicy, "");
    // The line joins the caller's name, passed in as "Test", with the reader's own error, which
    // starts with the full path.
    EXPECT_EQ(rt->log().lines().back(),
              "Test: no fixed links: " + (config.content_dir / "links.json").string() +
                  ": cannot be read");
}

}  // namespace
}  // namespace curbside
