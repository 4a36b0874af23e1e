// The control factory of the editor base: one control per record of the description, placed in
// the frame or a container, with its tooltip, then set from the parameter table; and the
// operations a derived editor adds controls with by hand.

#include "editor/CAboutBox.h"
#include "editor/CControlMakers.h"
#include "editor/CEditorBasis.h"
#include "editor/EditorText.h"
#include "editor/description/ControlTypes.h"
#include "editor/description/DescriptionValues.h"
#include "platform/vstgui/CBitmap.h"
#include "platform/vstgui/CButtons.h"
#include "platform/vstgui/CFrame.h"
#include "platform/vstgui/CKnob.h"
#include "platform/vstgui/CParamDisplay.h"
#include "platform/vstgui/CSlider.h"
#include "platform/vstgui/CTextEdit.h"
#include "platform/vstgui/CTooltipSupport.h"
#include "platform/vstgui/CViewContainer.h"

#include <cstring>

namespace
{
constexpr int kColorComponents = 4;

// kNoBitmap is compared while still unsigned and never reaches the table; an id that was not
// loaded gives null as well.
CBitmap* bitmapOf(const CBitmapTable& table, uint32_t id)
{
    return id == kNoBitmap ? nullptr : table.getBitmap(static_cast<int32_t>(id));
}
}  // namespace

CColor CEditorBasis::parseColor(const char* text, const CColor& defaultColor)
{
    if (text == nullptr || *text == '\0')
        return defaultColor;
    int32_t components[kColorComponents] = {};
    // Fewer than four numbers, as in "10,20,30", give the default whole, not a partly filled
    // colour. Values out of range wrap instead of saturating: in "300,0,0,255" red becomes 44.
    if (scanIntegers(text, components, kColorComponents) != kColorComponents)
        return defaultColor;
    return CColor{uint8_t(components[0] & 0xFF), uint8_t(components[1] & 0xFF), uint8_t(components[2] & 0xFF),
                  uint8_t(components[3] & 0xFF)};
}

bool CEditorBasis::descriptionTextToUtf8(const char* text, char* utf8) const noexcept
{
    // The first table entry speaks for the whole description. Without a table, or with an empty
    // one, the text counts as not being UTF-8.
    const bool isUtf8 = m_pOpcodes != nullptr && m_pOpcodes->m_nOpcodes > 0 && m_pOpcodes->m_pOpcodes[0].utf8 != 0;
    // The leading :: picks the free function of the same name; without it the name would resolve
    // to this member.
    return ::descriptionTextToUtf8(text, isUtf8, utf8, kUtf8TextSize);
}

bool CEditorBasis::createControls()
{
    if (frame == nullptr)
        return false;
    CBitmap* background = m_bitmaps.getBitmap(m_nBackgroundId);
    if (background != nullptr)
    {
        frame->setBackground(background);
        frame->setViewSize(CRect(0, 0, background->getWidth(), background->getHeight()));
    }
    m_pAboutBox = nullptr;
    for (int i = 0; i < m_nControlDescs; ++i)
    {
        ControlDesc& record = m_vControlDescs[std::size_t(i)];
        if (record.index != i)
            showFactoryBox("iControlTag!=i", record.name);
        if (m_pOpcodes != nullptr)
            m_pOpcodes->setControlIndex(record.parameter, i);
        const bool made =
            createStandardControl(record.x, record.y, record.width, record.height, i, record.parameter,
                                  bitmapOf(m_bitmaps, record.backgroundId), bitmapOf(m_bitmaps, record.handleId));
        if (made)
            placeControl(i, record);
        attachTooltip(i, record);
    }
    completeControls();
    m_bControlsBuilt.store(true);
    frame->setTooltipSupport(new CTooltipSupport(frame, kTooltipDelayMs));
    if (m_pOpcodes != nullptr)
        for (int entry = 0; entry < m_pOpcodes->m_nOpcodes; ++entry)
            setParameter(entry, m_pOpcodes->getNormalized(entry));
    return true;
}

void CEditorBasis::completeControls() {}

// Records are built in order, so a container's record must stand before those of its members. A
// member that comes first finds no container yet and lands in the frame.
void CEditorBasis::placeControl(int index, const ControlDesc& record)
{
    CView* view = getControlView(index);
    if (view == nullptr)
        return;
    // A container that was never built, or a number outside the table, leaves the frame.
    CViewContainer* container = getContainer(record.container);
    if (container != nullptr)
        container->addView(view);
    else
        frame->addView(view);
}

void CEditorBasis::attachTooltip(int index, const ControlDesc& record)
{
    CView* view = getControlView(index);
    if (view == nullptr || !record.hasToolTip)
        return;
    char utf8[kUtf8TextSize];
    descriptionTextToUtf8(record.toolTip, utf8);
    // The size is in bytes and includes the closing zero: "Gain" is stored with size 5, a text
    // that could not be converted with size 1.
    view->setAttribute(kCViewTooltipAttribute, int32_t(std::strlen(utf8) + 1), utf8);
}

