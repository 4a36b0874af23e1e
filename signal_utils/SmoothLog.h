#pragma once

#include "signal_utils/SmoothParameter.h"

#include <cmath>

namespace mirrow
{
// Ramps a value towards a target in equal steps of the step size in dB (equal factors), for
// gains. Targets below the floor (1e-6 unless set) are raised to it. When the distance in dB is
// not defined (a current value of 0 or below, an unusable base) the value jumps to the target.
// The ramp applies one step fewer than its step count.
// One thread, real-time safe.
template <typename T>
class SmoothLog : public SmoothParameter<T>
{
public:
    explicit SmoothLog(T stepDb) : SmoothParameter<T>(stepDb)
    {
        this->m_fCurrent = T(1);
        this->m_fStart = T(1);
        this->m_fTarget = T(1);
    }

    void setTarget(T target) override
    {
        if (!(double(target) >= m_dFloor))
            target = T(m_dFloor);
        this->m_fTarget = target;
        this->m_fStart = this->m_fCurrent;
        this->m_nCounter = 0;
        const double distanceDb = 20.0 * std::log(double(target) / double(this->m_fCurrent)) / std::log(m_dBase);
        if (!std::isfinite(distanceDb))
        {
            this->m_fCurrent = target;
            this->m_nSteps = 0;
            this->m_fIncrement = T(1);
            return;
        }
        this->m_nSteps = this->stepCount(distanceDb / double(this->m_fStepSize));
        const T step = distanceDb > 0 ? this->m_fStepSize : -this->m_fStepSize;
        this->m_fIncrement = T(std::pow(m_dBase, double(step) * 0.05));
    }

    T advance(int n) override
    {
        if (n > 0 && this->m_nCounter < this->m_nSteps)
        {
            this->m_nCounter = n >= this->m_nSteps - this->m_nCounter ? this->m_nSteps : this->m_nCounter + n;
            if (this->m_nCounter < this->m_nSteps)
                this->m_fCurrent = T(double(this->m_fCurrent) * std::pow(double(this->m_fIncrement), n));
        }
        return this->m_fCurrent;
    }

    T next() override
    {
        if (this->m_nCounter < this->m_nSteps)
        {
            ++this->m_nCounter;
            if (this->m_nCounter < this->m_nSteps)
                this->m_fCurrent *= this->m_fIncrement;
        }
        return this->m_fCurrent;
    }

    virtual void setBase(double base) { m_dBase = base; }
    virtual void setFloor(double floor) { m_dFloor = floor; }

private:
    double m_dBase = 10.0;
    double m_dFloor = 1e-6;
};
}  // namespace mirrow
