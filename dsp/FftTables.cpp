#include "dsp/FftTables.h"

#include <cmath>

namespace fft_steps
{
namespace
{
constexpr double kTwoPi = 6.283185307179586;
constexpr double kSixPi = 18.84955592153876;

// Twiddles held per stage: realFft's j = 1 .. len/8 - 1 from len 16, complexFft's j = 0 .. len/4 - 1.
constexpr Index realCount(int k) noexcept
{
    return (Index(1) << (k - 3)) - 1;
}

constexpr Index complexCount(int k) noexcept
{
    return Index(1) << (k - 2);
}

// Every stage of every size up to the largest, four floats per twiddle.
constexpr Index poolFloats() noexcept
{
    Index total = 0;
    for (int m = 1; m <= kMaxTableLog2; ++m)
    {
        for (int k = 4; k <= m; ++k)
            total += 4 * realCount(k);
        for (int k = 2; k <= m; ++k)
            total += 4 * complexCount(k);
    }
    return total;
}

// The tables (about 200 KB), filled by the one static instance's constructor on the loading
// thread, before any other thread can call a transform; read-only after that. Zero-initialised
// storage reads as "not ready" to a transform that runs before the constructor.
class CTwiddleTables
{
public:
    CTwiddleTables() noexcept
    {
        Index used = 0;
        for (int m = 1; m <= kMaxTableLog2; ++m)
        {
            const StartingValues start = startingValues(1 << m);
            for (int k = 2; k <= m; ++k)
            {
                const StartingValues steps = stageSteps(start, m + 1 - k);
                if (k >= 4)
                {
                    m_aRealStart[m][k] = used;
                    Rotation w1{1.0f, 0.0f};
                    Rotation w3{1.0f, 0.0f};
                    const Index count = realCount(k);
                    for (Index j = 0; j < count; ++j)
                    {
                        rotate(w1, steps.first);
                        rotate(w3, steps.third);
                        store(used, count, j, w1, w3);
                    }
                    used += 4 * count;
                }
                m_aComplexStart[m][k] = used;
                Rotation w1{1.0f, 0.0f};
                Rotation w3{1.0f, 0.0f};
                const Index count = complexCount(k);
                for (Index j = 0; j < count; ++j)
                {
                    store(used, count, j, w1, w3);
                    rotate(w1, steps.first);
                    rotate(w3, steps.third);
                }
                used += 4 * count;
            }
        }
        m_bReady = true;
    }

    bool find(const Index (&starts)[kMaxTableLog2 + 1][kMaxTableLog2 + 1], Index count, int m, int k,
              Twiddles& twiddles) const noexcept
    {
        if (!m_bReady || m < 1 || m > kMaxTableLog2 || k < 2 || k > m)
            return false;
        const float* p = m_aPool + starts[m][k];
        twiddles = {p, p + count, p + 2 * count, p + 3 * count};
        return true;
    }

    Index m_aRealStart[kMaxTableLog2 + 1][kMaxTableLog2 + 1] = {};
    Index m_aComplexStart[kMaxTableLog2 + 1][kMaxTableLog2 + 1] = {};

private:
    void store(Index start, Index count, Index j, const Rotation& w1, const Rotation& w3) noexcept
    {
        m_aPool[start + j] = w1.c;
        m_aPool[start + count + j] = w1.s;
        m_aPool[start + 2 * count + j] = w3.c;
        m_aPool[start + 3 * count + j] = w3.s;
    }

    // One twiddle's room past the last run, which realButterflies reads.
    float m_aPool[poolFloats() + lanes::kWidth] = {};
    bool m_bReady = false;
};

const CTwiddleTables s_tables;
}  // namespace

StartingValues startingValues(int n) noexcept
{
    const double twoN = 2.0 * double(n);
    const double angle1 = kTwoPi / twoN;
    const double angle3 = kSixPi / twoN;
    return {{float(std::cos(angle1)), float(std::sin(angle1))}, {float(std::cos(angle3)), float(std::sin(angle3))}};
}

StartingValues stageSteps(const StartingValues& start, int doublings) noexcept
{
    StartingValues steps = start;
    for (int k = 0; k < doublings; ++k)
    {
        doubleAngle(steps.first);
        doubleAngle(steps.third);
    }
    return steps;
}

bool realStageTwiddles(int m, int k, Twiddles& twiddles) noexcept
{
    return k >= 4 && s_tables.find(s_tables.m_aRealStart, realCount(k), m, k, twiddles);
}

bool complexStageTwiddles(int m, int k, Twiddles& twiddles) noexcept
{
    return k >= 2 && s_tables.find(s_tables.m_aComplexStart, complexCount(k), m, k, twiddles);
}
}  // namespace fft_steps
