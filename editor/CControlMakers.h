#pragma once
// The makers of the editor base's control factory, one per kind of control record: each makes
// the control of one record, sets it up from the record and the parameter table, and answers
// it (null when the record makes no control of its own). A friend of CEditorBasis, called by
// createStandardControl only; GUI thread.

#include "editor/description/ControlTypes.h"
#include "platform/vstgui/CBitmap.h"
#include "platform/vstgui/CGeometry.h"

class CEditorBasis;
class CKnob;
class CParamDisplay;
class CView;
struct ControlDesc;

// Width and height of a bitmap, 0 without one.
inline CCoord widthOf(const CBitmap* bitmap)
{
    return bitmap != nullptr ? bitmap->getWidth() : 0;
}
inline CCoord heightOf(const CBitmap* bitmap)
{
    return bitmap != nullptr ? bitmap->getHeight() : 0;
}

// The factory's assertion message (an error box).
void showFactoryBox(const char* text, const char* title);

// What a maker needs of one record.
struct ControlRequest
{
    CEditorBasis& editor;
    ControlDesc& record;
    ControlType type;     // the kind the record's type word names
    int index;            // the control's tag
    int parameter;        // the bound table entry, -1 none
    CRect size;           // the record's rectangle, its width and height resolved
    CBitmap* background;  // the record's bitmaps, null when it names none
    CBitmap* handle;
    CBitmap* editorBackground;  // the editor's background bitmap
    bool hasDefault;            // the parameter has an entry in the table
    float defaultValue;         // its default, normalised
};

class CControlMakers
{
public:
    // The control of the request's kind; kUser and kUnknown make none.
    static CView* make(ControlRequest& request);

private:
    // Font, colours and background offset of the text controls.
    static void setUpText(ControlRequest& request, CParamDisplay* display);
    // Transparency and default of the knobs.
    static CView* setUpKnob(ControlRequest& request, CKnob* knob);

    static CView* knob(ControlRequest& request);
    static CView* logKnob(ControlRequest& request);
    static CView* button(ControlRequest& request);
    static CView* display(ControlRequest& request);
    static CView* numberEdit(ControlRequest& request);
    static CView* textEdit(ControlRequest& request);
    static CView* slider(ControlRequest& request);
    static CView* aboutBox(ControlRequest& request);
    static CView* meter(ControlRequest& request);
    static CView* animKnob(ControlRequest& request);
    static CView* animLogKnob(ControlRequest& request);
    static CView* container(ControlRequest& request);
};
