// Stand-in of the Win32 resource calls over the tables registered by this image.
#include <atomic>

#include "platform/win32/module_handle.h"
#include "platform/win32/resource_table.h"
#include "platform/win32/win32_api.h"

namespace platform
{
namespace
{

// Head of the linked tables. Constant initialisation makes it ready for registrations that run in
// static constructors, whatever their order.
constinit std::atomic<ResourceTable*> g_pTables{nullptr};

char16_t upperAscii(char16_t c) noexcept
{
    return (c >= u'a' && c <= u'z') ? c - 32 : c;
}

bool sameName(LPCWSTR a, const char16_t* b) noexcept
{
    for (; *a != 0 && *b != 0; ++a, ++b)
    {
        if (upperAscii(*a) != upperAscii(*b))
            return false;
    }
    // Equal only if both names ended together, so ICON does not match ICONS.
    return *a == *b;
}

bool isThisImage(HMODULE module) noexcept
{
    return module == nullptr || module == moduleInstance();
}

// A resource handle is simply the address of its table entry.
const ResourceEntry* entryOf(HRSRC resource) noexcept
{
    return reinterpret_cast<const ResourceEntry*>(resource);
}

}  // namespace

// Pushes the table onto the front of the list without a lock. The table is linked, not copied, so
// it must outlive every lookup.
CResourceRegistration::CResourceRegistration(ResourceTable& table) noexcept
{
    table.next = g_pTables.load(std::memory_order_relaxed);
    // A failed exchange writes the current head into table.next, so the loop needs no body to
    // retry.
    while (!g_pTables.compare_exchange_weak(table.next, &table, std::memory_order_acq_rel))
    {
    }
}

}  // namespace platform

HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type)
{
    // Tables hold named types and integer ids only.
    if (!platform::isThisImage(module) || name == nullptr || type == nullptr || !IS_INTRESOURCE(name) ||
        IS_INTRESOURCE(type))
    {
        return nullptr;
    }
    // The pointer's value is the id itself: a name made from 101 gives 101.
    const int id = static_cast<int>(reinterpret_cast<ULONG_PTR>(name));
    for (const platform::ResourceTable* table = platform::g_pTables.load(std::memory_order_acquire); table != nullptr;
         table = table->next)
    {
        for (std::size_t i = 0; i < table->count; ++i)
        {
            const platform::ResourceEntry& entry = table->entries[i];
            // Tables are searched from the newest registration back, so the first match wins when
            // a type and id occur twice.
            if (entry.id == id && platform::sameName(type, entry.type))
            {
                return reinterpret_cast<HRSRC>(const_cast<platform::ResourceEntry*>(&entry));
            }
        }
    }
    return nullptr;
}

HGLOBAL LoadResource(HMODULE module, HRSRC resource)
{
    if (!platform::isThisImage(module) || resource == nullptr)
        return nullptr;
    // The memory handle is the data's own address, with no copy made, which is why LockResource
    // can return it unchanged. Callers must treat the bytes as read-only.
    return const_cast<unsigned char*>(platform::entryOf(resource)->data);
}

DWORD SizeofResource(HMODULE module, HRSRC resource)
{
    if (!platform::isThisImage(module) || resource == nullptr)
        return 0;
    return static_cast<DWORD>(platform::entryOf(resource)->size);
}

LPVOID LockResource(HGLOBAL data)
{
    return data;
}

// Loaded resources are part of the image; like Win32 this releases nothing and answers FALSE.
BOOL FreeResource(HGLOBAL /*data*/)
{
    return FALSE;
}
