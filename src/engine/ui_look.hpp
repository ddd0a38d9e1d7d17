#pragma once
// How a widget looks beyond its colours: the style its face or panel is drawn in and the
// picture it carries. The game's logic never reads it; only the painters and the stand-in
// check do, so a screen's objects, names and texts stay as the scripts know them.

#include <string>

#include "engine/component.hpp"

namespace engine {

class UiLook : public Component {
  public:
    // "primary", "secondary", "danger", "locked", "hud" for a button's face; "light",
    // "dark" for a panel; "tinted" for a picture drawn in its image's colour over a dark edge
    // also inside a button's face (a medal on a level tile); empty: from the image's colour.
    std::string style;
    // One of the painter's icons by name ("play", "coin", "facebook"); empty: none.
    std::string icon;
    // Where the icon goes: "left" of the button's label, "above" it, "only" in place of a
    // label that is a single letter or sign (the label stays for the scripts, unseen),
    // "picture" as the whole image (a coin, a reward, a lock) instead of a coloured block.
    std::string icon_place = "left";
};

}  // namespace engine

namespace engine {

class Object;
class Text;

// The label a widget's icon goes with: its own enabled Text, else that of an active child
// laid over the whole widget (a button's Label); none when it has neither.
Text* look_label(Object& o);

}  // namespace engine
