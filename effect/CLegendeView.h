#pragma once
// The colour legend beside the spectrogram: a vertical bar of the Palette's colours, which it
// owns (CLegendeScale), painted into its own pixel surface and blitted. Made by the product
// editor when its window opens, deleted with the frame. Thread: GUI only (the editor applies
// colour-top changes in its idle). The Palette's buffer keeps its address for the legend's life.

#include "effect/CLegendeScale.h"
#include "platform/vstgui/CView.h"

#include <memory>

class CDIBView;

class CLegendeView : public CView
{
public:
    CLegendeView(CFrame* frame, const CRect& size, float topLevel, float bottomLevel);
    ~CLegendeView() override;

    void draw(CDrawContext* context) override;
    bool isTypeOf(const char* name) const override;

    virtual void setScaleTop(float dB);
    virtual void setScaleBottom(float dB);
    virtual void getPalette(const CColor** colours, int32_t* count) const;

    Palette getPalette() const noexcept { return m_scale.getPalette(); }

private:
    std::unique_ptr<CDIBView> m_pDib;
    CLegendeScale m_scale;
};
