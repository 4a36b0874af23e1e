/*
 * Supplies the recorders that tests attach to a frame or control in place of real ones. Each keeps
 * what reached it in public members, as text in order of arrival or as counters, so a test drives
 * the toolkit and then compares these. Public settings on the view choose its answers and whether
 * it stays dirty.
 */
#pragma once
// Test doubles of the toolkit tests: a view that records what reaches it, a listener and an
// editor interface that record their calls, and a parent window for frames.

#include "platform/vstgui/CControl.h"
#include "platform/vstgui/CDrawContext.h"
#include "platform/vstgui/VSTGUIEditorInterface.h"

#include <string>
#include <vector>

// Records draws (with the clip rectangle in its parent's coordinates), mouse events and commands.
class CProbeView : public CView
{
public:
    explicit CProbeView(const CRect& size, CMouseEventResult downResult = kMouseEventHandled)
        : CView(size), m_downResult(downResult)
    {
    }

    void draw(CDrawContext* context) override
    {
        ++m_nDraws;
        // Replaced at each draw, so it holds the clip of the latest one only.
        context->getClipRect(m_lastClip);
        // With m_bCleanOnDraw off the view stays dirty, which lets a test see it asked to draw
        // again.
        if (m_bCleanOnDraw)
            setDirty(false);
    }
    CMouseEventResult onMouseDown(CPoint& where, const long& buttons) override
    {
        record("down", where, buttons);
        // The answer is chosen at construction, so a test can have the view accept or refuse the
        // press; the event is recorded either way.
        return m_downResult;
    }
    CMouseEventResult onMouseUp(CPoint& where, const long& buttons) override
    {
        record("up", where, buttons);
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseMoved(CPoint& where, const long& buttons) override
    {
        record("moved", where, buttons);
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseEntered(CPoint& where, const long& buttons) override
    {
        record("entered", where, buttons);
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseExited(CPoint& where, const long& buttons) override
    {
        record("exited", where, buttons);
        return kMouseEventHandled;
    }
    bool onWheel(const CPoint& where, const float& distance, const long& buttons) override
    {
        // The event text has no room for the distance, so the distances are summed here; equal
        // turns up and down cancel out.
        m_fWheel += distance;
        record("wheel", where, buttons);
        return true;
    }
    int32_t onNativeCommand(CDrawContext*, HWND, uint32_t message, WPARAM wParam, LPARAM) override
    {
        m_commands.push_back(static_cast<int>(message));
        // Only the latest parameter is kept, while the messages are all listed in m_commands.
        m_lastCommandParam = wParam;
        return m_nCommandAnswer;
    }

    void record(const char* what, const CPoint& where, long buttons)
    {
        // An entry is the kind of event, a space, then the point as h,v. The buttons are not part
        // of it; the latest ones are in m_lastButtons.
        m_events.push_back(std::string(what) + " " + std::to_string(where.h) + "," + std::to_string(where.v));
        m_lastButtons = buttons;
    }

    CMouseEventResult m_downResult;
    bool m_bCleanOnDraw = true;
    int m_nDraws = 0;
    CRect m_lastClip;
    std::vector<std::string> m_events;
    long m_lastButtons = 0;
    float m_fWheel = 0.0f;
    std::vector<int> m_commands;
    WPARAM m_lastCommandParam = 0;
    // Returned for each native command; a test sets it to play a view that answers differently.
    int32_t m_nCommandAnswer = 1;
};

// Keeps begin, change and end in one list, so their order can be checked as well. Values are
// written with six decimals, 0.5 as "changed 0.500000".
class CRecordingListener : public CControlListener
{
public:
    void valueChanged(CControl* control) override
    {
        m_calls.push_back("changed " + std::to_string(control->getValue()));
    }
    void controlBeginEdit(CControl*) override { m_calls.push_back("begin"); }
    void controlEndEdit(CControl*) override { m_calls.push_back("end"); }

    std::vector<std::string> m_calls;
};

// Entries carry the tag, as in "editor begin 3". Idle calls are only counted and stay out of the
// list, so they do not disturb a comparison of edits.
class CRecordingEditor : public VSTGUIEditorInterface
{
public:
    void beginEdit(int32_t tag) override { m_calls.push_back("editor begin " + std::to_string(tag)); }
    void endEdit(int32_t tag) override { m_calls.push_back("editor end " + std::to_string(tag)); }
    void doIdleStuff() override { ++m_nIdles; }

    int m_nIdles = 0;

    std::vector<std::string> m_calls;
};

// A top-level window of the given size to hold a frame; destroyed with the object.
class CTestParentWindow
{
public:
    CTestParentWindow(int width, int height);
    ~CTestParentWindow();
    // Not copyable, because two objects with one handle would both destroy the window.
    CTestParentWindow(const CTestParentWindow&) = delete;
    CTestParentWindow& operator=(const CTestParentWindow&) = delete;

    // The window stays owned by this object; the handle is null if the window could not be
    // created.
    HWND handle() const noexcept { return m_hWnd; }

private:
    HWND m_hWnd = nullptr;
};
