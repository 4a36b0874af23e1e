/*
 * Joins the colour scale to its pixel surface: the setters only change the scale and mark the view
 * dirty, and draw repaints all pixels from the scale before copying them.
 */
#include "effect/CLegendeView.h"

#include "effect/CDIBView.h"

#include <cstring>

CLegendeView::CLegendeView(CFrame* frame, const CRect& size, float topLevel, float bottomLevel)
    : CView(size), m_pDib(std::make_unique<CDIBView>(frame, size.getWidth(), size.getHeight(), kDisplayBackColor)),
      m_scale(size.top, size.getHeight(), topLevel, bottomLevel)
{
}

// Defined here because the unique_ptr needs the complete CDIBView to delete it.
CLegendeView::~CLegendeView() = default;

void CLegendeView::draw(CDrawContext* context)
{
    if (!context || !m_pDib->hasPixels())
        return;
    m_scale.paint(*m_pDib);
    m_pDib->blitTo(context, getViewSize(), CPoint(0, 0));
    context->resetClipRect();
}

bool CLegendeView::isTypeOf(const char* name) const
{
    return (name && std::strcmp(name, "CLegendeView") == 0) || CView::isTypeOf(name);
}

void CLegendeView::setScaleTop(float dB)
{
    m_scale.setScaleTop(dB);
    setDirty(true);
}

void CLegendeView::setScaleBottom(float dB)
{
    m_scale.setScaleBottom(dB);
    setDirty(true);
}

// Either pointer may be null. After a scale change the address still holds, but colours and count
// may differ, so fetch the count again.
void CLegendeView::getPalette(const CColor** colours, int32_t* count) const
{
    const Palette palette = m_scale.getPalette();
    if (colours)
        *colours = palette.colours;
    if (count)
        *count = palette.count;
}
