/*
 * Builds and initialises the effect, then releases it to the caller; an exception before that
 * frees it.
 */
#include "effect/QDKorrinPlugIn.h"
#include "platform/vst/PluginEntry.h"

#include <memory>

AudioEffect* createEffectInstance(audioMasterCallback audioMaster)
{
    auto effect = std::make_unique<QDKorrinPlugIn>(audioMaster);
    effect->initialize();
    return effect.release();
}
