#pragma once
// Checks a screen as a player would meet it, for tests and scenario scripts.
// Needs: the run's Ui (its layout, banners and hit testing).
// Gives: what is wrong with what is on screen now, one line each, naming the objects by path:
// two interactive widgets (buttons, sliders) that are shown and overlap (one inside the other
// is a part of it, not an overlap); a shown widget or text outside the window; a shown
// widget or text under a banner; a shown interactable widget that a press at its centre does
// not reach through the hit testing; a shown text whose size on screen (its font size times
// its canvas's scale) is under kSmallestText pixels, or whose longest word would not fit
// across its box even at that size (at kNarrowestAdvance of the size per character, less
// than any face draws). Shown: active, drawn (not a dialog waiting behind the shown one) and,
// while a dialog is shown, inside it for the interactive checks.

#include <string>
#include <vector>

namespace engine {

class Ui;

inline constexpr float kSmallestText = 12;         // screen pixels: no text is drawn smaller
inline constexpr float kNarrowestAdvance = 0.45f;  // of the size, per character

std::vector<std::string> layout_problems(const Ui& ui);

}  // namespace engine
