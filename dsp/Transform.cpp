/*
 * Converts between x and y along a straight line, which in the logarithmic variant runs through
 * log10 of y. The constructor picks three member pointers, and forward, inverse and setRange call
 * through them, so the variant stays fixed while the range can change. Nothing is clamped: an x
 * outside the range continues the line.
 */
#include "dsp/Transform.h"

#include <cfloat>
#include <cmath>

namespace
{

// log10 of a y value, with 0, negatives and NaN taken as the smallest positive normal float.
float safeLog10(float y) noexcept
{
    return std::log10(y > 0.0f ? y : FLT_MIN);
}

float slopeOf(float x0, float x1, float y0, float y1) noexcept
{
    const float dx = x1 - x0;
    // An empty x range would divide by zero; a slope of 1 still maps x0 to y0.
    return dx == 0.0f ? 1.0f : (y1 - y0) / dx;
}

}  // namespace

Transform::Transform(float x0, float x1, float y0, float y1, int isLog)
    : m_pForward(isLog != 0 ? &Transform::forwardLog : &Transform::forwardLinear),
      m_pInverse(isLog != 0 ? &Transform::inverseLog : &Transform::inverseLinear),
      m_pSetRange(isLog != 0 ? &Transform::setLog : &Transform::setLinear)
{
    (this->*m_pSetRange)(x0, x1, y0, y1);
}

Transform::~Transform() = default;

float Transform::forward(const float& x) const
{
    return (this->*m_pForward)(x);
}

float Transform::inverse(const float& y) const
{
    return (this->*m_pInverse)(y);
}

void Transform::setRange(float x0, float x1, float y0, float y1)
{
    (this->*m_pSetRange)(x0, x1, y0, y1);
}

float Transform::getX0() const
{
    return m_fX0;
}

float Transform::getX1() const
{
    return m_fX1;
}

float Transform::forwardLinear(const float& x) const
{
    return (x - m_fX0) * m_fSlope + m_fY0;
}

float Transform::forwardLog(const float& x) const
{
    // For x from 0 to 1 and y from 20 to 20000 the slope is 3, so x = 0.5 gives 10^(1.5 + 1.301),
    // about 632.
    return std::pow(10.0f, (x - m_fX0) * m_fSlope + m_fY0);
}

float Transform::inverseLinear(const float& y) const
{
    return unmap(y);
}

float Transform::inverseLog(const float& y) const
{
    return unmap(safeLog10(y));
}

void Transform::setLinear(float x0, float x1, float y0, float y1)
{
    m_fX0 = x0;
    m_fX1 = x1;
    m_fY0 = y0;
    m_fY1 = y1;
    m_fSlope = slopeOf(x0, x1, y0, y1);
}

void Transform::setLog(float x0, float x1, float y0, float y1)
{
    m_fX0 = x0;
    m_fX1 = x1;
    // The bounds are stored as logarithms, so unmap serves both variants.
    m_fY0 = safeLog10(y0);
    m_fY1 = safeLog10(y1);
    m_fSlope = slopeOf(x0, x1, m_fY0, m_fY1);
}

// x for a (log10) y on the line; with no change of y every y answers x0.
float Transform::unmap(float y) const noexcept
{
    if (m_fSlope == 0.0f)
    {
        return m_fX0;
    }
    return (y - m_fY0) / m_fSlope + m_fX0;
}
