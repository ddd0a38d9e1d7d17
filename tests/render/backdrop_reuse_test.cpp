// When the kept 3D picture stands for a frame: a paused level's still view keeps it however
// long the pause, its cars creeping on by millimetres; anything drawn visibly differently, a
// changed size or setting, or a camera that moves draws it again; a stage camera's slow drift
// keeps it only briefly.

#include "render/backdrop_reuse.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace render {
namespace {

// Builds the baseline that both sides of the comparison start from. Two calls give equal stamps,
// so a case differs from the baseline only by what its change function writes.
BackdropStamp stamp() {
    BackdropStamp s;
    // Two instances of one batch: a car at (10, 0, 5) and a lamp post at (-4, 0, 12).
    s.list.batches = {0x1000, 7, 8, 0, 2};
    // The order matters because the cases below address floats by index. The car fills 0 to 24 and
    // the lamp post 25 to 49; within an instance 12 to 14 are the position, 16 to 19 the colour,
    // 20 the first glow value and 24 the fade.
    for (glm::vec3 at : {glm::vec3(10, 0, 5), glm::vec3(-4, 0, 12)}) {
        const float values[DrawListValues::kPerInstance] = {
            1,    0,    0,    0, 0, 1, 0, 0, 0, 0, 1, 0, at.x, at.y, at.z, 1,  // the matrix
            0.5f, 0.4f, 0.3f, 1, 0, 0, 0, 0, 0};                               // colour, glow, fade
        s.list.instances.insert(s.list.instances.end(), std::begin(values), std::end(values));
    }
    s.view = look_at_view({0, 20, -45}, {0, 0, 0}, 60, 0.3f, 300, 16.0f / 9);
    s.size = {1280, 720};
    s.shadow_size = 2048;
    s.draw_distance = 300;
    // A kept stamp that is not valid gives Redraw whatever else matches, so the Keep cases depend
    // on this.
    s.valid = true;
    return s;
}

TEST(BackdropReuse, KeepsOnlyWhatDidNotChange) {
    struct Case {
        std::string what;
        std::function<void(BackdropStamp&)> change;
        // Seconds the kept picture has stood, passed with drift straight to choose_backdrop.
        float age;
        bool drift;
        BackdropChoice expected;
    };
    const glm::vec3 centre{0, 0, 0};
    // Moves only the eye: target, field of view, clip range and aspect repeat those in stamp(), so
    // no other camera setting can cause the result. The inner lambda copies eye, which is gone
    // once moved_to returns.
    auto moved_to = [&](glm::vec3 eye) {
        return
            [=](BackdropStamp& s) { s.view = look_at_view(eye, centre, 60, 0.3f, 300, 16.0f / 9); };
    };
    // Most Redraw cases use age 0 with drift on, the most lenient pairing, so the change itself
    // must force the redraw. The Keep cases without drift use age 30 to show that a still view has
    // no short time limit.
    const std::vector<Case> cases = {
        {"the same frame, long paused", [](BackdropStamp&) {}, 30, false, BackdropChoice::Keep},
        {"a paused car crept 3 mm", [](BackdropStamp& s) { s.list.instances[12] += 0.003f; }, 30,
         false, BackdropChoice::Keep},
        {"a car drove 1 cm", [](BackdropStamp& s) { s.list.instances[14] += 0.01f; }, 0, true,
         BackdropChoice::Redraw},
        {"a wheel turned a hundredth of a radian",
         [](BackdropStamp& s) {
             // Writes the y and z of the second instance's second matrix column: 1 becomes about
             // 0.99995 and 0 becomes about 0.01, so the sine carries nearly all of the difference.
             s.list.instances[25 + 5] = std::cos(0.01f);
             s.list.instances[25 + 6] = std::sin(0.01f);
         },
         0, true, BackdropChoice::Redraw},
        {"a lamp post faded", [](BackdropStamp& s) { s.list.instances[25 + 24] = 0.2f; }, 0, true,
         BackdropChoice::Redraw},
        {"a brake light lit", [](BackdropStamp& s) { s.list.instances[20] = 1.6f; }, 0, true,
         BackdropChoice::Redraw},
        {"one more instance",
         [](BackdropStamp& s) {
             // The batch's last value is its instance count, raised from 2 to 3 to match the added
             // floats.
             s.list.batches.back() = 3;
             s.list.instances.insert(s.list.instances.end(), s.list.instances.begin(),
                                     s.list.instances.begin() + 25);
         },
         0, true, BackdropChoice::Redraw},
        {"the same instances in another batch (a texture changed)",
         [](BackdropStamp& s) { s.list.batches[1] = 9; }, 0, true, BackdropChoice::Redraw},
        {"the window resized",
         [](BackdropStamp& s) {
             s.size = {800, 600};
         },
         0, true, BackdropChoice::Redraw},
        {"multisampling switched on", [](BackdropStamp& s) { s.samples = 4; }, 0, true,
         BackdropChoice::Redraw},
        {"shadows switched off", [](BackdropStamp& s) { s.shadow_size = 0; }, 0, true,
         BackdropChoice::Redraw},
        {"a shorter draw distance", [](BackdropStamp& s) { s.draw_distance = 110; }, 0, true,
         BackdropChoice::Redraw},
        {"the eye a tenth of a millimetre away", moved_to({0.0001f, 20, -45}), 30, false,
         BackdropChoice::Keep},
        {"a chase camera moved 5 cm", moved_to({0.05f, 20, -45}), 0, false, BackdropChoice::Redraw},
        {"a flyby moved 5 cm, kept 30 ms", moved_to({0.05f, 20, -45}), 0.03f, true,
         BackdropChoice::Keep},
        {"a flyby moved 5 cm, kept a fifth of a second", moved_to({0.05f, 20, -45}), 0.2f, true,
         BackdropChoice::Redraw},
        {"a flyby moved 2 m", moved_to({2, 20, -45}), 0.03f, true, BackdropChoice::Redraw},
        {"a flyby turned 3 degrees on the spot",
         [](BackdropStamp& s) {
             // The eye stays put, about 49.2 m from the old target; moving the target 2.5 m
             // sideways turns the view by atan(2.5 / 49.2), about 2.9 degrees.
             s.view = look_at_view({0, 20, -45}, {2.5f, 0, 0}, 60, 0.3f, 300, 16.0f / 9);
         },
         0.03f, true, BackdropChoice::Redraw},
        {"nothing kept yet", [](BackdropStamp& s) { s.valid = false; }, 0, true,
         BackdropChoice::Redraw},
    };
    for (const Case& c : cases) {
        BackdropStamp kept = stamp(), now = stamp();
        c.change(now);
        // Every change is applied to now, but this case needs the kept stamp to be the invalid
        // one, hence the swap. It is matched by its text, so renaming the case means changing this
        // string too.
        if (c.what == "nothing kept yet") std::swap(kept, now);
        EXPECT_EQ(choose_backdrop(kept, now, c.age, c.drift), c.expected) << c.what;
    }
}

}  // namespace
}  // namespace render
