#pragma once
// A toolkit bitmap loaded from the module's "PNG" resource of the given id. A missing or
// unreadable resource gives an empty bitmap (0 by 0, isLoaded false) that draws nothing.
// Thread: GUI. Reference counted: the creator holds the first reference. Drawing needs GDI+
// running (an editor open); the bitmap keeps no GDI+ object between draws, so it may outlive
// every editor.

#include "platform/vstgui/CGeometry.h"
#include "platform/vstgui/CPngImage.h"
#include "platform/vstgui/CReferenceCounter.h"
#include "platform/vstgui/CResourceDescription.h"

#include <cstdint>
#include <vector>

class CDrawContext;

class CBitmap : public CReferenceCounter
{
public:
    explicit CBitmap(const CResourceDescription& description);

    int getResourceId() const noexcept { return m_nResourceId; }
    int getWidth() const noexcept { return m_image.getWidth(); }
    int getHeight() const noexcept { return m_image.getHeight(); }
    bool isLoaded() const noexcept { return !m_image.isEmpty(); }
    const CPngImage& image() const noexcept { return m_image; }

    // Drawn without its alpha channel (every pixel opaque) when set.
    void setNoAlpha(bool noAlpha) noexcept { m_bNoAlpha = noAlpha; }
    bool getNoAlpha() const noexcept { return m_bNoAlpha; }

    // Copies the part of the bitmap from offset into rect of the context (its offset and clip
    // applied), blending by the bitmap's alpha unless it is drawn without.
    virtual void draw(CDrawContext* context, const CRect& rect, const CPoint& offset = CPoint(0, 0));
    // The same, always blending by the alpha channel.
    virtual void drawTransparent(CDrawContext* context, const CRect& rect, const CPoint& offset = CPoint(0, 0));

private:
    void blit(CDrawContext* context, const CRect& rect, const CPoint& offset, bool blend);
    // Premultiplied BGRA rows, made on the first draw.
    const uint32_t* premultiplied();
    const uint32_t* opaque();

    int m_nResourceId;
    bool m_bNoAlpha = false;
    CPngImage m_image;
    std::vector<uint32_t> m_vPremultiplied;
    std::vector<uint32_t> m_vOpaque;
};
