/*
 * Builds the editor's controls from their description records. make looks the requested type up in
 * a table and hands the request to one maker, which picks bitmaps and offsets, constructs the
 * control and applies defaults, colours and callbacks through the shared setup helpers. Makers
 * also write back: some set the record's normalised and polled flags, and the about box and
 * containers are stored in the editor. A null answer means that there is no view to hand back,
 * which is also how a container ends after adding itself to the frame.
 */
#include "editor/CControlMakers.h"

#include "editor/CAboutBox.h"
#include "editor/CEditorBasis.h"
#include "editor/CLogKnob.h"
#include "editor/CNumberEdit.h"
#include "editor/CVstWButton.h"
#include "editor/CVuMeterPH.h"
#include "editor/EditorText.h"
#include "platform/vstgui/CFontDesc.h"
#include "platform/vstgui/CFrame.h"
#include "platform/vstgui/CKnob.h"
#include "platform/vstgui/CParamDisplay.h"
#include "platform/vstgui/CSlider.h"
#include "platform/vstgui/CTextEdit.h"
#include "platform/vstgui/CViewContainer.h"
#include "platform/vstgui/CVuMeter.h"
#include "platform/win32/message_box.h"
#include "platform/win32/win32_api.h"

#include <algorithm>
#include <iterator>

namespace
{
// No button flag is given, so the box has a single OK button.
constexpr UINT kBoxStyle = MB_ICONERROR | MB_TOPMOST;
constexpr char kAssertionTitle[] = "Assertion";
constexpr const WCHAR* kButtonFace = WIDE_TEXT("Tahoma");
constexpr int32_t kButtonFontHeight = 12;
constexpr int32_t kRadioFontHeight = 13;
constexpr float kFineIncrementPart = 0.1f;

CPoint originOf(const CRect& size)
{
    return CPoint(size.left, size.top);
}

// The rectangle of the text fields: one pixel less across and down.
CRect innerOf(const CRect& size)
{
    return CRect(size.left, size.top, size.right - 1, size.bottom - 1);
}

// A strip's image count comes from its bitmap and the control's height.
bool stripUsable(const ControlRequest& request)
{
    // The height test also keeps animLogKnob from dividing by zero when it counts the strip's
    // images.
    return request.background != nullptr && request.size.getHeight() > 0;
}

float logBaseOf(const ControlDesc& record)
{
    // A base of zero or below in the record stands for "not given" and selects the default.
    return record.logBase > 0.0f ? record.logBase : CLogScale::kDefaultBase;
}

void markUnpolled(ControlDesc& record, bool normalised)
{
    record.normalised = normalised ? 1 : 0;
    record.polled = 0;
}
}  // namespace

void showFactoryBox(const char* text, const char* title)
{
    platform::messageBox(text, title, kBoxStyle);
}

CView* CControlMakers::make(ControlRequest& request)
{
    using Maker = CView* (*)(ControlRequest&);
    // A new control type needs a row here, otherwise make answers null for it. The four button
    // types share one maker, which looks at the type again.
    static constexpr struct
    {
        ControlType type;
        Maker make;
    } kMakers[] = {
        {ControlType::kKnob, knob},
        {ControlType::kLogKnob, logKnob},
        {ControlType::kWinButton, button},
        {ControlType::kWinKickButton, button},
        {ControlType::kWinCheckBox, button},
        {ControlType::kWinRadioButton, button},
        {ControlType::kDisplay, display},
        {ControlType::kNumberEdit, numberEdit},
        {ControlType::kTextEdit, textEdit},
        {ControlType::kHorizontalSlider, slider},
        {ControlType::kVerticalSlider, slider},
        {ControlType::kAboutBox, aboutBox},
        {ControlType::kMeterLed, meter},
        {ControlType::kAnimKnob, animKnob},
        {ControlType::kAnimLogKnob, animLogKnob},
        {ControlType::kContainer, container},
    };
    for (const auto& entry : kMakers)
        if (entry.type == request.type)
            return entry.make(request);
    return nullptr;
}

void CControlMakers::setUpText(ControlRequest& request, CParamDisplay* display)
{
    const CEditorBasis& editor = request.editor;
    display->setFont(kNormalFontVerySmall);
    display->setFontColor(CEditorBasis::parseColor(request.record.fgColor, editor.m_fontColor));
    display->setBackColor(CEditorBasis::parseColor(request.record.bgColor, editor.m_backColor));
    // The pointers are compared to see whether the text field sits on the editor's own bitmap.
    // Then the offset is the field's origin, so the part of the picture behind the field is drawn;
    // a separate bitmap keeps the display's own offset.
    if (request.background != nullptr && request.background == request.editorBackground)
        display->setBackOffset(originOf(request.size));
}

