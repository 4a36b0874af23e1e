/*
 * Checks GDI behaviour on real pixels and memory: bitmap sections, BitBlt, zeroed local memory and
 * font line heights. The blit tests fill a section through its bit pointer, copy through the
 * device contexts and then compare raw memory, so row order is part of what they check. A small
 * surface class owns context and section together and restores the context before it deletes
 * either.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include "platform/win32/win32_api.h"
#include "tests/platform/win32/CaseName.h"

namespace
{

using Pixels = std::vector<std::uint32_t>;

// A 32-bit bitmap section selected into its own memory context; negative height = top-down.
class CSurface
{
public:
    // The sign of height goes to GDI as the row order, while m_nHeight keeps its magnitude for
    // counting pixels: CSurface(3, -2) holds 3 * 2 = 6 of them.
    CSurface(int width, int height) : m_nWidth(width), m_nHeight(height < 0 ? -height : height)
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        m_hDC = CreateCompatibleDC(nullptr);
        void* bits = nullptr;
        m_hBitmap = CreateDIBSection(m_hDC, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        m_pBits = static_cast<std::uint32_t*>(bits);
        m_hStock = SelectObject(m_hDC, m_hBitmap);
    }
    ~CSurface()
    {
        // The stock bitmap goes back first, so the section is selected nowhere by the time it is
        // deleted.
        SelectObject(m_hDC, m_hStock);
        DeleteDC(m_hDC);
        DeleteObject(m_hBitmap);
    }
    // The constructor reports no failure, so tests assert this before fill() or memory() go
    // through m_pBits.
    bool valid() const { return m_hDC != nullptr && m_hBitmap != nullptr && m_pBits != nullptr; }
    // Numbers the pixels in memory order, so a copied value tells where it came from: fill(100) on
    // 3 x 3 gives 100 to 108.
    void fill(std::uint32_t first)
    {
        for (int i = 0; i < m_nWidth * m_nHeight; ++i)
            m_pBits[i] = first + i;
    }
    // A copy in memory order: a bottom-up surface starts with its lowest row.
    Pixels memory() const { return Pixels(m_pBits, m_pBits + m_nWidth * m_nHeight); }
    HDC dc() const { return m_hDC; }
    HBITMAP bitmap() const { return m_hBitmap; }

private:
    int m_nWidth;
    int m_nHeight;
    HDC m_hDC = nullptr;
    HBITMAP m_hBitmap = nullptr;
    HGDIOBJ m_hStock = nullptr;
    std::uint32_t* m_pBits = nullptr;
};

TEST(BitmapSection, NewSectionIsZeroedAndSelectable)
{
    CSurface surface(3, -2);
    ASSERT_TRUE(surface.valid());
    EXPECT_EQ(surface.memory(), Pixels(6, 0u));
}

TEST(BitmapSection, RefusesEmptySizes)
{
    const LONG sizes[][2] = {{0, 4}, {4, 0}};
    for (const auto& size : sizes)
    {
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), size[0], size[1], 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        // Starts non-null, so the check below shows that the refused call cleared it.
        void* bits = &info;
        EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
        EXPECT_EQ(bits, nullptr);
    }
}

// The order a surface owner may use: the context goes first and lets its bitmap go with it.
TEST(BitmapSection, DeletingTheContextReleasesItsBitmap)
{
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 2, -2, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    HDC context = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(context, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bitmap, nullptr);
    ASSERT_NE(SelectObject(context, bitmap), nullptr);
    EXPECT_TRUE(DeleteDC(context));
    EXPECT_TRUE(DeleteObject(bitmap));
}

TEST(BitmapSection, SelectedIntoOneContextAtATime)
{
    CSurface surface(2, -2);
    ASSERT_TRUE(surface.valid());
    HDC other = CreateCompatibleDC(nullptr);
    // The surface still has the bitmap selected, so a second context must refuse it.
    EXPECT_EQ(SelectObject(other, surface.bitmap()), nullptr);
    DeleteDC(other);
}

struct BlitCase
{
    const char* what;
    int targetHeight;  // negative: top-down
    int sourceHeight;
    // Picture coordinates with y downwards, whatever the row order in memory.
    int x, y, width, height, sourceX, sourceY;
    Pixels target;  // 3 x 3 target after the copy, memory order; source holds 100 + index
};

class Blit : public testing::TestWithParam<BlitCase>
{
};

TEST_P(Blit, CopiesTheRectangle)
{
    const BlitCase& c = GetParam();
    CSurface target(3, c.targetHeight);
    CSurface source(3, c.sourceHeight);
    ASSERT_TRUE(target.valid() && source.valid());
    source.fill(100);
    // Succeeds for a clipped rectangle too. In "offset corner" source pixel (0, 0), value 100,
    // lands at (1, 1), which is index 1 * 3 + 1 = 4.
    EXPECT_TRUE(BitBlt(target.dc(), c.x, c.y, c.width, c.height, source.dc(), c.sourceX, c.sourceY, SRCCOPY));
    EXPECT_EQ(target.memory(), c.target) << c.what;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, Blit,
    testing::Values(
        BlitCase{"whole, top-down", -3, -3, 0, 0, 3, 3, 0, 0,
                 {100, 101, 102, 103, 104, 105, 106, 107, 108}},
        BlitCase{"offset corner", -3, -3, 1, 1, 2, 2, 0, 0,
                 {0, 0, 0, 0, 100, 101, 0, 103, 104}},
        BlitCase{"from a source point", -3, -3, 0, 0, 1, 2, 2, 1,
                 {105, 0, 0, 108, 0, 0, 0, 0, 0}},
        BlitCase{"clipped at the target edge", -3, -3, 2, 2, 3, 3, 0, 0,
                 {0, 0, 0, 0, 0, 0, 0, 0, 100}},
        // Bottom-up memory holds the picture's last row first.
        BlitCase{"bottom-up source", -3, 3, 0, 0, 3, 1, 0, 0,
                 {106, 107, 108, 0, 0, 0, 0, 0, 0}},
        BlitCase{"bottom-up target", 3, -3, 0, 0, 3, 1, 0, 0,
                 {0, 0, 0, 0, 0, 0, 100, 101, 102}}),
    CaseName());
// clang-format on

TEST(Blit, WithinOneSurfaceOverlappingDownwards)
{
    CSurface surface(1, -3);
    ASSERT_TRUE(surface.valid());
    surface.fill(1);
    // Copies rows 0 and 1 onto rows 1 and 2 of {1, 2, 3}. The result must be {1, 1, 2}; a plain
    // top-to-bottom copy would read row 1 after overwriting it and give {1, 1, 1}.
    EXPECT_TRUE(BitBlt(surface.dc(), 0, 1, 1, 2, surface.dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(surface.memory(), (Pixels{1, 1, 2}));
}

TEST(LocalMemory, ZeroInitialisedAndFreed)
{
    auto* bytes = static_cast<unsigned char*>(LocalAlloc(LPTR, sizeof(BITMAPINFO)));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::vector<unsigned char>(bytes, bytes + sizeof(BITMAPINFO)),
              std::vector<unsigned char>(sizeof(BITMAPINFO), 0));
    // LocalFree returns null on success and the handle itself on failure.
    EXPECT_EQ(LocalFree(bytes), nullptr);
}

// A font's line height as GDI gives it, from its Windows ascent and descent in whole pixels: a
// positive height asks for that cell, a negative one for the em (Tahoma's cell is 1.21 em).
TEST(TextLine, PositiveHeightIsTheCellNegativeTheEm)
{
    // Pairs of requested height and expected line height; an em of 10 gives 10 * 1.21 = 12.1, so
    // 12.
    const LONG cases[][2] = {{12, 12}, {13, 13}, {16, 16}, {-10, 12}};
    CSurface surface(4, -4);
    for (const auto& [height, line] : cases)
    {
        LOGFONTW logFont{};
        logFont.lfHeight = height;
        logFont.lfWeight = FW_NORMAL;
        logFont.lfCharSet = DEFAULT_CHARSET;
        const WCHAR face[] = WIDE_TEXT("Tahoma");
        // std::end lies past the terminator, so the name is copied with its closing zero.
        std::copy(std::begin(face), std::end(face), logFont.lfFaceName);
        HFONT font = CreateFontIndirectW(&logFont);
        ASSERT_NE(font, nullptr);
        HGDIOBJ previous = SelectObject(surface.dc(), font);
        SIZE size{};
        EXPECT_TRUE(GetTextExtentPoint32W(surface.dc(), WIDE_TEXT("Pick"), 4, &size));
        EXPECT_EQ(size.cy, line) << height;
        // The font must leave the context before it is deleted, and the next round starts from the
        // original one.
        SelectObject(surface.dc(), previous);
        DeleteObject(font);
    }
}

}  // namespace
