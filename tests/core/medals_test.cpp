// Medal targets: the medal a time earns at and around each target, the targets a driver's time
// gives, the file written and read back, and bad files refused with the fault named.

#include <gtest/gtest.h>

#include <fstream>

#include "core/medals.hpp"
#include "engine/scene_def.hpp"

namespace {

using curbside::Medal;
using curbside::MedalTable;

// Each call replaces the whole file, so a name can be reused within a test. The stream is a
// temporary that closes at the end of its statement, so the text is on disk before the path is
// handed to load().
std::filesystem::path write(const std::string& name, const std::string& text) {
    std::filesystem::path file = testing::TempDir() + name;
    std::ofstream(file, std::ios::trunc) << text;
    return file;
}

TEST(MedalTable, ATimeAtATargetEarnsItsMedalAndATenthOverTheNextOne) {
    // Level 4 gives gold and silver the same 66 s, so this load also shows that equal neighbouring
    // targets are accepted; only a falling order is refused below.
    const MedalTable table = MedalTable::load(
        write("medals_two.json", R"({"levels": [{"level": 1, "driver": 30, "gold": 33, "silver": 41,
                                           "bronze": 53},
                                          {"level": 4, "driver": 60, "gold": 66, "silver": 66,
                                           "bronze": 90}]})"));
    // Targets are inclusive: on level 1, 33 s is still gold and 33.1 s falls to silver. Zero and
    // negative times earn nothing although they lie under every target. On level 4, 66.1 s misses
    // gold and silver together and lands on bronze.
    struct Case {
        int level;
        float seconds;
        Medal medal;
    } cases[] = {
        {1, 0.1f, Medal::Gold},  {1, 33, Medal::Gold},      {1, 33.1f, Medal::Silver},
        {1, 41, Medal::Silver},  {1, 41.1f, Medal::Bronze}, {1, 53, Medal::Bronze},
        {1, 53.1f, Medal::None}, {1, 0, Medal::None},       {1, -3, Medal::None},
        {4, 66, Medal::Gold},    {4, 66.1f, Medal::Bronze},  // silver and gold at one time
        {2, 1, Medal::None},                                 // a level without targets
    };
    for (const Case& c : cases)
        EXPECT_EQ(table.medal(c.level, c.seconds), c.medal)
            << "level " << c.level << " in " << c.seconds << " s";
}

TEST(MedalTable, TheDriversTimeGivesGoldWithinTheMarginAndReadsBackFromItsFile) {
    MedalTable table;
    table.set(1, MedalTable::from_driver(32.84f));
    table.set(10, MedalTable::from_driver(36.5f));
    const auto t = *table.targets(1);
    // The driver's time is kept to a tenth of a second, so 32.84 becomes 32.8.
    EXPECT_FLOAT_EQ(t.driver, 32.8f);
    EXPECT_EQ(t.gold, 37);  // 32.84 x 1.1 = 36.1, up to the next whole second
    EXPECT_EQ(t.silver, 45);
    EXPECT_EQ(t.bronze, 58);
    // The unrounded time is slower than the stored 32.8, yet must still earn gold, which reaches
    // to 37.
    EXPECT_EQ(table.medal(1, 32.84f), Medal::Gold);
    const MedalTable again = MedalTable::load(write("medals_again.json", table.to_json()));
    // The loop below walks the first table's levels only, so an extra level in the file would go
    // unnoticed without this count.
    ASSERT_EQ(again.levels().size(), 2u);
    for (const auto& [level, targets] : table.levels()) {
        const auto read = again.targets(level);
        // Stops here when the level is missing, because the lines below dereference the result.
        ASSERT_TRUE(read) << level;
        EXPECT_EQ(read->gold, targets.gold);
        EXPECT_EQ(read->silver, targets.silver);
        EXPECT_EQ(read->bronze, targets.bronze);
        EXPECT_FLOAT_EQ(read->driver, targets.driver);
    }
}

TEST(MedalTable, BadFilesAreRefusedNamingTheEntryAndField) {
    // `named` is a piece of text the error must contain. Entries count from zero, so a fault in
    // the second one reads /levels/1. When two targets are out of order the later field is blamed:
    // gold 6 with silver 5 names silver.
    struct Case {
        const char* text;
        const char* named;
    } cases[] = {
        {"not json", "not JSON"},
        {R"({"levels": 3})", "levels"},
        {R"({"levels": [{"level": 1, "driver": 3, "gold": 4, "silver": 5}]})", "/levels/0: bronze"},
        {R"({"levels": [{"level": 1, "driver": 3, "gold": 4, "silver": 5, "bronze": 6},
                        {"level": 2, "driver": 3, "gold": 6, "silver": 5, "bronze": 7}]})",
         "/levels/1: silver"},
        {R"({"levels": [{"level": 1, "driver": 3, "gold": 4, "silver": 5, "bronze": 4}]})",
         "/levels/0: bronze"},
        {R"({"levels": [{"level": 1, "driver": 3, "gold": -4, "silver": 5, "bronze": 6}]})",
         "/levels/0: gold"},
        {R"({"levels": [{"level": 1, "driver": 3, "gold": 4, "silver": 5, "bronze": 6},
                        {"level": 1, "driver": 3, "gold": 4, "silver": 5, "bronze": 6}]})",
         "listed twice"},
        {R"({"levels": [{"level": "one", "driver": 3, "gold": 4, "silver": 5, "bronze": 6}]})",
         "/levels/0: level"},
    };
    for (const Case& c : cases) {
        const auto file = write("medals_bad.json", c.text);
        try {
            MedalTable::load(file);
            // Reached only when load() accepted the text; the failure is noted and the remaining
            // cases still run.
            ADD_FAILURE() << "read " << c.text;
        } catch (const engine::LoadError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(file.string()), std::string::npos) << what;
            EXPECT_NE(what.find(c.named), std::string::npos) << what;
        }
    }
}

}  // namespace
