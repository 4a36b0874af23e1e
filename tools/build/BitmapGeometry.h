#pragma once
// Sizes of the editor's bitmaps and the knob's sweep, shared by the painters.

constexpr int kBackgroundWidth = 450;
constexpr int kBackgroundHeight = 517;
constexpr int kKnobSize = 49;    // one image of the strip, square
constexpr int kKnobImages = 91;  // the strip is kKnobSize wide and kKnobSize * kKnobImages high
constexpr int kPointerWidth = 18;
constexpr int kPointerHeight = 30;
constexpr int kFaderWidth = 42;
constexpr int kFaderHeight = 12;

// Knob angles in degrees, clockwise from straight up: position 0 at the start, 1 at the end.
constexpr double kKnobStartDegrees = -135.0;
constexpr double kKnobSweepDegrees = 270.0;
