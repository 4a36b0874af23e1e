/*
 * Draws lines, rectangles and text through GDI+ in the caller's coordinates, adding the current
 * offset at each call. The constructor finds a device context and hands a graphics object to
 * attachGraphics, which owns it from then on; without one, the drawing methods put nothing on a
 * surface. Pen and brush are made on first use from the stored colours and line style, and the
 * setters update them once they exist. The clip is kept in surface coordinates and applied again
 * whenever it or the graphics object is replaced. GDI+ fonts, by contrast, are built and freed
 * within each text call.
 */
#include "platform/vstgui/CDrawContext.h"

#include <algorithm>
#include <vector>

namespace
{
constexpr CCoord kUnbounded = 32767;

ARGB toArgb(const CColor& color) noexcept
{
    // Packed as 0xAARRGGBB: alpha 255, red 255, green 128, blue 0 gives 0xFFFF8000.
    return (ARGB(color.alpha) << 24) | (ARGB(color.red) << 16) | (ARGB(color.green) << 8) | ARGB(color.blue);
}

// UTF-16 of text in the code page, without the terminating zero.
std::vector<WCHAR> widen(UINT codePage, const char* text)
{
    std::vector<WCHAR> wide;
    if (text == nullptr || *text == '\0')
        return wide;
    // Length -1 makes both calls count the terminating zero, so "Arial" needs 6 units and pop_back
    // leaves 5. A result of 0 is a failed conversion and 1 is the terminator alone; both give an
    // empty vector, which the text methods take as nothing to draw.
    const int needed = MultiByteToWideChar(codePage, 0, text, -1, nullptr, 0);
    if (needed <= 1)
        return wide;
    wide.resize(static_cast<size_t>(needed));
    MultiByteToWideChar(codePage, 0, text, -1, wide.data(), needed);
    wide.pop_back();
    return wide;
}

INT fontStyle(int32_t style) noexcept
{
    // The bits have to be translated: kBoldFace is 2, which GDI+ would read as italic.
    INT result = FontStyleRegular;
    if ((style & kBoldFace) != 0)
        result |= FontStyleBold;
    if ((style & kItalicFace) != 0)
        result |= FontStyleItalic;
    if ((style & kUnderlineFace) != 0)
        result |= FontStyleUnderline;
    return result;
}

// A GDI+ font for the description. A face that is not installed falls back to Arial, then to
// Arial's metric-compatible substitute (systems without Microsoft's fonts, Wine among them).
GpFont* createFont(const CFontDesc& desc)
{
    std::vector<WCHAR> name = widen(CP_UTF8, desc.getName());
    // widen drops the terminator, but the family lookup needs one. It goes back before name.data()
    // is taken, since push_back may move the buffer.
    name.push_back(0);
    const WCHAR* const faces[] = {name.data(), WIDE_TEXT("Arial"), WIDE_TEXT("Liberation Sans")};
    GpFontFamily* family = nullptr;
    for (const WCHAR* face : faces)
        if (GdipCreateFontFamilyFromName(face, nullptr, &family) == Ok)
            break;
        else
            family = nullptr;
    if (family == nullptr)
        return nullptr;
    GpFont* font = nullptr;
    // UnitPixel makes the size a pixel count whatever the surface's resolution. The family is
    // needed only for this call and is freed whether or not it succeeds; the caller owns the font
    // returned.
    if (GdipCreateFont(family, static_cast<REAL>(desc.getSize()), fontStyle(desc.getStyle()), UnitPixel, &font) != Ok)
        font = nullptr;
    GdipDeleteFontFamily(family);
    return font;
}
}  // namespace

CDrawContext::CDrawContext(CFrame* frame, HDC systemContext, HWND window)
    : m_pFrame(frame), m_hDC(systemContext), m_hWnd(window), m_clipRect(0, 0, kUnbounded, kUnbounded)
{
    if (m_hDC == nullptr && m_hWnd != nullptr)
    {
        // Only a device context taken here is released by the destructor; one passed in stays the
        // caller's.
        m_hDC = GetDC(m_hWnd);
        m_bOwnsDC = m_hDC != nullptr;
    }
    if (m_hWnd != nullptr)
    {
        RECT client{};
        if (GetClientRect(m_hWnd, &client))
            m_clipRect = CRect(client.left, client.top, client.right, client.bottom);
    }
    // The clip rectangle is settled before this point because attachGraphics applies it at once.
    if (m_hDC != nullptr)
    {
        GpGraphics* graphics = nullptr;
        if (GdipCreateFromHDC(m_hDC, &graphics) == Ok)
            attachGraphics(graphics);
    }
    setFont(kNormalFont);
}

CDrawContext::~CDrawContext()
{
    // The graphics object was made on the device context, so it has to go before ReleaseDC.
    releaseGraphics();
    if (m_bOwnsDC)
        ReleaseDC(m_hWnd, m_hDC);
}