CView* CControlMakers::setUpKnob(ControlRequest& request, CKnob* knob)
{
    // The editor's transparency setting is applied only to a knob with its own bitmap; one drawn
    // over the editor's background keeps the toolkit's setting.
    if (request.background != nullptr)
        knob->setTransparency(request.editor.m_bTransparent);
    if (request.hasDefault)
        knob->setDefaultValue(request.defaultValue);
    markUnpolled(request.record, true);
    return knob;
}

// Without a bitmap of its own a knob shows the editor's background under it.
CView* CControlMakers::knob(ControlRequest& r)
{
    // The offset says where in the bitmap drawing starts: a bitmap of the knob's own begins at its
    // corner, the editor's background at the knob's position in it.
    if (r.background != nullptr)
        return setUpKnob(r, new CKnob(r.size, &r.editor, r.index, r.background, r.handle, CPoint(0, 0)));
    return setUpKnob(r, new CKnob(r.size, &r.editor, r.index, r.editorBackground, r.handle, originOf(r.size)));
}

CView* CControlMakers::logKnob(ControlRequest& r)
{
    const float base = logBaseOf(r.record);
    if (r.background != nullptr)
        return setUpKnob(r, new CLogKnob(r.size, &r.editor, r.index, r.background, r.handle, CPoint(0, 0), base));
    return setUpKnob(r, new CLogKnob(r.size, &r.editor, r.index, r.editorBackground, r.handle, originOf(r.size), base));
}

CView* CControlMakers::button(ControlRequest& r)
{
    static constexpr struct
    {
        ControlType type;
        int32_t kind;
        int32_t fontHeight;
    } kButtons[] = {
        {ControlType::kWinButton, CVstWButton::kPushButton, kButtonFontHeight},
        {ControlType::kWinKickButton, CVstWButton::kKickButton, kButtonFontHeight},
        {ControlType::kWinCheckBox, CVstWButton::kCheckBox, kButtonFontHeight},
        {ControlType::kWinRadioButton, CVstWButton::kRadioButton, kRadioFontHeight},
    };
    // The search result is used without a test for the end, so each button type that make sends
    // here must have a row in kButtons.
    const auto* shape =
        std::find_if(std::begin(kButtons), std::end(kButtons), [&](const auto& entry) { return entry.type == r.type; });
    char title[kUtf8TextSize];
    // Starts as an empty string so that a button without a tool tip still passes valid text.
    char toolTip[kUtf8TextSize] = "";
    r.editor.descriptionTextToUtf8(r.record.buttonText, title);
    if (r.record.hasToolTip)
        r.editor.descriptionTextToUtf8(r.record.toolTip, toolTip);
    auto* made = new CVstWButton(r.size, &r.editor, r.editor.frame, r.index, title, shape->kind, toolTip);
    made->setFont(kButtonFace, shape->fontHeight, 0);
    markUnpolled(r.record, true);
    return made;
}

CView* CControlMakers::display(ControlRequest& r)
{
    auto* made = new CParamDisplay(r.size, r.background, 0);
    // This constructor takes no listener or tag, so the index is set separately.
    made->setTag(r.index);
    setUpText(r, made);
    // The control is passed along with the callback as its context.
    made->setStringConvert(CEditorBasis::displayConvertCallback, made);
    markUnpolled(r.record, false);
    return made;
}

CView* CControlMakers::numberEdit(ControlRequest& r)
{
    auto* made = new CNumberEdit(innerOf(r.size), &r.editor, r.index, nullptr, r.background, 0);
    setUpText(r, made);
    // The table is read only when the request has a default, so whoever sets hasDefault must also
    // give a parameter that is a valid index into the opcode table.
    if (r.hasDefault)
    {
        const COpcodesBasis& table = *r.editor.m_pOpcodes;
        const OpcodeDesc& entry = table.m_pOpcodes[std::size_t(r.parameter)];
        made->setMin(entry.min);
        made->setMax(entry.max);
        made->setDefaultValue(r.defaultValue);
        const float steps = table.getNumSteps(r.parameter);
        // The test avoids a division by zero for a parameter without steps. With 20 steps the
        // increments are 1/20 = 0.05 and, for the fine one, 0.1/20 = 0.005.
        if (steps > 0.0f)
            made->setIncrements(1.0f / steps, kFineIncrementPart / steps);
    }
    made->setValueTextConvert(CEditorBasis::displayConvertCallback, made);
    markUnpolled(r.record, true);
    return made;
}

CView* CControlMakers::textEdit(ControlRequest& r)
{
    auto* made = new CTextEdit(innerOf(r.size), &r.editor, r.index, nullptr, r.background, 0);
    setUpText(r, made);
    made->setTextEditConvert(CEditorBasis::textEditCallback, made);
    return made;
}

