/*
 * Stores a font's name, size and style, and creates the shared standard fonts during static
 * initialization.
 */
#include "platform/vstgui/CFontDesc.h"

// A null name becomes an empty one, because a string cannot be built from a null pointer.
CFontDesc::CFontDesc(const char* name, int32_t size, int32_t style)
    : m_name(name != nullptr ? name : ""), m_nSize(size), m_nStyle(style)
{
}

namespace
{
// Never forgotten down to zero: one reference stays with the process.
CFontRef standardFont(int32_t size)
{
    return new CFontDesc("Arial", size, kNormalFace);
}
}  // namespace

const CFontRef kSystemFont = standardFont(12);
const CFontRef kNormalFontVeryBig = standardFont(18);
const CFontRef kNormalFontBig = standardFont(14);
const CFontRef kNormalFont = standardFont(12);
const CFontRef kNormalFontSmall = standardFont(11);
const CFontRef kNormalFontSmaller = standardFont(10);
const CFontRef kNormalFontVerySmall = standardFont(9);