void CDrawContext::attachGraphics(GpGraphics* graphics)
{
    // Frees the previous graphics object with its pen and brush, so the one already attached must
    // not be passed in again.
    releaseGraphics();
    m_pGraphics = graphics;
    if (m_pGraphics == nullptr)
        return;
    // Without smoothing or a pixel offset, integer coordinates fall on whole pixels and thin lines
    // stay sharp. Text chooses its own rendering hint in drawText.
    GdipSetSmoothingMode(m_pGraphics, SmoothingModeNone);
    GdipSetPixelOffsetMode(m_pGraphics, PixelOffsetModeNone);
    applyClip();
}

void CDrawContext::releaseGraphics()
{
    if (m_pPen != nullptr)
        GdipDeletePen(m_pPen);
    if (m_pBrush != nullptr)
        GdipDeleteBrush(m_pBrush);
    if (m_pGraphics != nullptr)
        GdipDeleteGraphics(m_pGraphics);
    // Cleared pointers allow a second release and make pen() and fillBrush() build new objects for
    // the next graphics object.
    m_pPen = nullptr;
    m_pBrush = nullptr;
    m_pGraphics = nullptr;
}

void CDrawContext::setFillColor(const CColor& color)
{
    if (color == m_fillColor)
        return;
    m_fillColor = color;
    if (m_pBrush != nullptr)
        GdipSetSolidFillColor(m_pBrush, toArgb(color));
}

void CDrawContext::setFrameColor(const CColor& color)
{
    if (color == m_frameColor)
        return;
    m_frameColor = color;
    if (m_pPen != nullptr)
        GdipSetPenColor(m_pPen, toArgb(color));
}

void CDrawContext::setFontColor(const CColor& color)
{
    m_fontColor = color;
}

void CDrawContext::setFont(const CFontRef font, int32_t size, int32_t style)
{
    if (font == nullptr)
        return;
    // A description may be shared, so another size or style makes a new one instead of changing
    // the given font. For a 12-pixel font, size 18 and style -1 give a new 18-pixel font in the
    // same style, while size 12 keeps the font itself.
    if ((size > 0 && size != font->getSize()) || (style >= 0 && style != font->getStyle()))
        m_pFont = makeOwned<CFontDesc>(font->getName(), size > 0 ? size : font->getSize(),
                                       style >= 0 ? style : font->getStyle());
    else
        m_pFont = COwned<CFontDesc>(font);
}

void CDrawContext::setLineStyle(CLineStyle style)
{
    m_lineStyle = style;
    if (m_pPen != nullptr)
        GdipSetPenDashStyle(m_pPen, style == kLineOnOffDash ? DashStyleDash : DashStyleSolid);
}

void CDrawContext::setClipRect(const CRect& clip)
{
    m_clipRect = clip;
    // The offset is added once, here: with offset 10, a left edge of 5 is stored as 15. A later
    // setOffset does not move the clip on the surface, but getClipRect then reports it in the new
    // coordinates.
    m_clipRect.offset(m_offset.h, m_offset.v);
    m_clipRect.normalize();
    applyClip();
}

CRect& CDrawContext::getClipRect(CRect& clip) const
{
    clip = m_clipRect;
    clip.offset(-m_offset.h, -m_offset.v);
    return clip;
}

void CDrawContext::resetClipRect()
{
    m_clipRect = CRect(0, 0, kUnbounded, kUnbounded);
    if (m_hWnd != nullptr)
    {
        RECT client{};
        if (GetClientRect(m_hWnd, &client))
            m_clipRect = CRect(client.left, client.top, client.right, client.bottom);
    }
    applyClip();
}

void CDrawContext::applyClip()
{
    if (m_pGraphics != nullptr)
        GdipSetClipRectI(m_pGraphics, m_clipRect.left, m_clipRect.top, m_clipRect.getWidth(), m_clipRect.getHeight(),
                         CombineModeReplace);
}

GpPen* CDrawContext::pen()
{
    if (m_pPen == nullptr && m_pGraphics != nullptr)
    {
        // A new pen is solid, so only the dashed style has to be set.
        if (GdipCreatePen1(toArgb(m_frameColor), static_cast<REAL>(m_nLineWidth), UnitPixel, &m_pPen) != Ok)
            m_pPen = nullptr;
        else if (m_lineStyle == kLineOnOffDash)
            GdipSetPenDashStyle(m_pPen, DashStyleDash);
    }
    return m_pPen;
}

GpSolidFill* CDrawContext::fillBrush()
{
    if (m_pBrush == nullptr && m_pGraphics != nullptr)
        if (GdipCreateSolidFill(toArgb(m_fillColor), &m_pBrush) != Ok)
            m_pBrush = nullptr;
    return m_pBrush;
}

