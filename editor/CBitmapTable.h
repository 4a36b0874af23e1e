#pragma once
// The editor's bitmaps by resource id: one toolkit bitmap per listed id in a dense array from
// the lowest id to the highest, and which id is the background.
// Thread: GUI. Holds one reference to each bitmap; controls take their own, so releasing the
// table frees no bitmap that a live control still uses.

#include "platform/vstgui/CBitmap.h"
#include "platform/vstgui/COwned.h"

#include <cstdint>
#include <vector>

class CBitmapTable
{
public:
    CBitmapTable() = default;
    ~CBitmapTable();
    CBitmapTable(const CBitmapTable&) = delete;
    CBitmapTable& operator=(const CBitmapTable&) = delete;

    // Loads a bitmap for each distinct id from 0 to 65535 (a table still filled is released
    // first). A background id of -1 means the lowest id. Answers 0.
    int load(const uint32_t* ids, int n, int32_t backgroundId, bool keepAlpha);
    CBitmap* getBitmap(int32_t id) const noexcept;  // null for an id not loaded
    CBitmap* getBackground() const noexcept;
    void release() noexcept;

    // Ascending order: -1, 0 or 1.
    static int compareIds(int32_t a, int32_t b) noexcept;

    int32_t getCount() const noexcept { return m_nCount; }
    int32_t getLowestId() const noexcept { return m_nLowestId; }

private:
    int32_t m_nBackgroundId = 0;
    int32_t m_nLowestId = 0;
    int32_t m_nCount = 0;
    std::vector<int32_t> m_vIds;              // lowest + k, or -1 for a hole
    std::vector<COwned<CBitmap>> m_vBitmaps;  // null for a hole
};
