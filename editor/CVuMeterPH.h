#pragma once
// LED level meter with peak hold: a lit and a dark bitmap of the meter cut at the shown level,
// which rises at once and falls with a release in real time; a held peak is a 2-pixel slice of
// the lit bitmap; an optional table maps incoming values to levels.
// Thread: GUI; setValue may come from the host's parameter thread and only stores. The value
// is the incoming level, the old value the level shown at the last draw. A meter with fewer
// than 1 LED, or without a lit bitmap, draws nothing.

#include "editor/PeakMeterLevels.h"
#include "platform/vstgui/CControl.h"

#include <vector>

class CVuMeterPH : public CControl
{
public:
    CVuMeterPH(const CRect& size, CBitmap* onBitmap, CBitmap* offBitmap, int32_t nbLed, int32_t style);
    ~CVuMeterPH() override;

    void draw(CDrawContext* context) override;
    bool isTypeOf(const char* name) const override;
    CView* newCopy() const override;
    void setValue(float value) override;

    // count (output, input) pairs with falling inputs, 1 <= count <= LEDs; else nothing changes.
    virtual void setMapTable(const float* pairs, int32_t count);
    // Non-positive settings keep their defaults.
    virtual void setDecay(float release, float peakRelease, float holdTime);
    virtual float mapValue(float value) const;
    virtual void resetPeak();
    virtual void setPeakHold(bool on);
    virtual void redraw(CDrawContext* context);
    // Seconds since the previous call, from the meter's clock.
    virtual float elapsedSeconds();

    // The clock elapsedSeconds reads (moduleMilliseconds unless set).
    void setClock(MeterClock clock) noexcept { m_pClock = clock != nullptr ? clock : moduleMilliseconds; }
    float getPeak() const noexcept { return m_ballistics.fPeak; }
    int32_t getNbLed() const noexcept { return m_nNbLed; }
    int32_t getStyle() const noexcept { return m_nStyle; }

protected:
    COwned<CBitmap> m_pOnBitmap;
    COwned<CBitmap> m_pOffBitmap;  // may be null
    uint32_t m_nLastClock = 0;
    int32_t m_nNbLed;
    int32_t m_nMapCount = 0;
    int32_t m_nStyle;
    CPeakMeterBallistics m_ballistics;
    bool m_bMapping = false;
    std::vector<MeterMapPair> m_vMapTable;  // room for LEDs + 1 pairs
    CRect m_rectOn;
    CRect m_rectOff;
    CRect m_rectPeak;
    MeterClock m_pClock = moduleMilliseconds;
};
