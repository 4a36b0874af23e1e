// Build step: paints the editor's bitmaps as PNG files.
//
//   sorvane_paint_bitmaps <description.xml> <background.png> <knob.png> <pointer.png> <fader.png>
//
// The background is laid out around the controls of the description. Fails (exit code 1,
// message on stderr) when the description lacks a control the background decorates or a file
// cannot be written.

#include "tools/build/BitmapGeometry.h"
#include "tools/build/CDescriptionLayout.h"
#include "tools/build/PaintHelpers.h"
#include "tools/build/Painters.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    if (argc != 6)
    {
        std::fprintf(stderr, "usage: sorvane_paint_bitmaps <description.xml> <background.png> <knob.png> "
                             "<pointer.png> <fader.png>\n");
        return 1;
    }
    try
    {
        const CDescriptionLayout layout(argv[1]);

        CCairoImage background(kBackgroundWidth, kBackgroundHeight);
        paintBackground(background.context(), layout);
        background.writePng(argv[2]);

        CCairoImage knob(kKnobSize, kKnobSize * kKnobImages);
        paintKnobStrip(knob.context());
        knob.writePng(argv[3]);

        CCairoImage pointer(kPointerWidth, kPointerHeight);
        paintPointer(pointer.context());
        pointer.writePng(argv[4]);

        CCairoImage fader(kFaderWidth, kFaderHeight);
        paintFader(fader.context());
        fader.writePng(argv[5]);
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "sorvane_paint_bitmaps: %s\n", e.what());
        return 1;
    }
    return 0;
}
