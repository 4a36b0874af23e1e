#pragma once
// Records of the description reader that stay inside it: declared resources and templates.

#include <cstdint>
#include <string>

struct ResourceDesc
{
    std::string name;  // key of the resource list
    std::string path;  // as written
    std::string type;  // "BITMAP", "PNG", "CURSOR" or "ICON"
    int32_t id = -1;
};

struct TemplateDesc
{
    std::string name;  // key of the template list
    std::string background;
    int32_t id = 0;
};
