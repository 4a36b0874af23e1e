#pragma once
#include "platform/vst/VstAbi.h"

class AudioEffect;

#if defined(_WIN32)
#define SORVANE_VST_EXPORT __declspec(dllexport)
#else
#define SORVANE_VST_EXPORT __attribute__((visibility("default")))
#endif

// Defined once by each plug-in module: creates and sets up a new effect for the host, or answers
// null. May throw; the entry points catch everything.
AudioEffect* createEffectInstance(audioMasterCallback audioMaster);

// The module's exported entry points, identical: null when the host answers audioMasterVersion
// with 0, when no effect is created, or when creation throws; else the new effect's record.
extern "C" SORVANE_VST_EXPORT AEffect* VSTCALLBACK VSTPluginMain(audioMasterCallback audioMaster);
extern "C" SORVANE_VST_EXPORT AEffect* VSTCALLBACK MAIN(audioMasterCallback audioMaster);
