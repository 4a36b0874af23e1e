#pragma once
// A toolkit bitmap loaded from the module's "PNG" resource of the given id. A missing or
// unreadable resource gives an empty bitmap (0 by 0, isLoaded false) that draws nothing.
// Thread: GUI. Reference counted: the creator holds the first reference.

#include "platform/vstgui/CPngImage.h"
#include "platform/vstgui/CReferenceCounter.h"
#include "platform/vstgui/CResourceDescription.h"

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

private:
    int m_nResourceId;
    bool m_bNoAlpha = false;
    CPngImage m_image;
};
