// Typed parameter text: any text for any entry leaves every host parameter in 0..1, its display
// text within the host's 8 bytes, and the audio finite and bounded.
// Input: one byte choosing the entry (modulo the table plus one), then the text.

#include "FuzzedPlugIn.h"

#include <cstdint>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    static fuzzing::CFuzzedPlugIn plugin;
    static bool started = false;
    if (!started)
    {
        plugin.start();
        started = true;
    }
    const int index = int(data[0]) % (plugin.effect().numParams + 4) - 1;  // -1 .. past the table
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    text.resize(std::strlen(text.c_str()));
    plugin.dispatch(effString2Parameter, index, 0, text.data());
    plugin.checkParameters();
    for (int entry = 0; entry < plugin.effect().numParams; ++entry)
    {
        char display[256];
        std::memset(display, 'x', sizeof display);
        plugin.dispatch(effGetParamDisplay, entry, 0, display);
        if (std::strlen(display) >= std::size_t(kVstMaxParamStrLen))
            fuzzing::fail("display text too long", double(std::strlen(display)));
    }
    plugin.process(256);
    return 0;
}
