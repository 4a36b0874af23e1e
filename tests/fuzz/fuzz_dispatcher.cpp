// Sequences of host requests with valid pointers, in any order and with any numbers, between
// audio blocks (arrangements changed while resumed, blocks longer than announced, rates hosts
// never run at): nothing crashes, every output is written, finite and bounded, and every host
// parameter reads in 0..1.
// Input: steps of 9 bytes: the request, a 32-bit index or value, a 32-bit float.

#include "FuzzedPlugIn.h"
#include "platform/vst/AudioEffect.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace
{
constexpr VstInt32 kRequests[] = {
    effSetProgram,
    effGetProgram,
    effSetProgramName,
    effGetProgramName,
    effGetParamLabel,
    effGetParamDisplay,
    effGetParamName,
    effSetSampleRate,
    effSetBlockSize,
    effMainsChanged,
    effEditGetRect,
    effEditIdle,
    effEditClose,
    effGetChunk,
    effSetChunk,
    effCanBeAutomated,
    effString2Parameter,
    effGetProgramNameIndexed,
    effGetInputProperties,
    effGetOutputProperties,
    effGetPlugCategory,
    effSetSpeakerArrangement,
    effSetBypass,
    effGetEffectName,
    effGetVendorString,
    effGetProductString,
    effGetVendorVersion,
    effVendorSpecific,
    effCanDo,
    effGetTailSize,
    effGetParameterProperties,
    effGetVstVersion,
    effBeginSetProgram,
    effEndSetProgram,
    effStartProcess,
    effStopProcess,
    effSetEditorClipRect,
    effGetSpeakerArrangement,
};
constexpr int kRequestCount = int(sizeof kRequests / sizeof kRequests[0]);
// Block sizes are kept to what hosts announce.
constexpr int kMaxBlockSize = 8192;

struct Step
{
    std::uint8_t what;
    std::int32_t number;
    float real;
};

bool nextStep(const std::uint8_t*& data, std::size_t& size, Step& step)
{
    if (size < 9)
        return false;
    step.what = data[0];
    std::memcpy(&step.number, data + 1, 4);
    std::memcpy(&step.real, data + 5, 4);
    data += 9;
    size -= 9;
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzing::CFuzzedPlugIn plugin;
    AEffect& effect = plugin.effect();
    char text[512];
    std::vector<std::uint8_t> chunk;
    VstSpeakerArrangement input{}, output{};
    Step step{};
    while (nextStep(data, size, step))
    {
        std::memset(text, 0, sizeof text);
        const int selector = step.what % (kRequestCount + 3);
        if (selector == kRequestCount)
        {
            plugin.process(int(unsigned(step.number) % (fuzzing::kMaxFrames + 1)));
            continue;
        }
        if (selector == kRequestCount + 1)
        {
            effect.setParameter(&effect, step.number % (effect.numParams + 2), step.real);
            continue;
        }
        if (selector == kRequestCount + 2)
        {
            effect.getParameter(&effect, step.number % (effect.numParams + 2));
            continue;
        }
        const VstInt32 request = kRequests[selector];
        VstInt32 index = step.number;
        VstIntPtr value = step.number;
        void* ptr = text;
        float opt = step.real;
        // Texts the host hands in: a few bytes of the step, always ended.
        std::memcpy(text, &step.number, 4);
        void* chunkOut = nullptr;
        ERect* rectOut = nullptr;
        VstSpeakerArrangement* arrangementIn = nullptr;
        VstSpeakerArrangement* arrangementOut = nullptr;
        ERect clip{};
        switch (request)
        {
        case effSetBlockSize:
            value = std::int32_t(unsigned(step.number) % (kMaxBlockSize + 1));
            break;
        case effEditGetRect:
            ptr = &rectOut;
            break;
        case effGetChunk:
            ptr = &chunkOut;
            index = step.number & 1;
            break;
        case effSetChunk:
            // The chunk of the last getChunk with one byte changed, or a filled one of any size.
            index = step.number & 1;
            if ((step.number & 2) != 0 && !chunk.empty())
                chunk[std::size_t(unsigned(step.number >> 2) % chunk.size())] =
                    std::bit_cast<std::uint32_t>(step.real) & 0xFF;
            else
                chunk.assign(std::size_t(unsigned(step.number >> 2) % 1200),
                             std::uint8_t(std::bit_cast<std::uint32_t>(step.real)));
            value = VstIntPtr(chunk.size());
            ptr = chunk.data();
            break;
        case effSetSpeakerArrangement:
            input.numChannels = std::int32_t(unsigned(step.number) % 9);
            output.numChannels = std::int32_t(unsigned(step.number >> 8) % 9);
            input.type = output.type = step.number >> 16;
            value = VstIntPtr(&input);
            ptr = &output;
            break;
        case effGetSpeakerArrangement:
            ptr = &arrangementOut;
            value = VstIntPtr(&arrangementIn);
            break;
        case effSetEditorClipRect:
            std::memcpy(&clip, &step.number, 4);
            std::memcpy(reinterpret_cast<char*>(&clip) + 4, &step.real, 4);
            ptr = &clip;
            break;
        default:
            break;
        }
        plugin.dispatch(request, index, value, ptr, opt);
        if (request == effGetChunk && chunkOut != nullptr)
        {
            void* again = nullptr;
            const auto bytes = std::size_t(plugin.dispatch(effGetChunk, index, 0, &again));
            chunk.assign(static_cast<std::uint8_t*>(again), static_cast<std::uint8_t*>(again) + bytes);
        }
        plugin.checkParameters();
    }
    plugin.process(512);
    return 0;
}
