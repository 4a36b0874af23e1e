#pragma once
// Modal message boxes of the product (errors, assertions). Windows: MessageBoxA with no owner
// window. Linux: a line "title: text" on stderr.
// While a ScopedMessageBoxRecorder exists, boxes from any thread are recorded by it instead and
// nothing is shown. GUI and set-up threads only: a shown box blocks until it is closed.

#include <string>
#include <vector>

namespace platform
{

// Shows a box and answers the button pressed (IDOK when recorded or written to stderr).
// A null text or title shows as empty.
int messageBox(const char* text, const char* title, unsigned style);

struct MessageBoxRecord
{
    std::string text;
    std::string title;
    unsigned style;

    bool operator==(const MessageBoxRecord&) const = default;
};

// Records every box while it exists; recorders nest, the newest records. Create and destroy on
// one thread, and read boxes() once the threads that may show boxes are done.
class ScopedMessageBoxRecorder
{
public:
    ScopedMessageBoxRecorder();
    ~ScopedMessageBoxRecorder();
    ScopedMessageBoxRecorder(const ScopedMessageBoxRecorder&) = delete;
    ScopedMessageBoxRecorder& operator=(const ScopedMessageBoxRecorder&) = delete;

    const std::vector<MessageBoxRecord>& boxes() const noexcept { return m_boxes; }

private:
    friend int messageBox(const char*, const char*, unsigned);

    ScopedMessageBoxRecorder* m_pPrevious;
    std::vector<MessageBoxRecord> m_boxes;
};

}  // namespace platform
