// A chunk of any content through setChunk, then blocks and getChunk: the output stays finite
// and bounded, every host parameter reads in 0..1, and the chunk given back loads again.
// Input: one byte choosing a preset (even) or a bank (odd), then the chunk's bytes, cut or
// padded with zeros to the chunk's size.

#include "FuzzedPlugIn.h"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    // A new instance for every input, so that a failing input fails on its own.
    fuzzing::CFuzzedPlugIn plugin;
    plugin.start();
    const bool preset = (data[0] & 1) == 0;
    void* current = nullptr;
    const auto chunkSize = std::size_t(plugin.dispatch(effGetChunk, preset ? 1 : 0, 0, &current));
    std::vector<std::uint8_t> chunk(chunkSize, 0);
    std::memcpy(chunk.data(), data + 1, std::min(size - 1, chunkSize));
    plugin.dispatch(effSetChunk, preset ? 1 : 0, VstIntPtr(chunk.size()), chunk.data());
    plugin.checkParameters();
    for (int block = 0; block < 4; ++block)
        plugin.process(512);

    void* saved = nullptr;
    const auto savedSize = std::size_t(plugin.dispatch(effGetChunk, preset ? 1 : 0, 0, &saved));
    if (savedSize != chunkSize || saved == nullptr)
        fuzzing::fail("getChunk size changed", double(savedSize));
    std::vector<std::uint8_t> again(static_cast<std::uint8_t*>(saved), static_cast<std::uint8_t*>(saved) + savedSize);
    plugin.dispatch(effSetChunk, preset ? 1 : 0, VstIntPtr(again.size()), again.data());
    plugin.checkParameters();
    plugin.process(512);
    return 0;
}
