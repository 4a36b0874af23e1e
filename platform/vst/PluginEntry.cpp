/*
 * Both exports share one creation path: ask the host for its version, let the module build its
 * effect, then return the effect's record. Exceptions become a message box and a null result,
 * because they must not cross the C interface into the host.
 */
#include "platform/vst/PluginEntry.h"

#include "platform/vst/AudioEffect.h"
#include "platform/win32/message_box.h"
#include "platform/win32/win32_api.h"

#include <exception>

namespace
{
// Tells the user why the host gets no effect; never throws itself.
void reportCreationFailure(const char* reason) noexcept
{
    // An exception leaving this noexcept function would call std::terminate and take the host
    // process down.
    try
    {
        platform::messageBox(reason, "Plug-in not created", MB_ICONERROR | MB_TOPMOST);
    }
    catch (...)
    {
    }
}

AEffect* createEffect(audioMasterCallback audioMaster) noexcept
{
    if (audioMaster == nullptr)
        return nullptr;
    try
    {
        // The effect does not exist yet, so the host is called with a null effect pointer.
        if (audioMaster(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0)
            return nullptr;
        AudioEffect* pEffect = createEffectInstance(audioMaster);
        return pEffect != nullptr ? pEffect->getAeffect() : nullptr;
    }
    catch (const char* text)
    {
        reportCreationFailure(text != nullptr ? text : "Unknown error");
    }
    catch (const std::exception& error)
    {
        reportCreationFailure(error.what());
    }
    catch (...)
    {
        reportCreationFailure("Unknown error");
    }
    return nullptr;
}
}  // namespace

extern "C" SORVANE_VST_EXPORT AEffect* VSTCALLBACK VSTPluginMain(audioMasterCallback audioMaster)
{
    return createEffect(audioMaster);
}

extern "C" SORVANE_VST_EXPORT AEffect* VSTCALLBACK MAIN(audioMasterCallback audioMaster)
{
    return createEffect(audioMaster);
}