void CDrawContext::lineTo(const CPoint& point)
{
    if (GpPen* linePen = pen())
        GdipDrawLineI(m_pGraphics, linePen, m_penPosition.h + m_offset.h, m_penPosition.v + m_offset.v,
                      point.h + m_offset.h, point.v + m_offset.v);
    // Kept without the offset, and moved even when there was no pen to draw with.
    m_penPosition = point;
}

void CDrawContext::drawPolyline(const CPoint* points, int32_t count)
{
    GpPen* linePen = pen();
    if (linePen == nullptr || points == nullptr || count < 2)
        return;
    // The buffer only grows and may hold more points than this line has, so count, not its size,
    // goes to GDI+.
    if (m_vPolyline.size() < std::size_t(count))
        m_vPolyline.resize(std::size_t(count));
    for (int32_t i = 0; i < count; ++i)
        m_vPolyline[std::size_t(i)] = GpPoint(points[i].h + m_offset.h, points[i].v + m_offset.v);
    GdipDrawLinesI(m_pGraphics, linePen, m_vPolyline.data(), count);
}

void CDrawContext::drawRect(const CRect& rect, CDrawStyle style)
{
    if (m_pGraphics == nullptr)
        return;
    CRect r = rect;
    r.normalize();
    r.offset(m_offset.h, m_offset.v);
    // For edges 10 and 20 the fill covers pixels 10 to 19. GDI+ includes the far edge of an
    // outline, so the outline is given width 9 to end on pixel 19 too.
    if (style != kDrawStroked)
        if (GpSolidFill* brush = fillBrush())
            GdipFillRectangleI(m_pGraphics, brush, r.left, r.top, r.getWidth(), r.getHeight());
    // The outline runs along the rectangle's inner edge.
    if (style != kDrawFilled && r.getWidth() > 0 && r.getHeight() > 0)
        if (GpPen* linePen = pen())
            GdipDrawRectangleI(m_pGraphics, linePen, r.left, r.top, r.getWidth() - 1, r.getHeight() - 1);
}

void CDrawContext::drawString(const char* text, const CRect& rect, bool opaque, CHoriTxtAlign align)
{
    // The background is filled even when the text is null or empty.
    if (opaque)
        drawRect(rect, kDrawFilled);
    const std::vector<WCHAR> wide = widen(CP_ACP, text);
    if (!wide.empty())
        drawText(wide.data(), static_cast<int>(wide.size()), rect, align, true);
}

void CDrawContext::drawStringUTF8(const char* text, const CRect& rect, CHoriTxtAlign align, bool antialias)
{
    const std::vector<WCHAR> wide = widen(CP_UTF8, text);
    if (!wide.empty())
        drawText(wide.data(), static_cast<int>(wide.size()), rect, align, antialias);
}

void CDrawContext::drawText(const WCHAR* text, int length, const CRect& rect, CHoriTxtAlign align, bool antialias)
{
    if (m_pGraphics == nullptr || m_pFont == nullptr)
        return;
    // Each object is made only if the one before it succeeded; the rest stay null, and the cleanup
    // at the end frees just those that exist.
    GpFont* font = createFont(*m_pFont);
    GpStringFormat* format = nullptr;
    GpSolidFill* brush = nullptr;
    if (font != nullptr && GdipCreateStringFormat(StringFormatFlagsNoWrap, LANG_NEUTRAL, &format) == Ok &&
        GdipCreateSolidFill(toArgb(m_fontColor), &brush) == Ok)
    {
        const StringAlignment horizontal = align == kLeftText    ? StringAlignmentNear
                                           : align == kRightText ? StringAlignmentFar
                                                                 : StringAlignmentCenter;
        GdipSetStringFormatAlign(format, horizontal);
        GdipSetStringFormatLineAlign(format, StringAlignmentCenter);
        GdipSetTextRenderingHint(m_pGraphics,
                                 antialias ? TextRenderingHintAntiAlias : TextRenderingHintSingleBitPerPixelGridFit);
        CRect r = rect;
        r.normalize();
        const RectF layout(static_cast<REAL>(r.left + m_offset.h), static_cast<REAL>(r.top + m_offset.v),
                           static_cast<REAL>(r.getWidth()), static_cast<REAL>(r.getHeight()));
        GdipDrawString(m_pGraphics, text, length, font, &layout, format, brush);
    }
    if (brush != nullptr)
        GdipDeleteBrush(brush);
    if (format != nullptr)
        GdipDeleteStringFormat(format);
    if (font != nullptr)
        GdipDeleteFont(font);
}

void CDrawContext::fillButtonFace(const CRect& rect)
{
    const DWORD face = GetSysColor(COLOR_BTNFACE);
    // The system colour carries no alpha, so full opacity is supplied.
    const CColor color{GetRValue(face), GetGValue(face), GetBValue(face), 255};
    setFillColor(color);
    setFrameColor(color);
    drawRect(rect, kDrawFilled);
}
