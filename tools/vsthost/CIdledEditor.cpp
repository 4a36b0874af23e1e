/*
 * Keeps an editor session on one worker thread: start blocks on a future until that thread reports
 * how opening went, and stop raises a flag the idle loop polls, then joins.
 */
#include "tools/vsthost/CIdledEditor.h"

#include "tools/vsthost/CEditorSession.h"

#include <future>
#include <utility>

bool CIdledEditor::start(CPluginInstance& instance, const CPluginLoader& loader, std::string& error)
{
    // Assigning to a joinable std::thread terminates the process, so a running editor is joined
    // first.
    stop();
    m_bStop.store(false);
    std::promise<std::pair<bool, std::string>> opened;
    std::future<std::pair<bool, std::string>> result = opened.get_future();
    m_thread = std::thread([this, &instance, &loader, &opened] {
        CEditorSession session;
        std::string message;
        const bool open = session.open(instance, loader, false, message) == CEditorSession::EResult::kOpen;
        opened.set_value({open, message});  // the promise is not touched after this
        while (open && !m_bStop.load(std::memory_order_acquire))
        {
            session.idle();
            std::this_thread::sleep_for(CEditorSession::kIdlePeriod);
        }
    });
    auto [open, message] = result.get();
    if (!open)
    {
        // After a failed open the thread skips its loop but stays joinable, so it is joined here.
        stop();
        error = std::move(message);
    }
    return open;
}

void CIdledEditor::stop()
{
    if (!m_thread.joinable())
        return;
    m_bStop.store(true, std::memory_order_release);
    m_thread.join();
}
