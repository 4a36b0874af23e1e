/*
 * Gives each box to the newest recorder, or to the platform's showMessageBox when there is none.
 * Recorders form a chain from g_pRecorder through m_pPrevious, and one mutex guards both the chain
 * and the recording. The stderr form lives here so that the platform parts can share it.
 */
#include "platform/win32/message_box.h"
#include "platform/win32/message_box_show.h"

#include <cstdio>
#include <mutex>

#include "platform/win32/win32_api.h"

namespace platform
{
namespace
{

std::mutex g_recorderMutex;
ScopedMessageBoxRecorder* g_pRecorder = nullptr;

const char* orEmpty(const char* text) noexcept
{
    return text != nullptr ? text : "";
}

}  // namespace

ScopedMessageBoxRecorder::ScopedMessageBoxRecorder()
{
    std::lock_guard<std::mutex> lock(g_recorderMutex);
    m_pPrevious = g_pRecorder;
    g_pRecorder = this;
}

ScopedMessageBoxRecorder::~ScopedMessageBoxRecorder()
{
    std::lock_guard<std::mutex> lock(g_recorderMutex);
    if (g_pRecorder == this)
    {
        g_pRecorder = m_pPrevious;
        return;
    }
    // Destroyed out of order: unlink from the chain of newer recorders.
    for (ScopedMessageBoxRecorder* p = g_pRecorder; p != nullptr; p = p->m_pPrevious)
    {
        // With A, B and C nested, destroying B stops at C and points it to A.
        if (p->m_pPrevious == this)
        {
            p->m_pPrevious = m_pPrevious;
            break;
        }
    }
}

int messageBox(const char* text, const char* title, unsigned style)
{
    {
        // The lock ends with this block, because a modal box shown under it would stall every
        // other thread's box.
        std::lock_guard<std::mutex> lock(g_recorderMutex);
        if (g_pRecorder != nullptr)
        {
            g_pRecorder->m_boxes.push_back({orEmpty(text), orEmpty(title), style});
            return IDOK;
        }
    }
    return detail::showMessageBox(text, title, style);
}

namespace detail
{

int printMessageBox(const char* text, const char* title)
{
    std::fprintf(stderr, "%s: %s\n", orEmpty(title), orEmpty(text));
    std::fflush(stderr);
    return IDOK;
}

}  // namespace detail
}  // namespace platform
