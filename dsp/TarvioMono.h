#pragma once

// One adaptive notch band for one channel: a nested second-order allpass whose input and
// output are mixed as h + g·d (h = (x + y)/2, d = x − y), with the gain g following the level
// of the signal inside the band. Audio thread only; owns no memory; no call allocates or locks.
// The owner writes the public gain-law fields between blocks and processes through m_pProcess.
// Frequency and bandwidth are kept inside the filter's stable range; a band whose recursive
// values are not finite after a block (non-finite input) is reset.
class TarvioMono
{
public:
    using ProcessFunc = void (*)(TarvioMono* notch, const float* in, float* out, int n);

    TarvioMono(float frequency, float sampleRate, float bandwidth);
    virtual ~TarvioMono();

    void reset() noexcept;
    void setFrequency(float hz) noexcept;
    void setBandwidth(float hz) noexcept;

    float frequency() const noexcept { return m_fFrequency; }
    float bandwidth() const noexcept { return m_fBandwidth; }
    float innerState() const noexcept { return m_fInnerState; }
    float outerState() const noexcept { return m_fOuterState; }
    float envelope() const noexcept { return m_fEnvelope; }
    float gain() const noexcept { return m_fGain; }

private:
    float m_fCenterCoef;
    float m_fBandCoef;
    float m_fInnerState;
    float m_fOuterState;
    float m_fFrequency;
    float m_fBandwidth;
    float m_fSampleRate;

public:
    float m_fFloorGain;       // gain while the in-band level is low (0.5 = no cut)
    float m_fUpperThreshold;  // envelope above which the gain is 0.5
    float m_fLowerThreshold;  // envelope at or below which the gain is the floor gain
    float m_fSlope;           // slope of the gain law between the thresholds

private:
    float m_fEnvelope;
    float m_fEnvDecay;
    float m_fEnvWeight;
    float m_fDetectGain;
    float m_fGain;

public:
    ProcessFunc m_pProcess;

private:
    static void processBlock(TarvioMono* notch, const float* in, float* out, int n);
    void keepGainLawFinite() noexcept;
    void endBlock() noexcept;
    static float centerCoefficient(float frequency, float sampleRate) noexcept;
    static float bandCoefficient(float bandwidth, float sampleRate) noexcept;
};
