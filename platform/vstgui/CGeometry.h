/*
 * Supplies the integer geometry and colour values that the window procedure and the controls pass
 * between them. The rectangle's methods all rest on half-open edges: width is right minus left,
 * and the hit test leaves out the right and bottom edges, so two adjoining rectangles do not both
 * claim a pixel. Methods that change a value work in place and return it, so calls can be chained.
 * Edges are not put in order on construction; code that builds a rectangle from two arbitrary
 * corners calls normalize before measuring or testing it.
 */
#pragma once
// Points, rectangles and colours of the view toolkit. Plain values; any thread.

#include <algorithm>
#include <cstdint>

using CCoord = int32_t;

struct CPoint
{
    CCoord h = 0;
    CCoord v = 0;

    constexpr CPoint() noexcept = default;
    constexpr CPoint(CCoord horizontal, CCoord vertical) noexcept : h(horizontal), v(vertical) {}

    constexpr CPoint& offset(CCoord dx, CCoord dy) noexcept
    {
        h += dx;
        v += dy;
        return *this;
    }
    constexpr bool operator==(const CPoint&) const noexcept = default;
    constexpr CPoint operator+(const CPoint& other) const noexcept { return {h + other.h, v + other.v}; }
    constexpr CPoint operator-(const CPoint& other) const noexcept { return {h - other.h, v - other.v}; }
};

// Left and top inside, right and bottom outside.
struct CRect
{
    CCoord left = 0;
    CCoord top = 0;
    CCoord right = 0;
    CCoord bottom = 0;

    constexpr CRect() noexcept = default;
    constexpr CRect(CCoord l, CCoord t, CCoord r, CCoord b) noexcept : left(l), top(t), right(r), bottom(b) {}
    // The second point is a size, not a corner: origin (10, 20) with extent (30, 40) gives right
    // 40 and bottom 60.
    constexpr CRect(const CPoint& origin, const CPoint& extent) noexcept
        : left(origin.h), top(origin.v), right(origin.h + extent.h), bottom(origin.v + extent.v)
    {
    }

    // Negative while the edges are out of order.
    constexpr CCoord getWidth() const noexcept { return right - left; }
    constexpr CCoord getHeight() const noexcept { return bottom - top; }
    constexpr CCoord width() const noexcept { return right - left; }
    constexpr CCoord height() const noexcept { return bottom - top; }
    constexpr CPoint getTopLeft() const noexcept { return {left, top}; }
    // True for zero size and also for reversed edges, so it can be asked before normalize.
    constexpr bool isEmpty() const noexcept { return right <= left || bottom <= top; }

    constexpr CRect& offset(CCoord dx, CCoord dy) noexcept
    {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
        return *this;
    }
    // Keeps the size: moving {10, 10, 30, 20} to (0, 0) offsets by -10 each way and gives {0, 0,
    // 20, 10}.
    constexpr CRect& moveTo(CCoord x, CCoord y) noexcept { return offset(x - left, y - top); }
    // Negative amounts grow the rectangle. Insetting by more than half the size reverses the
    // edges: a width of 10 inset by 6 becomes -2, which isEmpty reports.
    constexpr CRect& inset(CCoord dx, CCoord dy) noexcept
    {
        left += dx;
        right -= dx;
        top += dy;
        bottom -= dy;
        return *this;
    }
    // Left and top no greater than right and bottom.
    constexpr CRect& normalize() noexcept
    {
        if (left > right)
            std::swap(left, right);
        if (top > bottom)
            std::swap(top, bottom);
        return *this;
    }
    // Intersection; an empty result keeps right >= left and bottom >= top.
    constexpr CRect& bound(const CRect& other) noexcept
    {
        // Left and top must be settled first, as right and bottom are held against the new values.
        // For {0, 0, 10, 10} and {20, 0, 30, 10} left becomes 20, and right is max(20, min(10,
        // 30)) = 20: zero width, not -10.
        left = std::max(left, other.left);
        top = std::max(top, other.top);
        right = std::max(left, std::min(right, other.right));
        bottom = std::max(top, std::min(bottom, other.bottom));
        return *this;
    }
    // The smallest rectangle around both. An empty operand still counts: uniting with a default
    // {0, 0, 0, 0} stretches the result to the origin.
    constexpr CRect& unite(const CRect& other) noexcept
    {
        left = std::min(left, other.left);
        top = std::min(top, other.top);
        right = std::max(right, other.right);
        bottom = std::max(bottom, other.bottom);
        return *this;
    }
    constexpr bool pointInside(const CPoint& p) const noexcept
    {
        return p.h >= left && p.h < right && p.v >= top && p.v < bottom;
    }
    // Touching edges do not overlap: {0, 0, 10, 10} and {10, 0, 20, 10} fail at right >
    // other.left.
    constexpr bool rectOverlap(const CRect& other) const noexcept
    {
        return right > other.left && left < other.right && bottom > other.top && top < other.bottom;
    }
    constexpr bool operator==(const CRect&) const noexcept = default;
};

// Opaque unless an alpha is given. Comparison covers all four channels, so two fully transparent
// colours with different red, green or blue are unequal.
struct CColor
{
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t alpha = 255;

    constexpr bool operator==(const CColor&) const noexcept = default;
};

inline constexpr CColor MakeCColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha = 255) noexcept
{
    return {red, green, blue, alpha};
}

inline constexpr CColor kTransparentCColor{255, 255, 255, 0};
inline constexpr CColor kBlackCColor{0, 0, 0, 255};
inline constexpr CColor kWhiteCColor{255, 255, 255, 255};
inline constexpr CColor kGreyCColor{127, 127, 127, 255};
inline constexpr CColor kRedCColor{255, 0, 0, 255};
inline constexpr CColor kGreenCColor{0, 255, 0, 255};
inline constexpr CColor kBlueCColor{0, 0, 255, 255};
inline constexpr CColor kYellowCColor{255, 255, 0, 255};
