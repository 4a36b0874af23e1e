/*
 * Opens and closes plugin editors for real and checks what is left in the system afterwards. A
 * busy editor puts views, a bitmap, an edit window and a tooltip into one frame. The first test
 * repeats its open and close and compares live object counts before and after. The other two
 * follow the frame's window when its parent dies first, and the registration of the window class,
 * which has to last exactly as long as some frame has a window.
 */
#include "LiveObjects.h"
#include "ToolkitProbes.h"

#include "platform/vstgui/AEffGUIEditor.h"
#include "platform/vstgui/CBitmap.h"
#include "platform/vstgui/CFrame.h"
#include "platform/vstgui/CKnob.h"
#include "platform/vstgui/COffscreenContext.h"
#include "platform/vstgui/CParamDisplay.h"
#include "platform/vstgui/CSplashScreen.h"
#include "platform/vstgui/CTextEdit.h"
#include "platform/vstgui/CTooltipSupport.h"
#include "platform/win32/module_handle.h"

#include <gtest/gtest.h>

namespace
{
// A view with a picture of its own, as the analysis views keep one.
class COffscreenView : public CView
{
public:
    // The picture is made at the view's own width and height, so draw() can copy it over m_size
    // without scaling. The frame is passed in because the view is not yet attached to one at this
    // point.
    COffscreenView(CFrame* frame, const CRect& size)
        : CView(size), m_pOffscreen(new COffscreenContext(frame, size.getWidth(), size.getHeight(), kRedCColor))
    {
    }
    // The view is the sole owner of the picture, so a view that outlived its frame would show up
    // as leaked objects in the counts.
    ~COffscreenView() override { delete m_pOffscreen; }
    void draw(CDrawContext* context) override
    {
        m_pOffscreen->copyFrom(context, m_size);
        setDirty(false);
    }

private:
    COffscreenContext* m_pOffscreen;
};

// Opens with one of everything that holds a window, a font, a brush or a tooltip.
class CBusyEditor : public AEffGUIEditor
{
public:
    CBusyEditor() : AEffGUIEditor(nullptr) {}

    // Builds the whole content anew on each call, so each round of the test makes and must release
    // a full set. The views go to the frame, and the frame is left in the base class's member for
    // close() to take down.
    bool open(void* parent) override
    {
        AEffGUIEditor::open(parent);
        auto* bitmap = new CBitmap(CResourceDescription(1001));
        frame = new CFrame(CRect(0, 0, 200, 150), parent, this);
        frame->setTransparency(true);
        frame->setBackground(bitmap);
        frame->setTooltipSupport(new CTooltipSupport(frame));
        auto* knob = new CKnob(CRect(0, 0, 45, 51), nullptr, 0, bitmap, nullptr);
        const char tip[] = "Knob";
        // sizeof counts the terminating zero too, so five bytes are stored for "Knob" and the text
        // can be read back as a C string.
        knob->setAttribute(kCViewTooltipAttribute, sizeof(tip), tip);
        frame->addView(knob);
        frame->addView(new CParamDisplay(CRect(50, 0, 100, 20)));
        auto* edit = new CTextEdit(CRect(50, 30, 100, 50), nullptr, 1, "12.5");
        frame->addView(edit);
        frame->addView(new COffscreenView(frame, CRect(100, 60, 150, 100)));
        auto* splash = new CSplashScreen(CRect(0, 100, 20, 120), nullptr, 2, bitmap, CRect(0, 0, 45, 51));
        frame->addView(splash);
        // Drops the reference from new. The frame, the knob and the splash view were given the
        // bitmap before this and keep it alive by their own references, so it goes when the last
        // of them goes.
        bitmap->forget();

        // An edit window open, a tooltip shown and the splash view up when the window closes.
        edit->takeFocus();
        CPoint overKnob(10, 10);
        frame->onMouseMoved(overKnob, 0);
        // The timer is called by hand, so the tooltip comes up without waiting for the real delay.
        // It has to follow the move over the knob, which gives the tooltip its view.
        frame->getTooltipSupport()->onTimer();
        CPoint onSplash(5, 105);
        // (5, 105) lies inside the splash view's rectangle, 0 to 20 across and 100 to 120 down.
        frame->onMouseDown(onSplash, kLButton);
        return true;
    }
};
}  // namespace

