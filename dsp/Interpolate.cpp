/*
 * Stretches an array by drawing straight ramps between input nodes spread evenly over the output.
 * The constructor checks the lengths, picks the member function that interpolate() calls and sizes
 * the work copy; each call then runs mapNodes in its exact or linear form. Apart from the work
 * array, nothing changes between calls.
 */
#include "dsp/Interpolate.h"

#include <algorithm>

namespace
{

constexpr int kRefused = -1;

}  // namespace

Interpolate::Interpolate(StretchMethod mode, int inLength, int outLength)
    : m_nOutLength(outLength), m_nInLength(inLength), m_eMode(mode)
{
    // Two input values at least also keep the divisor of m_fRatio, m_nInLength - 1, above zero.
    if (inLength < 2 || inLength >= outLength || (mode != StretchMethod::kExact && mode != StretchMethod::kLinear))
    {
        throw kRefused;
    }
    // Must run before the first interpolate(), which calls through the pointer set here. Called
    // from the constructor, it is this class's own version even if a derived class overrides it.
    selectMethod();
    m_fRatio = static_cast<float>(m_nOutLength - 1) / static_cast<float>(m_nInLength - 1);
    m_pWork.resize(static_cast<size_t>(m_nInLength));
}

Interpolate::~Interpolate() = default;

void Interpolate::selectMethod()
{
    const bool grows = m_nOutLength > m_nInLength;
    switch (m_eMode)
    {
    case StretchMethod::kExact:
        m_pInterpolate = grows ? &Interpolate::stretchExact : &Interpolate::shrinkExact;
        break;
    case StretchMethod::kLinear:
        m_pInterpolate = grows ? &Interpolate::stretchLinear : &Interpolate::shrinkLinear;
        break;
    case StretchMethod::kZero:
        m_pInterpolate = grows ? &Interpolate::stretchZero : &Interpolate::shrinkZero;
        break;
    default:
        break;
    }
}

void Interpolate::stretchExact(const float* in, float* out)
{
    mapNodes<true>(in, out);
}

void Interpolate::stretchLinear(const float* in, float* out)
{
    mapNodes<false>(in, out);
}

void Interpolate::stretchZero(const float* /*in*/, float* out)
{
    std::fill(out, out + m_nOutLength, 0.0f);
}

void Interpolate::shrinkExact(const float* in, float* out)
{
    mapNodes<true>(in, out);
}

void Interpolate::shrinkLinear(const float* in, float* out)
{
    mapNodes<false>(in, out);
}

void Interpolate::shrinkZero(const float* in, float* out)
{
    stretchZero(in, out);
}

// Output position of input node i; the last node sits exactly on the last output, which
// i × ratio can miss by a rounding step.
float Interpolate::nodePosition(int node) const noexcept
{
    if (node == m_nInLength - 1)
    {
        return static_cast<float>(m_nOutLength - 1);
    }
    return static_cast<float>(node) * m_fRatio;
}

// Ramps between neighbouring nodes. Linear ramps span whole output steps from the last written
// index; exact ones run from the previous node's true position. Reads only the work copy, so
// in may be out.
template <bool kExact>
void Interpolate::mapNodes(const float* in, float* out)
{
    float* work = m_pWork.data();
    // The copy comes before the clearing, which would wipe the input when in is out.
    std::copy(in, in + m_nInLength, work);
    std::fill(out, out + m_nOutLength, 0.0f);

    int next = 0;
    float previous = 0.0f;
    for (int i = 1; i < m_nInLength; ++i)
    {
        const float position = nodePosition(i);
        const int end = static_cast<int>(position);
        const int count = end - next;
        // Zero steps would make the linear slope divide by zero. next stays put, so a later node's
        // ramp fills that index.
        if (count <= 0)
        {
            continue;
        }
        const float a = work[i - 1];
        const float b = work[i];
        if constexpr (kExact)
        {
            // Values 0, 10, 20 onto five outputs put the nodes at 0, 2 and 4: the ramps write 0,
            // 5, 10 and then 15, 20.
            const float slope = (b - a) / (position - previous);
            for (int j = next; j <= end; ++j)
            {
                out[j] = (static_cast<float>(j) - previous) * slope + a;
            }
            previous = position;
        }
        else
        {
            // The same input gives 0, 5, 10 and then 10, 20: the second ramp starts at index 3
            // with the node's own value and has one step.
            const float slope = (b - a) / static_cast<float>(count);
            for (int j = 0; j <= count; ++j)
            {
                out[next + j] = static_cast<float>(j) * slope + a;
            }
        }
        // The next ramp begins after the last index written, so no output is written twice.
        next = end + 1;
    }
}
