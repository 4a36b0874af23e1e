#pragma once
// A font by face name, pixel size and style bits, shared by reference. The toolkit's standard
// fonts below live as long as the process. Thread: GUI.

#include "platform/vstgui/CReferenceCounter.h"

#include <cstdint>
#include <string>

enum CTxtFace : int32_t
{
    kNormalFace = 0,
    kBoldFace = 1 << 1,
    kItalicFace = 1 << 2,
    kUnderlineFace = 1 << 3,
};

class CFontDesc : public CReferenceCounter
{
public:
    CFontDesc(const char* name = "Arial", int32_t size = 12, int32_t style = kNormalFace);

    const char* getName() const noexcept { return m_name.c_str(); }
    int32_t getSize() const noexcept { return m_nSize; }
    int32_t getStyle() const noexcept { return m_nStyle; }
    bool operator==(const CFontDesc& other) const
    {
        return m_name == other.m_name && m_nSize == other.m_nSize && m_nStyle == other.m_nStyle;
    }

private:
    std::string m_name;
    int32_t m_nSize;
    int32_t m_nStyle;
};

using CFontRef = CFontDesc*;

// "Arial" from 18 down to 9 pixels.
extern const CFontRef kSystemFont;
extern const CFontRef kNormalFontVeryBig;
extern const CFontRef kNormalFontBig;
extern const CFontRef kNormalFont;
extern const CFontRef kNormalFontSmall;
extern const CFontRef kNormalFontSmaller;
extern const CFontRef kNormalFontVerySmall;
