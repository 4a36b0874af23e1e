#pragma once

#include <vector>

// How Interpolate fills the outputs between two input nodes.
enum class StretchMethod
{
    kExact = 1000,   // ramps from each node's true output position
    kLinear = 1001,  // ramps over whole output steps
    kZero = 1002,    // all zeros (refused by the constructor)
};

// Stretches an array of n floats onto m > n floats by piecewise-linear interpolation, first
// value onto the first and last onto the last. One call at a time (it uses its own work array);
// calls never allocate, and in and out may be the same array when it holds m values. The
// constructor refuses, by throwing the integer -1, any length pair that does not grow, fewer than
// two input values, and every method but kExact and kLinear. Not copyable: it owns its work array.
class Interpolate
{
public:
    using Method = void (Interpolate::*)(const float* in, float* out);

    Interpolate(StretchMethod mode, int inLength, int outLength);
    Interpolate(const Interpolate&) = delete;
    Interpolate& operator=(const Interpolate&) = delete;

    virtual ~Interpolate();
    virtual void selectMethod();
    virtual void stretchExact(const float* in, float* out);
    virtual void stretchLinear(const float* in, float* out);
    virtual void stretchZero(const float* in, float* out);
    virtual void shrinkExact(const float* in, float* out);
    virtual void shrinkLinear(const float* in, float* out);
    virtual void shrinkZero(const float* in, float* out);

    Method m_pInterpolate = nullptr;  // chosen by selectMethod; owners call interpolate()
    void interpolate(const float* in, float* out) { (this->*m_pInterpolate)(in, out); }

private:
    template <bool kExact>
    void mapNodes(const float* in, float* out);
    float nodePosition(int node) const noexcept;

    int m_nOutLength;
    int m_nInLength;
    StretchMethod m_eMode;
    float m_fRatio = 0.0f;
    std::vector<float> m_pWork;
};
