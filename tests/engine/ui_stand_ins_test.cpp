// The stand-in check on a screen of every kind of widget a finished screen draws as a
// picture or an icon, each with and without its picture.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/runtime_test_support.hpp"
#include "engine/ui.hpp"
#include "engine/ui_stand_ins.hpp"

namespace engine {
namespace {

using ::testing::UnorderedElementsAreArray;

class StandIns : public runtime_test::RuntimeTest {
  protected:
    StandIns() {
        run().launch("StandIns");
        run().ui().set_screen_size([] { return glm::vec2(1920, 1080); });
        frame();
    }
};

TEST_F(StandIns, NamesEveryBlockAndSignThatHasNoPicture) {
    // Not named: a sign with its icon in place, a word, a number, a picture face or block, a
    // fill indicator's letter, a clear image, an inactive one, a bare label, a panel.
    EXPECT_THAT(stand_ins(run().ui()), UnorderedElementsAreArray({
                                           "/Canvas/SignFace a face of one sign \"f\"",
                                           "/Canvas/TwoLetterFace a face of one sign \"yt\"",
                                           "/Canvas/BlankFace a blank face",
                                           "/Canvas/PlainBlock a plain block",
                                           "/Canvas/LetterBlock a letter on a block \"P\"",
                                       }));
}

}  // namespace
}  // namespace engine
