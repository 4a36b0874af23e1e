// The editor's parent on Linux: a window of the module's own stand-in, or a real X11 window.
#include "tools/vsthost/CEditorWindow.h"

#include "platform/win32/standin_host_interface.h"
#include "tools/vsthost/CX11ParentWindow.h"

namespace
{
// Indexed by the value of EMouse, so the order must stay that of the enum.
constexpr unsigned kMouseMessages[] = {0x0200 /* WM_MOUSEMOVE */, 0x0201 /* WM_LBUTTONDOWN */,
                                       0x0202 /* WM_LBUTTONUP */};
}

// The pointers tell which kind of window is in use. If bind chose X11, pX11 is set and does all
// the work; otherwise bind sets pInterface and create sets pWindow. The methods test pX11 first.
struct CEditorWindow::CState
{
    const StandInHostInterface* pInterface = nullptr;
    void* pWindow = nullptr;
    std::unique_ptr<CX11ParentWindow> pX11;  // instead of the stand-in's window
};

CEditorWindow::CEditorWindow() : m_pState(std::make_unique<CState>()) {}

CEditorWindow::~CEditorWindow()
{
    // The state is released only after this body, so destroy can still reach it.
    destroy();
}

bool CEditorWindow::bind(const CPluginLoader& loader, bool x11, std::string& error)
{
    if (x11)
    {
        m_pState->pX11 = std::make_unique<CX11ParentWindow>();
        return true;  // any Linux module's editor takes an X11 window
    }
    // The module exports a function that returns a table of window functions. A missing symbol and
    // a null table both end in the error below.
    auto entry = reinterpret_cast<StandInHostInterfaceProc>(loader.symbol(STANDIN_HOST_INTERFACE_NAME));
    const StandInHostInterface* pInterface = entry != nullptr ? entry() : nullptr;
    if (pInterface == nullptr)
    {
        error = "the editor of " + loader.path() +
                " needs a native X11 window, which this host gives with --x11; without it only "
                "modules built on the Win32 stand-in can show their editor";
        return false;
    }
    // Checked before any function of the table is called; on a mismatch pInterface is not set.
    if (pInterface->nVersion != kStandInHostInterfaceVersion)
    {
        error = loader.path() + " has a window stand-in of another version";
        return false;
    }
    m_pState->pInterface = pInterface;
    return true;
}

bool CEditorWindow::create(int width, int height, std::string& error)
{
    if (m_pState->pX11 != nullptr)
        return m_pState->pX11->create(width, height, error);
    // bind has to succeed before create; this return leaves error untouched.
    if (m_pState->pInterface == nullptr)
        return false;
    m_pState->pWindow = m_pState->pInterface->createParent(width, height);
    if (m_pState->pWindow == nullptr)
    {
        error =
            "cannot make a " + std::to_string(width) + " x " + std::to_string(height) + " parent window for the editor";
        return false;
    }
    return true;
}

void* CEditorWindow::parentHandle() const noexcept
{
    if (m_pState->pX11 != nullptr)
        return m_pState->pX11->handle();
    return m_pState->pWindow;
}

void CEditorWindow::runMessages()
{
    if (m_pState->pX11 != nullptr)
        m_pState->pX11->sync();
    if (m_pState->pWindow != nullptr)
        m_pState->pInterface->runMessages();
}

void CEditorWindow::mouse(EMouse what, int x, int y)
{
    if (m_pState->pX11 != nullptr)
    {
        // The X11 button call takes no point: it acts where the pointer stands, so a move to (x,
        // y) has to come before it.
        if (what == EMouse::kMove)
            m_pState->pX11->move(x, y);
        else
            m_pState->pX11->button(what == EMouse::kDown);
        return;
    }
    if (m_pState->pWindow != nullptr)
        m_pState->pInterface->injectMouse(m_pState->pWindow, kMouseMessages[static_cast<int>(what)], x, y);
}

bool CEditorWindow::readPixels(std::vector<std::uint32_t>& pixels, int& width, int& height)
{
    if (m_pState->pX11 != nullptr)
        return m_pState->pX11->readPixels(pixels, width, height);
    if (m_pState->pWindow == nullptr)
        return false;
    width = height = 0;
    // Called twice: without a buffer to learn the size, then with one to get the picture. At 300 x
    // 200 the vector gets 60000 pixels in between. If the first call sets no size, the zeros above
    // leave the vector empty.
    m_pState->pInterface->readPixels(m_pState->pWindow, nullptr, 0, &width, &height);
    pixels.assign(static_cast<std::size_t>(width) * height, 0);
    return m_pState->pInterface->readPixels(m_pState->pWindow, pixels.data(), static_cast<int>(pixels.size()), &width,
                                            &height) != 0;
}

// Can be called repeatedly: pWindow is cleared once its window is gone, so the destructor's call
// then skips it. pInterface is kept, so create can follow without another bind.
void CEditorWindow::destroy() noexcept
{
    if (m_pState->pX11 != nullptr)
        m_pState->pX11->destroy();
    if (m_pState->pInterface != nullptr && m_pState->pWindow != nullptr)
        m_pState->pInterface->destroyWindow(m_pState->pWindow);
    m_pState->pWindow = nullptr;
}
