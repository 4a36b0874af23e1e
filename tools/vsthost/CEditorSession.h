#pragma once
// An effect's editor opened in a window of the host (CEditorWindow), idled and closed again.
// Every call on the thread that opened it (the GUI thread); the instance and the loader must
// outlive the session, and the session is closed before the instance goes.

#include "tools/vsthost/CEditorWindow.h"

#include <chrono>
#include <string>

class CPluginInstance;

class CEditorSession
{
public:
    // A host's idle rate: about 30 Hz.
    static constexpr std::chrono::milliseconds kIdlePeriod{33};

    enum class EResult
    {
        kOpen,
        kNotShown,  // the host cannot show this editor, or it refused to open
        kError,     // no size, or no window
    };

    CEditorSession() = default;
    ~CEditorSession() { close(); }
    CEditorSession(const CEditorSession&) = delete;
    CEditorSession& operator=(const CEditorSession&) = delete;

    // Makes the host window (an X11 window when x11) at the editor's size and opens the editor
    // in it; anything but kOpen comes with a message and leaves the session closed.
    EResult open(CPluginInstance& instance, const CPluginLoader& loader, bool x11, std::string& message);
    // The window's pending messages, the editor's idle, and the messages that produced.
    void idle();
    // The editor closed and the window gone; nothing when not open.
    void close();

    CEditorWindow& window() noexcept { return m_window; }
    // The editor's size as it reports it once open.
    int width() const noexcept { return m_nWidth; }
    int height() const noexcept { return m_nHeight; }

private:
    bool readSize();

    CPluginInstance* m_pInstance = nullptr;  // while open
    CEditorWindow m_window;
    int m_nWidth = 0;
    int m_nHeight = 0;
};
