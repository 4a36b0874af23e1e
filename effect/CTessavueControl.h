#pragma once
// The scrolling spectrogram: dB spectra as a colour picture, newest at the right, 0 Hz at the
// bottom and 20 kHz at the top; the frequency under the mouse as a readout, and every mouse
// move told to the listener (band picking). Made by the editor when its window opens, deleted
// with the frame. Thread: GUI only (the editor's idle renders). addSpectra allocates nothing;
// a copy owns buffers of its own. A buffer whose allocation failed at construction stays absent,
// and what needs it is skipped.

#include "dsp/Transform.h"
#include "effect/CSpectrogramPicture.h"
#include "platform/vstgui/CControl.h"

#include <memory>
#include <vector>

class CDIBView;

class CTessavueControl : public CControl
{
public:
    CTessavueControl(const CRect& size, CControlListener* listener, int32_t tag, CFrame* frame,
                     int32_t maxFramesPerCall, float sampleRate);
    CTessavueControl(const CTessavueControl& other);
    ~CTessavueControl() override;
    CTessavueControl& operator=(const CTessavueControl&) = delete;

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseMoved(CPoint& where, const long& buttons) override;
    CMouseEventResult onMouseEntered(CPoint& where, const long& buttons) override;
    CMouseEventResult onMouseExited(CPoint& where, const long& buttons) override;
    bool isTypeOf(const char* name) const override;
    CView* newCopy() const override;

    virtual bool updateMouseInside();
    virtual void clear();
    virtual void setDisplayGeometry(float seconds, float sampleRate, int32_t bins, int32_t hop);
    virtual void setDisplayGeometry(float seconds, float sampleRate, int32_t bins);
    virtual void setScaleTop(float dB, const CColor* colours, int32_t count);
    virtual void setScaleBottom(float dB, const CColor* colours, int32_t count);
    // count rows of the geometry's bins dB values, oldest first; more than maxFramesPerCall
    // keep the newest.
    virtual void addSpectra(const float* const* rows, int32_t count);
    virtual void setFrequencyRange(float low, float high);
    virtual bool getReadout(float* seconds, float* hz, float* dB);
    virtual void getColumnAtMouse(float** column, int32_t* count);
    virtual void getFrequencies(float* mouseHz, float* nyquistHz) const;
    virtual bool getMouseFrequency(float* hz) const;
    virtual void rescaleRows(int32_t srcTop, int32_t srcBottom, int32_t dstTop, int32_t dstBottom);
    virtual void markDirty();
    virtual CColor levelToColor(float dB) const;
    // Frame coordinates in; nothing written outside the picture or without a Palette.
    virtual void getLevelAt(int32_t x, int32_t y, float* dB) const;

    const CSpectrogramPicture& getPicture() const noexcept { return m_picture; }
    // Null when the surface could not be made.
    const CDIBView* getSurface() const noexcept { return m_pDib.get(); }

private:
    bool hasPalette() const noexcept { return m_bHasPalette; }
    // The picture's surface, or one without pixels when it could not be made.
    CPixelSurface& surface() noexcept;
    bool hasPixels() const noexcept;
    int32_t rowOfFrequency(float hz, float low, float high) const noexcept;
    // The frequency that the pixel row at v (frame coordinates) draws, through the Transform.
    float frequencyAtRow(CCoord v) const noexcept;

    std::unique_ptr<CDIBView> m_pDib;  // null when it could not be made
    CPixelSurface m_noSurface;
    CSpectrogramPicture m_picture;
    std::vector<float> m_vColumn;
    Transform m_transform;
    CPoint m_mousePoint;
    float m_fHzPerBin = 0.0f;
    float m_fColToSeconds = 0.0f;
    float m_fColToSecondsOffset = 0.0f;
    float m_fSampleRate;
    float m_fLowHz = 0.0f;
    float m_fHighHz;
    float m_fMouseHz = 0.0f;
    float m_fNyquistHz;
    bool m_bMouseInside = false;
    bool m_bMouseHzValid = false;
    bool m_bMouseOver = false;
    bool m_bHasPalette = false;
};
