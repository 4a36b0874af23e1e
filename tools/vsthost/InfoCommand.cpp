// vsthost info: the identity, channels, flags, parameters and programs of an effect.
#include "tools/vsthost/CPluginInstance.h"
#include "tools/vsthost/Commands.h"

#include <cctype>
#include <cstdio>

namespace
{
// Indexed by the category number the effect answers, so the order must follow the VST categories
// and the table must hold kPlugCategMaxCount entries.
constexpr const char* kCategoryNames[] = {
    "unknown",     "effect",          "synth",       "analysis",        "mastering", "spatializer",
    "room effect", "surround effect", "restoration", "offline process", "shell",     "generator",
};

struct FlagName
{
    VstInt32 nFlag;
    const char* pName;
};

// Names are printed in this order; a flag not listed here shows only in the hex value.
constexpr FlagName kFlagNames[] = {
    {effFlagsHasEditor, "editor"},
    {effFlagsCanReplacing, "replacing"},
    {effFlagsProgramChunks, "chunks"},
    {effFlagsIsSynth, "synth"},
    {effFlagsNoSoundInStop, "no-sound-in-stop"},
    {effFlagsCanDoubleReplacing, "double-replacing"},
};

// Shows the code as text from the highest byte down, then in hex: 0x41620043 gives 'Ab.C'
// (0x41620043).
std::string fourCharCode(VstInt32 code)
{
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8)
    {
        // The unsigned char matters for isprint, which is undefined for negative values other than
        // EOF.
        const unsigned char c = static_cast<unsigned char>(static_cast<uint32_t>(code) >> shift);
        text += std::isprint(c) ? static_cast<char>(c) : '.';
    }
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08x", static_cast<uint32_t>(code));
    return "'" + text + "' (" + hex + ")";
}

// Gives the hex value with the known names in brackets, such as "0x11 (editor, replacing)";
// without a known flag the brackets are left out.
std::string flagText(VstInt32 flags)
{
    std::string names;
    for (const FlagName& flag : kFlagNames)
        if (flags & flag.nFlag)
            names += (names.empty() ? "" : ", ") + std::string(flag.pName);
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%x", static_cast<uint32_t>(flags));
    return std::string(hex) + (names.empty() ? "" : " (" + names + ")");
}

void printPrograms(CPluginInstance& instance)
{
    const int nPrograms = instance.numPrograms();
    std::printf("programs: %d\n", nPrograms);
    if (nPrograms <= 0)
        return;
    // Program 0 serves as a probe: a nonzero answer means names can be read by index, without
    // changing the selected program.
    if (instance.programNameIndexed(0).nAnswer != 0)
    {
        for (int p = 0; p < nPrograms; ++p)
            std::printf("  %3d  %s\n", p, instance.programNameIndexed(p).text.c_str());
        return;
    }
    // The effect names only its current program: select each in turn, then the first again.
    const VstIntPtr current = instance.dispatch(effGetProgram);
    for (int p = 0; p < nPrograms; ++p)
    {
        instance.dispatch(effSetProgram, 0, p);
        // This request has no program index and names whatever is selected, so effSetProgram must
        // come first.
        std::printf("  %3d  %s\n", p, instance.text(effGetProgramName, 0, kVstMaxProgNameLen).text.c_str());
    }
    // Goes back to the program that was selected before the loop, which need not be the first.
    instance.dispatch(effSetProgram, 0, current);
}
}  // namespace

// The widths are minimums, so a longer text is printed whole and shifts the columns after it. The
// instance must hold a created effect.
void printParameters(CPluginInstance& instance)
{
    std::printf("parameters: %d\n", instance.numParams());
    for (int i = 0; i < instance.numParams(); ++i)
    {
        const std::string name = instance.parameterName(i).text;
        const std::string label = instance.parameterLabel(i).text;
        const std::string display = instance.parameterDisplay(i).text;
        std::printf("  %3d  %-24s %-10s %-12s %.6g\n", i, name.c_str(), label.c_str(), display.c_str(),
                    static_cast<double>(instance.getParameter(i)));
    }
}

int runInfo(const HostOptions& options)
{
    std::string error;
    // Declared before the instance so that it is destroyed after it: effClose then runs while the
    // module's code is still loaded. The early return relies on this too.
    CPluginLoader loader;
    CPluginInstance instance;
    if (!loader.load(options.plugins[0], error) || !instance.create(loader, error))
        return reportError(error);
    // Only effOpen is sent; the effect is described without a sample rate, a block size or being
    // resumed.
    instance.open();
    AEffect* pEffect = instance.effect();
    const VstIntPtr category = instance.dispatch(effGetPlugCategory);
    // The range check guards the table index. An unknown category prints "?" beside its number.
    const char* pCategory = category >= 0 && category < kPlugCategMaxCount ? kCategoryNames[category] : "?";

    std::printf("file: %s\n", options.plugins[0].c_str());
    // The limit passed to text only sets bWithinLimit, which is not read here, so an overlong name
    // is printed in full.
    std::printf("effect name: %s\n", instance.text(effGetEffectName, 0, kVstMaxEffectNameLen).text.c_str());
    std::printf("vendor: %s\n", instance.text(effGetVendorString, 0, kVstMaxVendorStrLen).text.c_str());
    std::printf("product: %s\n", instance.text(effGetProductString, 0, kVstMaxProductStrLen).text.c_str());
    std::printf("unique id: %s\n", fourCharCode(pEffect->uniqueID).c_str());
    std::printf("version: %d (vendor version %lld)\n", pEffect->version,
                static_cast<long long>(instance.dispatch(effGetVendorVersion)));
    std::printf("VST version: %lld\n", static_cast<long long>(instance.dispatch(effGetVstVersion)));
    std::printf("category: %s (%lld)\n", pCategory, static_cast<long long>(category));
    std::printf("inputs: %d\noutputs: %d\n", pEffect->numInputs, pEffect->numOutputs);
    std::printf("flags: %s\n", flagText(pEffect->flags).c_str());
    std::printf("latency: %d samples\n", pEffect->initialDelay);

    // Parameters come before programs because printPrograms may select each program in turn, which
    // can change the parameter values.
    printParameters(instance);
    printPrograms(instance);
    return kExitSuccess;
}