// Without a bitmap of its own a slider runs over the editor's background.
CView* CControlMakers::slider(ControlRequest& r)
{
    const CRect& s = r.size;
    CBitmap* back = r.background != nullptr ? r.background : r.editorBackground;
    const CPoint offset = r.background != nullptr ? CPoint(0, 0) : originOf(s);
    CSlider* made = nullptr;
    // The two positions limit the handle's leading edge, so the handle's own size comes off the
    // far end. A slider from 10 to 110 with a handle 20 wide travels from 10 to 90, and the
    // handle's right edge stops at 110. A style other than "right", or "top" for a vertical
    // slider, gives the left or bottom variant.
    if (r.type == ControlType::kHorizontalSlider)
        made = new CHorizontalSlider(s, &r.editor, r.index, s.left, s.right - widthOf(r.handle), r.handle, back, offset,
                                     equalsIgnoringCase(r.record.style, "right") ? kRight : kLeft);
    else
        made = new CVerticalSlider(s, &r.editor, r.index, s.top, s.bottom - heightOf(r.handle), r.handle, back, offset,
                                   equalsIgnoringCase(r.record.style, "top") ? kTop : kBottom);
    made->setTransparency(r.editor.m_bTransparent);
    made->setDrawTransparentHandle(r.editor.m_bTransparent);
    if (r.hasDefault)
        made->setDefaultValue(r.defaultValue);
    return made;
}

CView* CControlMakers::aboutBox(ControlRequest& r)
{
    // The handle bitmap stands in when the record names no background.
    CBitmap* bitmap = r.background != nullptr ? r.background : r.handle;
    if (bitmap == nullptr)
        showFactoryBox("AboutBox has no Bitmap", kAssertionTitle);
    // The display area has the size of the editor's background and starts at the frame's origin,
    // so the splash covers the whole picture and not just the clickable box r.size.
    const CRect shown(0, 0, widthOf(r.editorBackground), heightOf(r.editorBackground));
    r.editor.m_pAboutBox = new CAboutBox(r.size, &r.editor, -1, bitmap, shown, CPoint(0, 0));
    return r.editor.m_pAboutBox;
}

// One LED per pixel of the strip along the meter.
CView* CControlMakers::meter(ControlRequest& r)
{
    if (r.background == nullptr)
        showFactoryBox("MeterLED has no BackgroundBitmap", kAssertionTitle);
    if (r.handle == nullptr)
        showFactoryBox("MeterLED has no HandleBitmap", kAssertionTitle);
    // A missing background has been reported by now and ends here without a meter, before its size
    // is needed for the LED count.
    if (!stripUsable(r))
        return nullptr;
    const bool horizontal = equalsIgnoringCase(r.record.style, "horizontal");
    const int32_t style = horizontal ? kHorizontal : kVertical;
    // A strip 120 pixels high gives a vertical meter 120 LEDs; a horizontal one counts the width
    // instead. Any style but "horizontal" means vertical.
    const int32_t leds = horizontal ? widthOf(r.background) : heightOf(r.background);
    CControl* made = nullptr;
    if (r.editor.m_bUseVuMeterPH)
        made = new CVuMeterPH(r.size, r.handle, r.background, leds, style);
    else
        made = new CVuMeter(r.size, r.handle, r.background, leds, style);
    made->setTransparency(r.editor.m_bTransparent);
    // The reverse of markUnpolled(record, true): a meter's record is marked as polled and its
    // value as not normalised.
    r.record.normalised = 0;
    r.record.polled = 1;
    return made;
}

CView* CControlMakers::animKnob(ControlRequest& r)
{
    if (!stripUsable(r))
        return nullptr;
    CAnimKnob* made = nullptr;
    // The editor builds the knob and hands it back through the pointer, which starts as null and
    // is tested before the default is set.
    r.editor.addAnimKnob(&made, r.size, r.index, r.background, CPoint(0, 0), false);
    if (made != nullptr && r.hasDefault)
        made->setDefaultValue(r.defaultValue);
    return made;
}

CView* CControlMakers::animLogKnob(ControlRequest& r)
{
    if (!stripUsable(r))
        return nullptr;
    const CCoord h = r.size.getHeight();
    // The image count is the strip's height over the control's: a strip 640 high on a control 64
    // high holds 10 images of 64 each.
    auto* made = new CAnimLogKnob(r.size, &r.editor, r.index, heightOf(r.background) / h, h, r.background, CPoint(0, 0),
                                  logBaseOf(r.record));
    if (r.hasDefault)
        made->setDefaultValue(r.defaultValue);
    made->setTransparency(r.editor.m_bTransparent);
    return made;
}

// Only a number the table has gets a container; it shows in the frame and is no control.
CView* CControlMakers::container(ControlRequest& r)
{
    const int number = r.record.container;
    // The number indexes m_ppContainers directly, so the range test must come before the container
    // is made and stored.
    if (number < 0 || number >= kMaxContainers)
        return nullptr;
    auto* made = new CViewContainer(r.size, r.editor.frame, r.background);
    r.editor.m_ppContainers[number] = made;
    r.editor.frame->addView(made);
    if (equalsIgnoringCase(r.record.style, "noMouse"))
        made->setMouseEnabled(false);
    return nullptr;
}
