// The scenario runner's player and move commands where they cannot act: what the script is
// told (a FAIL line and exit 1 for what names nothing, an ERROR and exit 2 for a bad script),
// using the physics scenario's own content.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "app/scenario/scenario_runner.hpp"

namespace scenario {
namespace {

using ::testing::HasSubstr;

struct RefusalCase {
    const char* name;
    const char* script;  // after "launch Drive"
    int exit_code;
    const char* output;  // a part of what the runner prints
};

class PlayerCommands : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(PlayerCommands, RefuseWithAClearLine) {
    std::ostringstream out;
    Runner runner({std::filesystem::path(CURBSIDE_SOURCE_DIR) / "tests/scenarios/physics/game"},
                  out);
    int code = runner.run(std::string("launch Drive\nframes 1\n") + GetParam().script + "\n");
    EXPECT_EQ(code, GetParam().exit_code) << out.str();
    EXPECT_THAT(out.str(), HasSubstr(GetParam().output));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerCommands,
    ::testing::Values(
        RefusalCase{"ZoneWithoutTriggerVolume", "player park /Crate", 1,
                    "FAIL line 3: a trigger volume on /Crate / none"},
        RefusalCase{"MissingZone", "player park /Nowhere", 1, "FAIL line 3: a zone / none"},
        RefusalCase{"NoVehicle", "deactivate /Vehicle\nplayer place 1 2", 1,
                    "FAIL line 4: a vehicle (a rigid body above the active object tagged "
                    "Player) / none"},
        RefusalCase{"MoveNothing", "move /Nowhere 1 2", 1, "FAIL line 3: an object to move"},
        RefusalCase{"BadNumber", "player velocity fast 0", 2, "ERROR line 3: bad number: fast"},
        RefusalCase{"UnknownSubcommand", "player jump", 2, "ERROR line 3: expected player park"},
        RefusalCase{"MoveWithoutPlace", "move /Crate", 2, "ERROR line 3: expected move REF"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace scenario