TEST(EditorLifecycle, OpenAndCloseLeaveNoWindowFontBrushOrTooltipBehind)
{
    CTestParentWindow parent(200, 150);
    CBusyEditor editor;
    // One round first: the process may keep what it makes once (classes, caches).
    editor.open(parent.handle());
    editor.close();
    // Taken with the editor closed, after the warm-up round, so that things made once per process
    // are in the baseline and not taken for a leak.
    const CLiveObjects before = liveObjects();
    editor.open(parent.handle());
    const CLiveObjects open = liveObjects();
    editor.close();
    // Proves that the counter sees windows at all; a counter stuck at one number would satisfy the
    // equalities at the end without testing anything.
    EXPECT_GE(open.nWindows, before.nWindows + 2) << "the frame's and the edit field's windows are seen";
    // Many rounds make even one object lost per round stand out as a difference of 200.
    for (int round = 0; round < 200; ++round)
    {
        ASSERT_TRUE(editor.open(parent.handle()));
        ASSERT_NE(nullptr, editor.getFrame());
        editor.idle();
        editor.draw(nullptr);
        editor.close();
        ASSERT_EQ(nullptr, editor.getFrame());
    }
    const CLiveObjects after = liveObjects();
    EXPECT_EQ(before.nWindows, after.nWindows);
    EXPECT_EQ(before.nGdiObjects, after.nGdiObjects);
    EXPECT_EQ(before.nOther, after.nOther);
}

TEST(EditorLifecycle, TheFrameWindowGoesWithTheFrameEvenWhenTheHostDestroyedItsParentFirst)
{
    // Declared outside the block below, so the editor and its frame object outlive the parent
    // window.
    CBusyEditor editor;
    HWND frameWindow = nullptr;
    {
        CTestParentWindow parent(200, 150);
        editor.open(parent.handle());
        frameWindow = editor.getFrame()->getSystemWindow();
        ASSERT_TRUE(IsWindow(frameWindow));
    }
    // Destroying a parent window destroys its children, so the frame's window is gone while the
    // CFrame object still exists and must report itself as not open.
    EXPECT_FALSE(IsWindow(frameWindow));
    EXPECT_FALSE(editor.getFrame()->isOpen());
    editor.idle();  // nothing to paint on
    editor.close();
}

// Registration cannot be asked for directly here, so the test tries to register the same class
// name itself: RegisterClassW returns 0 while the name is taken for this module and nonzero once
// it is free.
TEST(EditorLifecycle, TheWindowClassLivesFromTheFirstFrameWindowToTheLast)
{
    const WCHAR* const className = WIDE_TEXT("SorvaneToolkitFrame");
    WNDCLASSW probe{};
    probe.lpfnWndProc = &DefWindowProcW;
    probe.hInstance = platform::moduleInstance();
    probe.lpszClassName = className;

    // A frame whose window went with its parent before the frame itself.
    CFrame* orphan = nullptr;
    {
        CTestParentWindow gone(50, 50);
        orphan = new CFrame(CRect(0, 0, 50, 50), gone.handle(), nullptr);
    }
    orphan->forget();
    ASSERT_NE(0, RegisterClassW(&probe)) << "unregistered after the orphan too";
    // A successful probe has itself registered the class with DefWindowProcW. It must be removed
    // at once, or the next frame would meet the probe's class instead of its own.
    UnregisterClassW(className, platform::moduleInstance());

    CTestParentWindow parent(100, 100);
    auto* first = new CFrame(CRect(0, 0, 50, 50), parent.handle(), nullptr);
    auto* second = new CFrame(CRect(50, 0, 100, 50), parent.handle(), nullptr);
    EXPECT_EQ(0, RegisterClassW(&probe)) << "registered while frames have windows";
    first->forget();
    // Made while only the second frame has a window, so it would fail to open if the first frame
    // had taken the class away with it.
    auto* third = new CFrame(CRect(0, 50, 50, 100), parent.handle(), nullptr);
    EXPECT_TRUE(third->isOpen()) << "still registered after the first frame went";
    second->forget();
    third->forget();
    ASSERT_NE(0, RegisterClassW(&probe)) << "unregistered with the last frame";
    UnregisterClassW(className, platform::moduleInstance());
}