bool CEditorBasis::createStandardControl(int x, int y, int w, int h, int index, int parameter, CBitmap* background,
                                         CBitmap* handle)
{
    if (index < 0 || index >= m_nControlDescs || frame == nullptr)
        return false;
    ControlDesc& record = m_vControlDescs[std::size_t(index)];
    if (h == -1)
        h = background != nullptr ? heightOf(background) : handle != nullptr ? heightOf(handle) : -1;
    if (w == -1)
        w = background != nullptr ? widthOf(background) : handle != nullptr ? widthOf(handle) : -1;
    if (w == -1 && h == -1)
        showFactoryBox("BackgroundBitmap Invalid", record.name);

    const ControlType type = controlTypeOf(record.type);
    if (type == ControlType::kUser)
        return false;
    if (type == ControlType::kUnknown)
    {
        showFactoryBox("No standard control found", record.type);
        return false;
    }
    const bool hasDefault = parameter >= 0 && m_pOpcodes != nullptr;
    ControlRequest request{*this,
                           record,
                           type,
                           index,
                           parameter,
                           CRect(x, y, x + w, y + h),
                           background,
                           handle,
                           m_bitmaps.getBitmap(m_nBackgroundId),
                           hasDefault,
                           hasDefault ? m_pOpcodes->getDefaultNormalized(parameter) : 0.0f};
    if (CView* made = CControlMakers::make(request))
    {
        setControlView(index, made);
        if (equalsIgnoringCase(record.style, "noMouse"))
            made->setMouseEnabled(false);
    }
    return true;
}

void CEditorBasis::addOnOffButton(COnOffButton** out, const CPoint& point, int tag, int bitmapId)
{
    addOnOffButton(out, point.h, point.v, tag, bitmapId);
}

void CEditorBasis::addOnOffButton(COnOffButton** out, int x, int y, int tag, int bitmapId)
{
    CBitmap* bitmap = m_bitmaps.getBitmap(bitmapId);
    // The bitmap holds two states one below the other, so the button is half as high: 20 by 60
    // gives a button of 20 by 30.
    const CRect size(x, y, x + widthOf(bitmap), y + heightOf(bitmap) / 2);
    auto* button = new COnOffButton(size, this, tag, bitmap, 0);
    if (out != nullptr)
        *out = button;
    frame->addView(button);
}

void CEditorBasis::addKickButton(CKickButton** out, const CPoint& point, int tag, int bitmapId)
{
    addKickButton(out, point.h, point.v, tag, bitmapId);
}

void CEditorBasis::addKickButton(CKickButton** out, int x, int y, int tag, int bitmapId)
{
    CBitmap* bitmap = m_bitmaps.getBitmap(bitmapId);
    const CRect size(x, y, x + widthOf(bitmap), y + heightOf(bitmap) / 2);
    // Besides the rectangle, the button gets the height of one image, again half the bitmap.
    auto* button = new CKickButton(size, this, tag, heightOf(bitmap) / 2, bitmap, CPoint(0, 0));
    if (out != nullptr)
        *out = button;
    frame->addView(button);
}

void CEditorBasis::addKnob(CKnob** out, const CRect& size, int tag, int handleId)
{
    // The editor's background serves as the knob's own, drawn from the knob's corner so that the
    // picture continues beneath it.
    auto* knob = new CKnob(size, this, tag, m_bitmaps.getBitmap(m_nBackgroundId), m_bitmaps.getBitmap(handleId),
                           CPoint(size.left, size.top));
    if (out != nullptr)
        *out = knob;
    frame->addView(knob);
}

void CEditorBasis::addKnob(CKnob** out, int x, int y, int w, int h, int tag, int handleId, int backgroundId)
{
    CBitmap* background = m_bitmaps.getBitmap(backgroundId == -1 ? m_nBackgroundId : backgroundId);
    // A bitmap no larger than the knob in at least one direction is taken as made for it and drawn
    // from its origin. One of 800 by 600 behind a knob of 64 by 64 is a larger picture, so it is
    // shifted to the knob's position.
    const bool ownBackground = widthOf(background) <= w || heightOf(background) <= h;
    auto* knob = new CKnob(CRect(x, y, x + w, y + h), this, tag, background, m_bitmaps.getBitmap(handleId),
                           ownBackground ? CPoint(0, 0) : CPoint(x, y));
    if (out != nullptr)
        *out = knob;
    frame->addView(knob);
}

