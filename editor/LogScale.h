#pragma once
// The mapping of the logarithmic knobs between a value and the knob position on [min, max]:
// position = log_b((v - min) / k + b^min), value = (b^x - b^min) * k + min, with
// k = (max - min) / (b^max - b^min). Both ends map onto themselves. A range whose maximum is not
// above its minimum maps every value and position to the minimum.
// Plain value type; any thread. Single precision, as the knob stores its values.

class CLogScale
{
public:
    static constexpr float kDefaultBase = 2.0f;

    // A base of 1 or less becomes kDefaultBase.
    CLogScale(float base, float min, float max) noexcept;

    void setBase(float base) noexcept;
    void setRange(float min, float max) noexcept;

    // Expects a value within [min, max].
    float valueToLog(float value) const noexcept;
    float logToValue(float position) const noexcept;

    float getBase() const noexcept { return m_fLogBase; }
    float getMin() const noexcept { return m_fMin; }
    float getMax() const noexcept { return m_fMax; }

private:
    void update() noexcept;

    float m_fMin;
    float m_fMax;
    float m_fLogBase = kDefaultBase;  // always above 1
    float m_fInvLogBase = 0.0f;       // 1 / log10(b)
    float m_fLogScale = 0.0f;         // k
    float m_fInvLogScale = 0.0f;      // 1 / k
    float m_fBaseMin = 1.0f;          // b^min
    bool m_bEmptyRange = false;       // max <= min
};

// Top edge, in the strip, of the image that shows a knob position: with images of height pixels,
// count of them, position 0 the first and position 1 the last, each position taken down to the
// boundary of its image. A position below 0, a height of 0 or less, or fewer than 2 images give
// the first image; a position beyond 1 the last.
int animStripOffset(float position, int height, int count) noexcept;
