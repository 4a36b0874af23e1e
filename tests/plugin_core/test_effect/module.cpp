/*
 * Creates an effect without an editor and initializes it under a unique_ptr, so an exception frees
 * it before ownership passes to the caller.
 */
#include "platform/vst/PluginEntry.h"
#include "tests/plugin_core/test_effect/CTestEffect.h"

#include <memory>

AudioEffect* createEffectInstance(audioMasterCallback audioMaster)
{
    auto effect = std::make_unique<test_effect::CTestEffect>(audioMaster, false);
    effect->initialize();
    return effect.release();
}
