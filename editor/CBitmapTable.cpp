/*
 * Loads bitmaps for a list of resource ids and finds each again by subtracting the lowest id,
 * without a search. load filters and sorts the ids, sizes two parallel arrays to span them and
 * fills one slot per id. getBitmap and release go by m_nCount, so a count of zero means an empty
 * table.
 */
#include "editor/CBitmapTable.h"

#include <algorithm>

namespace
{
constexpr uint32_t kMaxResourceId = 0xFFFF;
}

CBitmapTable::~CBitmapTable()
{
    release();
}

int CBitmapTable::compareIds(int32_t a, int32_t b) noexcept
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

int CBitmapTable::load(const uint32_t* ids, int n, int32_t backgroundId, bool keepAlpha)
{
    // Releasing before the checks means that a call with no usable id leaves the table empty
    // instead of keeping its old bitmaps.
    release();
    if (n < 1 || ids == nullptr)
        return 0;

    // Resource names are 16-bit integers: an id outside them names no bitmap, and leaving it
    // out keeps the dense arrays within 65536 entries.
    std::vector<int32_t> sorted;
    for (int i = 0; i < n; ++i)
        if (ids[i] <= kMaxResourceId)
            sorted.push_back(static_cast<int32_t>(ids[i]));
    if (sorted.empty())
        return 0;
    std::sort(sorted.begin(), sorted.end(), [](int32_t a, int32_t b) { return compareIds(a, b) < 0; });
    // One bitmap per id: a second declaration of an id adds nothing.
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());

    m_nLowestId = sorted.front();
    m_nBackgroundId = backgroundId == -1 ? m_nLowestId : backgroundId;
    // Ids 100 and 103 give a count of 4: slots 0 and 3 are filled, while 1 and 2 stay holes.
    const int64_t count = int64_t(sorted.back()) - m_nLowestId + 1;
    m_vIds.assign(std::size_t(count), -1);
    m_vBitmaps.assign(std::size_t(count), COwned<CBitmap>());
    m_nCount = static_cast<int32_t>(count);

    for (const int32_t id : sorted)
    {
        const std::size_t k = std::size_t(int64_t(id) - m_nLowestId);
        m_vBitmaps[k] = makeOwned<CBitmap>(CResourceDescription(id));
        m_vBitmaps[k]->setNoAlpha(!keepAlpha);
        m_vIds[k] = id;
    }
    return 0;
}

CBitmap* CBitmapTable::getBitmap(int32_t id) const noexcept
{
    // The difference is taken in 64 bits so that no id can overflow it; an id below the lowest
    // turns negative and is refused.
    const int64_t k = int64_t(id) - m_nLowestId;
    if (k < 0 || k >= m_nCount)
        return nullptr;
    return m_vBitmaps[std::size_t(k)];
}

CBitmap* CBitmapTable::getBackground() const noexcept
{
    return getBitmap(m_nBackgroundId);
}

void CBitmapTable::release() noexcept
{
    if (m_nCount == 0)
        return;
    m_vBitmaps.clear();
    m_vIds.clear();
    m_nCount = 0;
}
