#pragma once
// The GDI+ flat API (Gdip... functions on GpGraphics, GpBrush, GpPen, GpImage,
// GpFont and GpStringFormat handles, GpStatus results), visible without
// namespaces. On Windows this is <gdiplus.h>; on Linux the stand-in of
// gdiplus_posix.h, which draws with cairo into the pixels of the GDI stand-in's
// contexts and bitmaps. Start GDI+ through gdiplus_session.h.

#include "platform/win32/win32_api.h"

#if defined(_WIN32)

#include <objidl.h>

#include <gdiplus.h>

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

#else

#include "platform/win32/gdiplus_posix.h"

#endif
