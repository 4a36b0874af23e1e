#include "platform/vstgui/CBitmap.h"

#include "platform/win32/module_handle.h"
#include "platform/win32/win32_api.h"

#include <cstdint>

CBitmap::CBitmap(const CResourceDescription& description) : m_nResourceId(description.id)
{
    const HMODULE module = platform::moduleInstance();
    const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(ULONG_PTR(m_nResourceId)),
                                      WIDE_TEXT("PNG"));
    if (found == nullptr)
        return;
    const HGLOBAL loaded = LoadResource(module, found);
    if (loaded == nullptr)
        return;
    const DWORD size = SizeofResource(module, found);
    const void* bytes = LockResource(loaded);
    if (bytes != nullptr)
        m_image.decode(static_cast<const uint8_t*>(bytes), size);
    FreeResource(loaded);
}