void CEditorBasis::addAnimKnob(CAnimKnob** out, const CRect& size, int tag, CBitmap* strip, const CPoint& offset,
                               bool addToFrame)
{
    const CCoord height = size.getHeight();
    // A strip 512 high with a knob height of 64 has 8 images. An empty rectangle gives 0 images
    // instead of a division by zero.
    const int32_t images = height > 0 ? heightOf(strip) / height : 0;
    auto* knob = new CAnimKnob(size, this, tag, images, height, strip, offset);
    knob->setTransparency(m_bTransparent);
    if (out != nullptr)
        *out = knob;
    if (addToFrame)
        frame->addView(knob);
}

void CEditorBasis::addVerticalSlider(CVerticalSlider** out, int x, int y, int tag, int handleId, int backgroundId,
                                     bool addToFrame)
{
    CBitmap* handle = m_bitmaps.getBitmap(handleId);
    CBitmap* background = m_bitmaps.getBitmap(backgroundId);
    // The width comes from the handle and the length from the background, so both bitmaps should
    // be loaded. With y = 20, a background 120 high and a handle 15 high, the handle's top edge
    // moves from 20 to 125.
    const CRect size(x, y, x + widthOf(handle), y + heightOf(background));
    auto* slider = new CVerticalSlider(size, this, tag, y, y + heightOf(background) - heightOf(handle), handle,
                                       background, CPoint(0, 0), kBottom);
    // Set whatever m_bTransparent says, unlike for sliders built from records.
    slider->setDrawTransparentHandle(true);
    slider->setFreeClick(false);
    if (out != nullptr)
        *out = slider;
    if (addToFrame)
        frame->addView(slider);
}

void CEditorBasis::addHorizontalSlider(CHorizontalSlider** out, int x, int y, int tag, int handleId, int backgroundId,
                                       bool addToFrame)
{
    CBitmap* handle = m_bitmaps.getBitmap(handleId);
    CBitmap* background = m_bitmaps.getBitmap(backgroundId);
    // The vertical case turned round: length from the background, height from the handle, and the
    // handle's width taken off the end of its travel.
    const CRect size(x, y, x + widthOf(background), y + heightOf(handle));
    auto* slider = new CHorizontalSlider(size, this, tag, x, x + widthOf(background) - widthOf(handle), handle,
                                         background, CPoint(0, 0), kLeft);
    slider->setDrawTransparentHandle(true);
    slider->setFreeClick(false);
    if (out != nullptr)
        *out = slider;
    if (addToFrame)
        frame->addView(slider);
}

void CEditorBasis::addParamDisplay(CParamDisplay** out, const CRect& size, void (*convert)(float value, char* text))
{
    auto* display = new CParamDisplay(size, nullptr, 0);
    display->setFont(kNormalFontVerySmall);
    // This converter gets only value and buffer, so it cannot tell displays apart; the overload
    // with a tag can.
    display->setStringConvert(convert);
    if (out != nullptr)
        *out = display;
    frame->addView(display);
}

void CEditorBasis::addParamDisplay(CParamDisplay** out, const CRect& size, int tag, bool addToFrame)
{
    auto* display = new CParamDisplay(size, nullptr, 0);
    display->setFont(kNormalFontVerySmall);
    display->setTag(tag);
    // Ends up in valueToText under this tag, so an override can format each display in its own
    // way.
    display->setStringConvert(displayConvertCallback, display);
    if (out != nullptr)
        *out = display;
    if (addToFrame)
        frame->addView(display);
}

void CEditorBasis::addTextEdit(CTextEdit** out, const CRect& size, int tag)
{
    auto* edit = new CTextEdit(size, this, tag, nullptr, nullptr, 0);
    edit->setFont(kNormalFontVerySmall);
    // The edit passes itself along so that the static callback can reach convertEditText of its
    // editor.
    edit->setTextEditConvert(textEditCallback, edit);
    if (out != nullptr)
        *out = edit;
    frame->addView(edit);
}

void CEditorBasis::addAboutBox(const CRect& size, CBitmap* bitmap, const CRect& line1, const CRect& line2,
                               const CColor& color, int style)
{
    m_pAboutBox = new CAboutBox(size, this, 0, bitmap, CRect(0, 0, widthOf(bitmap), heightOf(bitmap)), CPoint(0, 0));
    // The box is stored and in the frame before the hook runs, so an override of setupAboutBoxText
    // can use m_pAboutBox at once.
    frame->addView(m_pAboutBox);
    setupAboutBoxText(line1, line2, color, style, nullptr);
}

void CEditorBasis::addAboutBox(const CRect& size, int bitmapId, const CRect& line1, const CRect& line2,
                               const CColor& color, int style)
{
    // An id that is not loaded arrives as null, and the shown rectangle then becomes 0 by 0.
    addAboutBox(size, m_bitmaps.getBitmap(bitmapId), line1, line2, color, style);
}

// addAboutBox passes null as the last argument, so an override must accept that.
void CEditorBasis::setupAboutBoxText(const CRect&, const CRect&, const CColor&, int, void*) {}
