#include "platform/vst/PluginEntry.h"

#include "platform/vst/AudioEffect.h"

namespace
{
AEffect* createEffect(audioMasterCallback audioMaster) noexcept
{
    if (audioMaster == nullptr)
        return nullptr;
    try
    {
        if (audioMaster(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0)
            return nullptr;
        AudioEffect* pEffect = createEffectInstance(audioMaster);
        return pEffect != nullptr ? pEffect->getAeffect() : nullptr;
    }
    catch (...)
    {
        return nullptr;
    }
}
} // namespace

extern "C" SORVANE_VST_EXPORT AEffect* VSTCALLBACK VSTPluginMain(audioMasterCallback audioMaster)
{
    return createEffect(audioMaster);
}

extern "C" SORVANE_VST_EXPORT AEffect* VSTCALLBACK MAIN(audioMasterCallback audioMaster)
{
    return createEffect(audioMaster);
}
