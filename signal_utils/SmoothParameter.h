#pragma once

#include <climits>
#include <cmath>

namespace mirrow
{
// Ramps a value towards a target in equal additive steps of the step size; the caller pulls the
// ramp forward with next() or advance(n). The ramp makes exactly its step count of steps and then
// holds, short of the target by less than one step.
// One thread, real-time safe. A step count too large for an int is saturated.
template <typename T>
class SmoothParameter
{
public:
    explicit SmoothParameter(T stepSize) : m_fStepSize(stepSize) {}
    virtual ~SmoothParameter() = default;

    virtual void setTarget(T target)
    {
        m_fTarget = target;
        m_nCounter = 0;
        m_fStart = m_fCurrent;
        const T distance = target - m_fCurrent;
        m_nSteps = stepCount(distance / m_fStepSize);
        m_fIncrement = distance > 0 ? m_fStepSize : -m_fStepSize;
    }

    // Jumps to the value; any ramp ends.
    virtual void setValue(T value)
    {
        m_fCurrent = value;
        m_fTarget = value;
        m_nSteps = 0;
        m_nCounter = 0;
    }

    // Moves n steps on (fewer when the ramp ends earlier); n below 1 moves nothing.
    virtual T advance(int n)
    {
        if (n > 0 && m_nCounter < m_nSteps)
        {
            const int left = m_nSteps - m_nCounter;
            if (n > left)
                n = left;
            m_nCounter += n;
            m_fCurrent += T(n) * m_fIncrement;
        }
        return m_fCurrent;
    }

    virtual T next()
    {
        if (m_nCounter < m_nSteps)
        {
            m_fCurrent += m_fIncrement;
            ++m_nCounter;
        }
        return m_fCurrent;
    }

    // A step size of 0 or below (or one that does not compare) becomes the smallest float step.
    virtual void setStepSize(T stepSize) { m_fStepSize = stepSize > 0 ? stepSize : T(kSmallestStep); }

    T getValue() const noexcept { return m_fCurrent; }
    T getTarget() const noexcept { return m_fTarget; }
    // Steps of the current ramp.
    int getSteps() const noexcept { return m_nSteps; }

protected:
    static constexpr float kSmallestStep = 1.1920929e-7f;

    // |trunc(steps)|, saturated to the int range; a count that does not compare gives 0.
    template <typename U>
    static int stepCount(U steps) noexcept
    {
        if (std::isnan(steps))
            return 0;
        const U magnitude = std::fabs(steps);
        return magnitude < U(INT_MAX) ? int(magnitude) : INT_MAX;
    }

    int m_nSteps = 0;
    int m_nCounter = 0;
    T m_fStepSize;
    T m_fIncrement = T(0);
    T m_fCurrent = T(0);
    T m_fStart = T(0);
    T m_fTarget = T(0);
};
}  // namespace mirrow
