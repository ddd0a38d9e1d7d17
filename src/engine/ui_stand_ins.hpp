#pragma once
// Finds what stands in for a picture on the screen as it is: the prototype's blocks and
// letters that a finished screen draws as pictures and icons.
// Needs: the run's Ui (its layout and dialogs).
// Gives: one line per stand-in, naming the object by path and saying what it is:
//  - "a letter on a block": a shown image whose sprite's icon is a letter (the "O" of a
//    joystick knob), not a fill indicator, and with no picture of its own (UiLook);
//  - "a plain block": a shown image, not a button, of icon size (no side over kIconSide
//    canvas pixels) that carries no picture;
//  - "a face of one sign": a shown button whose label is a single letter or sign (one or two
//    characters other than digits: "f", "yt", "II", "<") and that carries no icon;
//  - "a blank face": a shown button with neither a label nor a picture, of icon size.
// Shown: active, drawn (not a dialog waiting behind the shown one), visible (not fully
// transparent) and inside a canvas.

#include <string>
#include <vector>

namespace engine {

class Ui;

inline constexpr float kIconSide = 160;  // canvas pixels

std::vector<std::string> stand_ins(const Ui& ui);

}  // namespace engine
