/*
 * Runs an effect's editor in a host window, with m_pInstance set from the start of open until
 * close or a failure, so that idle and close can use it as the open flag.
 */
#include "tools/vsthost/CEditorSession.h"

#include "tools/vsthost/CPluginInstance.h"

CEditorSession::EResult CEditorSession::open(CPluginInstance& instance, const CPluginLoader& loader, bool x11,
                                             std::string& message)
{
    close();
    m_pInstance = &instance;
    std::string error;
    if (!m_window.bind(loader, x11, error))
    {
        // Failures clear the pointer directly instead of calling close, so effEditClose is not
        // sent to an editor that never opened.
        m_pInstance = nullptr;
        message = "cannot show the editor: " + error;
        return EResult::kNotShown;
    }
    if (!readSize())
    {
        m_pInstance = nullptr;
        message = "the editor reports no size";
        return EResult::kError;
    }
    if (!m_window.create(m_nWidth, m_nHeight, message))
    {
        m_pInstance = nullptr;
        return EResult::kError;
    }
    if (instance.dispatch(effEditOpen, 0, 0, m_window.parentHandle()) == 0)
    {
        m_window.destroy();
        m_pInstance = nullptr;
        message = "the editor did not open in the host's window";
        return EResult::kNotShown;
    }
    // The window keeps the size it was created with, and a null rectangle leaves the first answer
    // standing.
    readSize();  // the size may be final only once open
    return EResult::kOpen;
}

void CEditorSession::idle()
{
    if (m_pInstance == nullptr)
        return;
    m_window.runMessages();
    m_pInstance->dispatch(effEditIdle);
    m_window.runMessages();
}

void CEditorSession::close()
{
    if (m_pInstance == nullptr)
        return;
    // The editor closes first, while its parent window still exists.
    m_pInstance->dispatch(effEditClose);
    m_window.destroy();
    m_pInstance = nullptr;
}

bool CEditorSession::readSize()
{
    ERect* pRect = nullptr;
    m_pInstance->dispatch(effEditGetRect, 0, 0, &pRect);
    if (pRect == nullptr)
        return false;
    m_nWidth = pRect->right - pRect->left;
    m_nHeight = pRect->bottom - pRect->top;
    return m_nWidth > 0 && m_nHeight > 0;
}
