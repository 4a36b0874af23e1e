#pragma once
// The four editor bitmaps. Each painter draws one image into a context of its size (see
// BitmapGeometry.h); the background places its decoration around the description's controls.

#include "tools/build/CDescriptionLayout.h"

#include <cairo.h>

void paintBackground(cairo_t* cr, const CDescriptionLayout& layout);
void paintKnobStrip(cairo_t* cr);
void paintPointer(cairo_t* cr);
void paintFader(cairo_t* cr);
