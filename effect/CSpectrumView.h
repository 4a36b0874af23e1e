#pragma once
// The newest spectrum as a red curve on black: frequency upwards (bin 0 at the bottom), level
// across (minimum at the left). The curve is drawn into an offscreen context when a spectrum
// arrives; the view's own drawing is one copy. Made by the product editor when its window opens
// and set up there; deleted with the frame. Thread: GUI only (the editor hands spectra over to
// its idle). setup allocates; setSpectrum does not.

#include "effect/CSpectrumCurve.h"
#include "platform/vstgui/CView.h"

#include <memory>

class COffscreenContext;

class CSpectrumView : public CView
{
public:
    explicit CSpectrumView(const CRect& size);
    ~CSpectrumView() override;

    void draw(CDrawContext* context) override;
    bool isTypeOf(const char* name) const override;

    // Levels from minDb (left edge) to maxDb (right edge) over points bins (at least 1).
    virtual void setup(CFrame* frame, float minDb, float maxDb, int32_t points);
    virtual void setPointCount(int32_t points);
    // getPointCount() dB values; null or before setup: nothing.
    virtual void setSpectrum(const float* dB);
    // The first n (at most getPointCount()) values at rows 0 .. n - 1.
    virtual void setRawValues(const float* values, int32_t n);
    // Null draws the flat line at the left edge.
    virtual void drawSpectrum(const float* dB);

    bool isReady() const noexcept { return m_bReady; }
    int32_t getPointCount() const noexcept { return m_curve.getPointCount(); }
    COffscreenContext* getOffscreen() const noexcept { return m_pOffscreen.get(); }

private:
    void clearPicture();
    void drawCurve(int32_t points);

    std::unique_ptr<COffscreenContext> m_pOffscreen;
    CSpectrumCurve m_curve;
    CRect m_clearRect;
    bool m_bReady = false;
};
