// The UI kit's choices that no picture test pins down on its own: which style a face without
// a named style takes from its colour, and which face a label is set in.

#include <gtest/gtest.h>

#include "render/ui_kit.hpp"

namespace {

using render::Face;
using render::UiStyle;

TEST(UiKitStyles, AFaceWithoutANamedStyleTakesOneFromItsColour) {
    struct Case {
        const char* what;
        engine::Color colour;
        bool interactable;
        UiStyle style;
    };
    const Case cases[] = {
        {"the prototype's orange face", {1, 0.56f, 0.04f, 1}, true, UiStyle::Primary},
        {"its yellow face", {1, 0.75f, 0.2f, 1}, true, UiStyle::Primary},
        {"a red one", {0.9f, 0.2f, 0.25f, 1}, true, UiStyle::Danger},
        {"a blue one", {0.2f, 0.3f, 0.6f, 1}, true, UiStyle::Secondary},
        {"a grey one", {0.5f, 0.5f, 0.52f, 1}, true, UiStyle::Locked},
        {"an orange one that cannot be pressed", {1, 0.56f, 0.04f, 1}, false, UiStyle::Locked},
    };
    for (const Case& c : cases)
        EXPECT_EQ(render::button_style_for(c.colour, c.interactable), c.style) << c.what;
}

TEST(UiKitFaces, TitlesAndNumbersInTheDisplayFaceTextInTheTextFace) {
    struct Case {
        const char* text;
        int canvas_pixels;
        Face face;
    };
    const Case cases[] = {
        {"Level Complete", 64, Face::Display},  // a title
        {"05:00", 44, Face::Display},           // the countdown
        {"0 / 3", 44, Face::Display},           // the customers
        {"+250", 44, Face::Display},           {"10", 72, Face::Display},
        {"Claim 1000", 44, Face::Text},  // a word with its number
        {"Day 5: Weapon", 44, Face::Text},     {"", 44, Face::Text},
    };
    for (const Case& c : cases)
        EXPECT_EQ(render::face_for(c.text, c.canvas_pixels), c.face) << c.text;
}

}  // namespace
