#pragma once
// One control of the editor description, as the description reader makes it. Plain value record:
// copied from the reader to the editor and from there to the control factory.

#include <cstdint>

constexpr uint32_t kNoBitmap = 0xFFFFFFFFu;

struct ControlDesc
{
    static constexpr int kTextSize = 64;
    static constexpr int kToolTipSize = 255;
    static constexpr int kColorSize = 32;

    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;       // -1: the width of the control's bitmap
    int32_t height = 0;      // -1: the height of the control's bitmap
    int32_t index = -1;      // position in the control list = the control's tag
    int32_t parameter = -1;  // bound parameter entry, -1 none
    uint32_t backgroundId = kNoBitmap;
    uint32_t handleId = kNoBitmap;
    uint32_t handleOverId = kNoBitmap;
    uint32_t backgroundOverId = kNoBitmap;
    int32_t groupPosition = -1;  // earlier controls of the same group; -1 no group
    int32_t fontSize = -1;
    int32_t container = -1;  // container number, -1 the frame
    int32_t drawMode = 0;
    int32_t toolTipWidth = 0;
    int32_t toolTipHeight = 0;
    float alpha = 1.0f;
    float logBase = 2.0f;
    char group[kTextSize] = {};
    char name[kTextSize] = {};
    char type[kTextSize] = {};
    char style[kTextSize] = {};
    char buttonText[kTextSize] = {};
    char toolTip[kToolTipSize] = {};
    char fgColor[kColorSize] = {};  // "r,g,b,a"; empty: the editor's default
    char bgColor[kColorSize] = {};
    uint8_t normalised = 0;  // set by the editor
    uint8_t polled = 0;      // set by the editor
    uint8_t hasToolTip = 0;
};
