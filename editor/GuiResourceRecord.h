#pragma once
// Which description resources a plug-in's editor loads: those from firstId to lastId are parsed
// first, then mainId is taken over. The file name is kept with the record; nothing opens it.

#include <cstdint>
#include <string>

struct GuiResourceRecord
{
    int32_t firstId = -1;
    int32_t mainId = -1;
    int32_t lastId = -1;
    std::string fileName;
};
