#pragma once
// Names a resource of the module by integer id.

struct CResourceDescription
{
    explicit constexpr CResourceDescription(int resourceId) noexcept : id(resourceId) {}

    int id;
};
