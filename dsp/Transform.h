#pragma once

// Maps x in [x0, x1] onto y in [y0, y1] and back, linearly or logarithmically (base 10) in y,
// chosen once at construction. Any thread, one at a time; owns nothing. In the logarithmic
// variant y values of 0 or below are taken as the smallest positive normal float, so every
// answer stays finite; an empty y range inverts every y to x0.
class Transform
{
public:
    using Map = float (Transform::*)(const float& value) const;
    using SetRange = void (Transform::*)(float x0, float x1, float y0, float y1);

    Transform(float x0, float x1, float y0, float y1, int isLog);
    virtual ~Transform();

    virtual float forward(const float& x) const;
    virtual float inverse(const float& y) const;
    virtual void setRange(float x0, float x1, float y0, float y1);
    virtual float getX0() const;
    virtual float getX1() const;
    virtual float forwardLinear(const float& x) const;
    virtual float forwardLog(const float& x) const;
    virtual float inverseLinear(const float& y) const;
    virtual float inverseLog(const float& y) const;
    virtual void setLinear(float x0, float x1, float y0, float y1);
    virtual void setLog(float x0, float x1, float y0, float y1);

private:
    float unmap(float y) const noexcept;

    float m_fX0 = 0.0f;
    float m_fX1 = 0.0f;
    float m_fY0 = 0.0f;  // log10 of the lower y bound in the logarithmic variant
    float m_fY1 = 0.0f;  // log10 of the upper y bound in the logarithmic variant
    float m_fSlope = 1.0f;
    Map m_pForward;
    Map m_pInverse;
    SetRange m_pSetRange;
};
