// Our modules' editors in a host's X11 window, on the private X server this test runs on
// (scripts/with-xvfb.sh): a child of the host's window of the editor's size, drawn as the
// stand-in draws it, driven by real X input made with XTest, refused harmlessly by parents that
// are no windows, and closed without leaving X resources, open files or stand-in windows.
#include "tests/tools/GuiCounts.h"
#include "tests/tools/HostRunner.h"
#include "tests/tools/TestFiles.h"
#include "tools/vsthost/CPluginInstance.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

// After GoogleTest: Xlib's macros (None, Bool) would break its headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XRes.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace
{

// Used both for the host's window and as the size expected of the editor's child window.
constexpr int kProductWidth = 450;
constexpr int kProductHeight = 517;
// Points of the product's editor: band 1's frequency knob and edit field, band 1's pick button,
// the pick mode's switch and a point of the spectrogram (8500 Hz).
constexpr int kKnobX = 46, kKnobY = 398;
constexpr int kEditX = 47, kEditY = 459;
constexpr int kPickBandX = 22, kPickBandY = 475;
constexpr int kPickModeX = 20, kPickModeY = 500;
constexpr int kSpectrogramX = 200, kSpectrogramY = 200;
constexpr int kFreq1 = 0;
// The parameter runs from 0 to 1 over 20000 Hz, as the tests below convert it: 0.005 * 20000 =
// 100.
constexpr float kFreq1Default = 0.005f;  // 100 Hz
constexpr int kPickMode = 10;

// The test's own connection, as a host's: its windows and the input it makes.
class CHostDisplay
{
public:
    // The display is taken from DISPLAY. The result is null if no server answers, so a test checks
    // get() before it uses the other methods, which pass the pointer to Xlib unchecked.
    CHostDisplay() : m_pDisplay(XOpenDisplay(nullptr)) {}
    ~CHostDisplay()
    {
        // Closing the connection also destroys the windows made on it. Tests that need the host's
        // window to outlive the editor therefore declare the host first, as locals are destroyed
        // in reverse order.
        if (m_pDisplay != nullptr)
            XCloseDisplay(m_pDisplay);
    }
    Display* get() const { return m_pDisplay; }

    // A mapped top-level window at the screen's origin.
    Window topLevel(int width, int height, int windowClass = InputOutput)
    {
        XSetWindowAttributes settings{};
        // Without this mask the server would send no MapNotify and the wait below would never end.
        settings.event_mask = StructureNotifyMask;
        // CopyFromParent is 0 as a depth and the border is 0 too, which X demands of an input-only
        // window, so the same call serves both window classes.
        const Window window =
            XCreateWindow(m_pDisplay, DefaultRootWindow(m_pDisplay), 0, 0, unsigned(width), unsigned(height), 0,
                          CopyFromParent, unsigned(windowClass), CopyFromParent, CWEventMask, &settings);
        XMapWindow(m_pDisplay, window);
        XEvent event;
        // Other structure events may come before MapNotify and are dropped. After the loop the
        // window is known to be mapped, so an editor can be opened in it and its pixels read.
        do
            XWindowEvent(m_pDisplay, window, StructureNotifyMask, &event);
        while (event.type != MapNotify);
        return window;
    }

    // Direct children only, in the server's stacking order from bottom to top. A window without
    // children and a failed query both give an empty vector.
    std::vector<Window> children(Window window)
    {
        Window root = 0;
        Window parent = 0;
        Window* list = nullptr;
        unsigned count = 0;
        std::vector<Window> result;
        if (XQueryTree(m_pDisplay, window, &root, &parent, &list, &count) != 0 && list != nullptr)
        {
            result.assign(list, list + count);
            XFree(list);
        }
        return result;
    }

    // The window's pixels as the server holds them.
    std::vector<unsigned long> pixels(Window window, int width, int height)
    {
        std::vector<unsigned long> result;
        // Reading a window this way includes its visible children, so the parent's pixels show the
        // editor drawn inside it.
        XImage* image = XGetImage(m_pDisplay, window, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
        if (image == nullptr)
            return result;
        // Row by row, so the pixel at x, y has the index y * width + x.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                result.push_back(XGetPixel(image, x, y));
        XDestroyImage(image);
        return result;
    }

    void moveTo(Window window, int x, int y)
    {
        int rootX = 0;
        int rootY = 0;
        Window child = 0;
        // XTest moves the pointer in root coordinates, while callers give points inside a window.
        // For a window at the screen's origin both are the same: 46, 398 stays 46, 398.
        XTranslateCoordinates(m_pDisplay, window, DefaultRootWindow(m_pDisplay), x, y, &rootX, &rootY, &child);
        XTestFakeMotionEvent(m_pDisplay, DefaultScreen(m_pDisplay), rootX, rootY, CurrentTime);
        // Returns once the server has handled the motion. The editor reads its events on its own
        // connection, so a test still has to idle it before looking at the effect.
        XSync(m_pDisplay, False);
    }
    void button(unsigned button, bool down)
    {
        // The button acts wherever the pointer is at that moment, so moveTo comes first.
        XTestFakeButtonEvent(m_pDisplay, button, down ? True : False, CurrentTime);
        XSync(m_pDisplay, False);
    }
    void click(Window window, int x, int y, unsigned which = Button1)
    {
        moveTo(window, x, y);
        button(which, true);
        button(which, false);
    }
    void key(KeySym symbol, bool down)
    {
        // XTest presses keys, not characters: a symbol that needs Shift would come out as the
        // key's plain one. Key events go to the window that has the keyboard focus, so a field has
        // to be clicked before typing.
        XTestFakeKeyEvent(m_pDisplay, XKeysymToKeycode(m_pDisplay, symbol), down ? True : False, CurrentTime);
        XSync(m_pDisplay, False);
    }
    void type(KeySym symbol)
    {
        key(symbol, true);
        key(symbol, false);
    }

    // Top-level windows shown without a window manager's frame (tooltips and menus).
    std::vector<Window> shownPopups()
    {
        std::vector<Window> popups;
        for (Window window : children(DefaultRootWindow(m_pDisplay)))
        {
            XWindowAttributes attributes{};
            // override_redirect marks windows that bypass a window manager, and IsViewable leaves
            // out those created but hidden. The host's own top-level windows set no such flag and
            // are not counted.
            if (XGetWindowAttributes(m_pDisplay, window, &attributes) != 0 && attributes.override_redirect &&
                attributes.map_state == IsViewable)
                popups.push_back(window);
        }
        return popups;
    }

    // Every client of the server and the resources they hold, by the X-Resource extension.
    struct CServerUse
    {
        // The counts cover the whole server, this test's connection included, so they compare well
        // only while no unrelated client comes or goes. That is one reason for a private server.
        int nClients = 0;
        long nResources = 0;
        // Lets a test compare two snapshots with EXPECT_EQ; the stream operator below gives a
        // failure readable numbers.
        bool operator==(const CServerUse&) const = default;
        friend std::ostream& operator<<(std::ostream& out, const CServerUse& use)
        {
            return out << use.nClients << " clients holding " << use.nResources << " resources";
        }
    };
    CServerUse serverUse()
    {
        CServerUse use;
        XResClient* clients = nullptr;
        if (XResQueryClients(m_pDisplay, &use.nClients, &clients) == 0)
            return use;
        for (int i = 0; i < use.nClients; ++i)
        {
            XResType* types = nullptr;
            int nTypes = 0;
            // A client whose query fails adds nothing to the sum but stays in nClients.
            if (XResQueryClientResources(m_pDisplay, clients[i].resource_base, &nTypes, &types) == 0)
                continue;
            // The server reports one count per resource type, so a client with 3 windows and 2
            // pixmaps adds 5.
            for (int t = 0; t < nTypes; ++t)
                use.nResources += static_cast<long>(types[t].count);
            XFree(types);
        }
        XFree(clients);
        return use;
    }

private:
    Display* m_pDisplay;
};

std::vector<char> fileBytes(const std::string& path)
{
    // A file that cannot be opened gives an empty vector and no error, so a caller has to rule out
    // empty results before it compares two files.
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

int openFiles()
{
    int count = 0;
    // The iterator's own descriptor for the directory is counted as well. It is there on every
    // call, so differences between two calls are still right.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
    {
        (void)entry;
        ++count;
    }
    return count;
}

// One instance of a module, its editor opened in a host's X11 window by the dispatcher.
class CX11Editor
{
public:
    explicit CX11Editor(const char* plugin)
    {
        std::string error;
        // create runs only if load succeeded, and error holds the text of the step that failed. A
        // constructor cannot use ASSERT macros, so the failure is recorded here and the test stops
        // itself by asserting loaded().
        m_bLoaded = m_loader.load(plugin, error) && m_instance.create(m_loader, error);
        EXPECT_TRUE(m_bLoaded) << error;
        if (m_bLoaded)
            m_instance.openAndConfigure(48000.0f, 256);
    }
    ~CX11Editor()
    {
        if (m_bLoaded)
        {
            // Sent even if the test closed the editor itself or never got it open, so the module
            // has to accept a close without an open editor.
            m_instance.dispatch(effEditClose);
            m_instance.destroy();
        }
    }
    bool loaded() const { return m_bLoaded; }
    CPluginInstance& instance() { return m_instance; }
    const CPluginLoader& loader() const { return m_loader; }

    VstIntPtr open(Window parent)
    {
        // The window id itself travels as the pointer's value, not the address of a variable
        // holding it. The result is 1 for an opened editor and 0 for a declined one.
        return m_instance.dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(static_cast<std::uintptr_t>(parent)));
    }
    // Host idles, a few milliseconds apart, so that the X input made so far is in.
    void idle(int times = 3)
    {
        // The pause follows each idle, so input that arrives during it is taken by the next one.
        // With the default of 3, idles start about 0, 5 and 10 ms after the call.
        for (int i = 0; i < times; ++i)
        {
            m_instance.dispatch(effEditIdle);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // The automation the host heard since the last call.
    std::vector<AutomationRecord> takeAutomation()
    {
        // Held in a local vector before the host's records are cleared, so each call returns just
        // what came since the previous one.
        std::vector<AutomationRecord> records = m_instance.host().automation();
        m_instance.host().clearRecords();
        return records;
    }

private:
    // The loader is declared before the instance and so destroyed after it: the module stays
    // loaded while the instance goes.
    CPluginLoader m_loader;
    CPluginInstance m_instance;
    bool m_bLoaded = false;
};

TEST(EditorInX11, OpensAsAChildOfTheHostsWindowOfTheEditorsSizeAndCloses)
{
    CHostDisplay host;
    ASSERT_NE(host.get(), nullptr) << "no X display: run under scripts/with-xvfb.sh";
    const Window parent = host.topLevel(kProductWidth, kProductHeight);
    CX11Editor editor(PRODUCT_PLUGIN);
    ASSERT_TRUE(editor.loaded());
    ASSERT_EQ(editor.open(parent), 1);
    editor.idle();
    const std::vector<Window> children = host.children(parent);
    // Stops the test unless there is exactly one child, since children[0] is read next.
    ASSERT_EQ(children.size(), 1u);
    XWindowAttributes attributes{};
    ASSERT_NE(XGetWindowAttributes(host.get(), children[0], &attributes), 0);
    EXPECT_EQ(attributes.width, kProductWidth);
    EXPECT_EQ(attributes.height, kProductHeight);
    EXPECT_EQ(attributes.map_state, IsViewable);
    editor.instance().dispatch(effEditClose);
    XSync(host.get(), False);
    EXPECT_TRUE(host.children(parent).empty());
}

struct CNoWindowCase
{
    const char* what;
    // A plain function pointer, so the lambdas in the table capture nothing and get the host as an
    // argument. Each call makes a fresh window or id.
    Window (*make)(CHostDisplay& host);
};

TEST(EditorInX11, ParentsThatAreNoUsableWindowsOpenNothingAndHarmNothing)
{
    // The four ids fail in different ways. The first was valid once, the second was never given
    // out, the third needs 34 bits and so fits no X id, and the last names a real window that can
    // hold no child to draw in.
    const CNoWindowCase cases[] = {
        {"a destroyed window",
         [](CHostDisplay& host) {
             const Window window = host.topLevel(10, 10);
             XDestroyWindow(host.get(), window);
             // The module asks on another connection, so the destruction must have reached the
             // server before the id is handed over.
             XSync(host.get(), False);
             return window;
         }},
        {"an id no client made", [](CHostDisplay&) { return Window(0x1FFFFFF0); }},
        {"an id beyond X's 29 bits", [](CHostDisplay&) { return Window(0x3FFFFFFFFull); }},
        {"an input-only window", [](CHostDisplay& host) { return host.topLevel(10, 10, InputOnly); }},
    };
    CHostDisplay host;
    ASSERT_NE(host.get(), nullptr);
    for (const char* plugin : {FIXTURE_PLUGIN, PRODUCT_PLUGIN})
    {
        for (const CNoWindowCase& c : cases)
        {
            CX11Editor editor(plugin);
            ASSERT_TRUE(editor.loaded());
            // Xlib's default error handler ends the process, so reaching the checks below also
            // shows that no X error from the refused parent got that far.
            EXPECT_EQ(editor.open(c.make(host)), 0) << c.what << " " << plugin;
            editor.idle(1);
            // A host may send close after a failed open. The parameter written and read back then
            // shows that the effect itself still answers.
            editor.instance().dispatch(effEditClose);
            editor.instance().setParameter(0, 0.75f);
            EXPECT_FLOAT_EQ(editor.instance().getParameter(0), 0.75f) << c.what;
        }
    }
}

TEST(EditorInX11, WithoutADisplayTheEditorOpensNothing)
{
    CHostDisplay host;
    ASSERT_NE(host.get(), nullptr);
    const Window parent = host.topLevel(kProductWidth, kProductHeight);
    // Cannot be null here: the host's connection above was opened through DISPLAY and its check
    // has passed.
    const std::string display = std::getenv("DISPLAY");
    // Changed after the host has connected, as an open connection does not look at the variable
    // again. Only connections opened from here on are affected.
    setenv("DISPLAY", ":4095", 1);  // no server there
    CX11Editor editor(PRODUCT_PLUGIN);
    ASSERT_TRUE(editor.loaded());
    EXPECT_EQ(editor.open(parent), 0);
    editor.idle(1);
    // Put back because the next tests open their own connections through it.
    setenv("DISPLAY", display.c_str(), 1);
    EXPECT_TRUE(host.children(parent).empty());
}

TEST(EditorInX11, AHostWindowDestroyedBeforeTheEditorClosesIsSurvived)
{
    CHostDisplay host;
    ASSERT_NE(host.get(), nullptr);
    CX11Editor editor(PRODUCT_PLUGIN);
    ASSERT_TRUE(editor.loaded());
    const Window parent = host.topLevel(kProductWidth, kProductHeight);
    ASSERT_EQ(editor.open(parent), 1);
    editor.idle();
    // X destroys a window's children with it, so the editor's window is gone too, without the
    // module having been asked. The XSync makes sure this has happened before the editor idles
    // again.
    XDestroyWindow(host.get(), parent);
    XSync(host.get(), False);
    editor.instance().setParameter(kFreq1, 0.3f);  // something to draw into the window that is gone
    editor.idle();
    editor.instance().dispatch(effEditClose);
    EXPECT_FLOAT_EQ(editor.instance().getParameter(kFreq1), 0.3f);
}

// The host idles from a thread that did not open the editor: the window is left alone until the
// editor's own thread idles it.
TEST(EditorInX11, IdleFromAnotherThreadLeavesTheWindowAlone)
{
    CHostDisplay host;
    ASSERT_NE(host.get(), nullptr);
    const Window parent = host.topLevel(kProductWidth, kProductHeight);
    CX11Editor editor(PRODUCT_PLUGIN);
    ASSERT_TRUE(editor.loaded());
    ASSERT_EQ(editor.open(parent), 1);
    editor.idle();
    // Taken after the first idles, when the editor has drawn itself, so that a later difference
    // comes from the parameter change.
    const std::vector<unsigned long> before = host.pixels(parent, kProductWidth, kProductHeight);
    editor.instance().setParameter(kFreq1, 0.5f);  // the knob and the field change
    // Joined before the pixels are read, so all its idles are over and the comparison does not
    // race with them.
    std::thread other([&] { editor.idle(); });
    other.join();
    XSync(host.get(), False);
    EXPECT_TRUE(host.pixels(parent, kProductWidth, kProductHeight) == before);
    editor.idle();
    XSync(host.get(), False);
    // This second half gives the first its meaning: the change did have something to draw, and
    // only the idle from the opening thread drew it.
    EXPECT_FALSE(host.pixels(parent, kProductWidth, kProductHeight) == before);
}

TEST(EditorInX11, TwoHundredOpenAndCloseRoundsLeaveNoXResourcesFilesOrWindows)
{
    constexpr int kRounds = 200;
    CHostDisplay host;
    ASSERT_NE(host.get(), nullptr);
    const Window parent = host.topLevel(200, 60);
    CX11Editor editor(FIXTURE_PLUGIN);
    ASSERT_TRUE(editor.loaded());
    // One round first, so that what lives once per process (GDI+ start-up, cached fonts) is made.
    ASSERT_EQ(editor.open(parent), 1);
    editor.idle(1);
    editor.instance().dispatch(effEditClose);
    // Lets the server finish this connection's requests before the counts are taken; the same is
    // done ahead of the second snapshot.
    XSync(host.get(), False);
    const CHostDisplay::CServerUse serverBefore = host.serverUse();
    const int filesBefore = openFiles();
    CGuiCounts countsBefore;
    ASSERT_TRUE(guiCounts(editor.loader(), countsBefore));
    for (int round = 0; round < kRounds; ++round)
    {
        ASSERT_EQ(editor.open(parent), 1) << round;
        // Done while the editor is open, and followed by an idle that handles it, so that closing
        // also has to clean up an edit window in use.
        host.click(parent, 165, 45);  // opens the text field's edit window
        editor.idle(1);
        editor.instance().dispatch(effEditClose);
    }
    XSync(host.get(), False);
    EXPECT_EQ(host.serverUse(), serverBefore);
    // Catches a connection to the X server left open by a round, since its socket is a file
    // descriptor of this process.
    EXPECT_EQ(openFiles(), filesBefore);
    CGuiCounts countsAfter;
    ASSERT_TRUE(guiCounts(editor.loader(), countsAfter));
    EXPECT_EQ(countsAfter, countsBefore);
    EXPECT_TRUE(host.children(parent).empty());
}

// The product's editor open in a host window with the pointer over it, its automation cleared.
class ProductInX11 : public testing::Test
{
protected:
    // A failed assertion here keeps the test body from running, so the tests can use the editor
    // and the parent window without checking them again.
    void SetUp() override
    {
        ASSERT_NE(m_host.get(), nullptr);
        ASSERT_TRUE(m_editor.loaded());
        m_parent = m_host.topLevel(kProductWidth, kProductHeight);
        ASSERT_EQ(m_editor.open(m_parent), 1);
        // The pointer stays where an earlier test left it, so it is put at a known point. The
        // automation cleared afterwards includes whatever opening and moving caused.
        m_host.moveTo(m_parent, 5, 5);
        m_editor.idle();
        m_editor.takeAutomation();
    }

    // Declared before the editor and so destroyed after it: the editor closes while its parent
    // window still exists.
    CHostDisplay m_host;
    CX11Editor m_editor{PRODUCT_PLUGIN};
    Window m_parent = 0;
};

TEST_F(ProductInX11, TheKnobTurnsByTheWheelCtrlClickResetsItAndADragTurnsIt)
{
    m_host.moveTo(m_parent, kKnobX, kKnobY);
    // X reports the wheel as buttons; a press and release of button 4 is one notch up.
    m_host.button(Button4, true);
    m_host.button(Button4, false);
    m_editor.idle();
    std::vector<AutomationRecord> records = m_editor.takeAutomation();
    ASSERT_FALSE(records.empty()) << "the wheel";
    EXPECT_EQ(records.back().nIndex, kFreq1);
    EXPECT_GT(records.back().fValue, kFreq1Default);

    // X events carry the modifier state of their own moment, so the click still counts as a
    // ctrl-click although Ctrl is already up when the editor idles. Releasing it here keeps it out
    // of the drag below.
    m_host.key(XK_Control_L, true);
    m_host.click(m_parent, kKnobX, kKnobY);
    m_host.key(XK_Control_L, false);
    m_editor.idle();
    records = m_editor.takeAutomation();
    ASSERT_FALSE(records.empty()) << "the ctrl-click";
    EXPECT_EQ(records.back().nIndex, kFreq1);
    EXPECT_FLOAT_EQ(records.back().fValue, kFreq1Default);

    // The drag starts beside the knob's centre, at 61, 383, and ends at 66, 408. The idles in
    // between make the editor handle the press, the motion and the release one after the other.
    m_host.moveTo(m_parent, kKnobX + 15, kKnobY - 15);
    m_host.button(Button1, true);
    m_editor.idle();
    m_host.moveTo(m_parent, kKnobX + 20, kKnobY + 10);
    m_editor.idle();
    m_host.button(Button1, false);
    m_editor.idle();
    records = m_editor.takeAutomation();
    ASSERT_FALSE(records.empty()) << "the drag";
    EXPECT_EQ(records.back().nIndex, kFreq1);
    // Only a change is asked for, not its direction or size. The reset just before makes the
    // default the value to differ from.
    EXPECT_NE(records.back().fValue, kFreq1Default);
}

TEST_F(ProductInX11, APickSetsTheBandsFrequency)
{
    // The order matters: the mode is switched on first, then the band is chosen, then the point is
    // picked. The first record must therefore be the switch and the last the band's frequency.
    m_host.click(m_parent, kPickModeX, kPickModeY);
    m_editor.idle();
    m_host.click(m_parent, kPickBandX, kPickBandY);
    m_editor.idle();
    m_host.click(m_parent, kSpectrogramX, kSpectrogramY);
    m_editor.idle();
    const std::vector<AutomationRecord> records = m_editor.takeAutomation();
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.front().nIndex, kPickMode);
    EXPECT_EQ(records.back().nIndex, kFreq1);
    // 8500 Hz is 0.425 of the range, and 100 Hz either way allows 0.42 to 0.43, since a click can
    // only hit whole pixels.
    EXPECT_NEAR(records.back().fValue * 20000.0f, 8500.0f, 100.0f);
}

TEST_F(ProductInX11, KeysTypeIntoTheFrequencyField)
{
    m_host.click(m_parent, kEditX, kEditY);
    m_editor.idle();
    // Empties the field first; a digit left over would change the number typed. 250 Hz then has to
    // arrive as 0.0125.
    for (int i = 0; i < 8; ++i)
        m_host.type(XK_BackSpace);
    for (KeySym symbol : {XK_2, XK_5, XK_0, XK_Return})
        m_host.type(symbol);
    m_editor.idle();
    const std::vector<AutomationRecord> records = m_editor.takeAutomation();
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.back().nIndex, kFreq1);
    EXPECT_NEAR(records.back().fValue * 20000.0f, 250.0f, 0.5f);
}

TEST_F(ProductInX11, ATooltipShowsOnTheScreenAfterTheDelayAndGoesWhenThePointerLeaves)
{
    CGuiCounts before;
    ASSERT_TRUE(guiCounts(m_editor.loader(), before));
    // Compared as a difference, so popups that were on the screen before do not matter.
    const std::size_t popupsBefore = m_host.shownPopups().size();
    m_host.moveTo(m_parent, kKnobX, kKnobY);
    // The editor has to see the pointer arrive before its delay can run, hence an idle before the
    // sleep and another after it to let the tooltip appear.
    m_editor.idle();
    std::this_thread::sleep_for(std::chrono::milliseconds(700));  // past the tooltip's delay
    m_editor.idle();
    CGuiCounts shown;
    ASSERT_TRUE(guiCounts(m_editor.loader(), shown));
    EXPECT_EQ(shown.nWindows, before.nWindows + 1) << "the tooltip's window";
    XSync(m_host.get(), False);
    // Asked from the server as well as from the module's own count above, so a window the module
    // counts but never shows would fail here.
    const std::vector<Window> popups = m_host.shownPopups();
    ASSERT_EQ(popups.size(), popupsBefore + 1) << "the tooltip on the screen";
    XWindowAttributes tip{};
    // The list runs from bottom to top, so the last popup is the topmost one.
    ASSERT_NE(XGetWindowAttributes(m_host.get(), popups.back(), &tip), 0);
    EXPECT_GT(tip.width, 20);
    EXPECT_GT(tip.height, 5);
    // A popup's position is relative to the root window. The host's window lies at the screen's
    // origin, so the knob's y can be compared with it directly.
    EXPECT_GT(tip.y, kKnobY) << "below the pointer";
    m_host.moveTo(m_parent, kProductWidth + 100, 10);  // outside the editor
    m_editor.idle();
    CGuiCounts left;
    ASSERT_TRUE(guiCounts(m_editor.loader(), left));
    EXPECT_EQ(left.nWindows, before.nWindows);
    XSync(m_host.get(), False);
    EXPECT_EQ(m_host.shownPopups().size(), popupsBefore);
}

// vsthost editor --x11 against vsthost editor on the stand-in: the same clicks, the same
// automation and the same picture, read back from the X server.
struct CHostRunCase
{
    // Names the test and both picture files, so it must be unique and made of letters, digits or
    // underscores, as GoogleTest requires of test names.
    const char* what;
    const char* pPlugin;
    const char* pArgs;
};

class EditorCommandInX11 : public testing::TestWithParam<CHostRunCase>
{
};

TEST_P(EditorCommandInX11, ShowsWhatTheStandInShows)
{
    const CHostRunCase& c = GetParam();
    const std::string standIn = testDirectory().file(std::string(c.what) + "_standin.png");
    const std::string x11 = testDirectory().file(std::string(c.what) + "_x11.png");
    // Both runs share these arguments and differ only in --x11 and the output file, so a
    // difference in report or picture comes from the way the editor is shown.
    const std::string args = std::string("editor ") + shellQuoted(c.pPlugin) + " " + c.pArgs;
    const HostRun standInRun = runHost(args + " --out " + shellQuoted(standIn));
    const HostRun x11Run = runHost(args + " --x11 --out " + shellQuoted(x11));
    ASSERT_EQ(standInRun.nExitCode, 0) << standInRun.output;
    ASSERT_EQ(x11Run.nExitCode, 0) << x11Run.output;
    EXPECT_NE(x11Run.output.find("automation: "), std::string::npos);
    // The same report but for the GUI thread's CPU time, which is each run's own.
    const auto report = [](std::string output) {
        // Cuts the whole line with its line break: if it starts at 40 and ends with a break at 70,
        // 31 characters go. A report without such a line is returned unchanged.
        const std::size_t line = output.find("gui thread: ");
        if (line != std::string::npos)
            output.erase(line, output.find('\n', line) + 1 - line);
        return output;
    };
    EXPECT_EQ(report(x11Run.output), report(standInRun.output));
    const std::vector<char> standInPicture = fileBytes(standIn);
    // Two unreadable files would both be empty and compare equal, so an empty picture stops the
    // test first.
    ASSERT_FALSE(standInPicture.empty());
    // Compared inside EXPECT_TRUE, so a mismatch prints the short message and not the bytes of
    // both files.
    EXPECT_TRUE(fileBytes(x11) == standInPicture) << "the pictures differ";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Modules, EditorCommandInX11, testing::Values(
    CHostRunCase{"fixture", FIXTURE_PLUGIN, "--seconds 0.6 --param 0=0.1 --move 20,20 --click 70,20 --click 150,20"},
    CHostRunCase{"product", PRODUCT_PLUGIN, "--seconds 1 --click 20,500 --click 22,475 --click 200,200"}),
    [](const testing::TestParamInfo<CHostRunCase>& info) { return std::string(info.param.what); });
// clang-format on

}  // namespace
