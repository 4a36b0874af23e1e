// vsthost process: runs a file or a demo signal through an effect and writes the result.
#include "tools/vsthost/CAudioBuffers.h"
#include "tools/vsthost/CAudioFile.h"
#include "tools/vsthost/CByteFile.h"
#include "tools/vsthost/CDemoSignal.h"
#include "tools/vsthost/CPluginInstance.h"
#include "tools/vsthost/CSampleStats.h"
#include "tools/vsthost/CToneLevel.h"
#include "tools/vsthost/Commands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
// Turns command-line options into one offline render: the input comes from a file or a generated
// demo signal, passes block by block through a single effect, and ends up in an output file with
// level figures on the console. Helpers report their own errors through fail and return false, so
// the caller just picks the exit code. Settings are applied after the effect is configured and
// before it is resumed, and chunks are saved after it is suspended but before it is destroyed. The
// audio stays in memory from start to end, which lets input and output levels be compared
// afterwards.
constexpr double kDefaultDemoSeconds = 2.0;

bool fail(const std::string& message)
{
    reportError(message);
    return false;
}

// A given input path wins over the demo signal. A file dictates its own rate and channel count: an
// explicit option that disagrees is refused, not converted, while an option left at its default is
// ignored.
bool loadInput(const HostOptions& options, AudioData& input)
{
    std::string error;
    if (!options.inPath.empty())
    {
        if (!CAudioFile::read(options.inPath, input, error))
            return fail(error);
        if (options.bRateGiven && options.nSampleRate != input.nSampleRate)
            return fail(options.inPath + " is at " + std::to_string(input.nSampleRate) +
                        " Hz; --rate must match it or be left out");
        if (options.bChannelsGiven && options.nChannels != input.numChannels())
            return fail(options.inPath + " has " + std::to_string(input.numChannels()) +
                        " channels; --channels must match it or be left out");
        return true;
    }
    CDemoSignal signal;
    if (!CDemoSignal::parse(options.demo, signal, error))
        return fail(error);
    const double dSeconds = options.dSeconds > 0.0 ? options.dSeconds : kDefaultDemoSeconds;
    // The frame count is rounded to the nearest whole frame: 2.0 s at 44100 Hz gives 88200, and
    // 0.25 s at 11025 Hz gives 2756 from 2756.25.
    input = signal.generate(options.nSampleRate, options.nChannels, std::llround(dSeconds * options.nSampleRate));
    return true;
}

// With preset true the chunk goes to the current program, with false to the whole bank, so the
// caller must select the program before it loads a preset.
bool applyChunkFile(CPluginInstance& instance, const std::string& path, bool preset)
{
    std::vector<unsigned char> chunk;
    std::string error;
    if (!CByteFile::read(path, chunk, error))
        return fail(error);
    if (!instance.hasChunks())
        return fail("the effect keeps its state in no chunk; cannot load " + path);
    instance.setChunk(chunk, preset);
    return true;
}

bool saveChunkFile(CPluginInstance& instance, const std::string& path, bool preset)
{
    const std::vector<unsigned char> chunk = instance.getChunk(preset);
    // An empty chunk counts as an error before the file is opened for writing, so a file already
    // at that path is left alone.
    if (chunk.empty())
        return fail(std::string("the effect gave no ") + (preset ? "preset" : "bank") + " chunk for " + path);
    std::string error;
    if (!CByteFile::write(path, chunk, error))
        return fail(error);
    return true;
}

// Chunks, program and parameters, in the order a host restores a session.
bool applySettings(const HostOptions& options, CPluginInstance& instance)
{
    if (!options.loadBank.empty() && !applyChunkFile(instance, options.loadBank, false))
        return false;
    // A negative number means that no program was asked for. The selection follows the bank, which
    // may replace the programs, and precedes the preset, which lands in the program selected here.
    if (options.nProgram >= 0)
    {
        if (options.nProgram >= instance.numPrograms())
            return fail("--program " + std::to_string(options.nProgram) + ": the effect has " +
                        std::to_string(instance.numPrograms()) + " programs");
        instance.dispatch(effSetProgram, 0, options.nProgram);
    }
    if (!options.loadPreset.empty() && !applyChunkFile(instance, options.loadPreset, true))
        return false;
    // Single parameters come last so that they override what the bank, program or preset has set.
    // A bad index stops the loop with the earlier values already applied.
    for (const auto& [nIndex, fValue] : options.parameters)
    {
        if (nIndex >= instance.numParams())
            return fail("--param " + std::to_string(nIndex) + ": the effect has " +
                        std::to_string(instance.numParams()) + " parameters");
        instance.setParameter(nIndex, fValue);
    }
    return true;
}

double decibels(double level)
{
    // Full scale 1.0 gives 0 dB and 0.5 gives about -6.02 dB. Zero is handled apart and gives
    // minus infinity, which printf can print.
    return level > 0.0 ? 20.0 * std::log10(level) : -INFINITY;
}
}  // namespace

int runProcess(const HostOptions& options)
{
    AudioData input;
    if (!loadInput(options, input))
        return kExitError;
    const int nChannels = input.numChannels();
    const int nBlock = options.nBlockSize;

    std::string error;
    // The loader is declared before the instance, so on any return the instance is destructed
    // first, while its loader still exists.
    CPluginLoader loader;
    CPluginInstance instance;
    if (!loader.load(options.plugins[0], error) || !instance.create(loader, error))
        return reportError(error);
    if (!instance.canReplace())
        return reportError("the effect cannot process replacing");

    instance.openAndConfigure(static_cast<float>(input.nSampleRate), nBlock);
    // The arrangement is requested only when the effect has enough inputs and outputs for it. A
    // refusal is just noted and processing goes on.
    if (nChannels <= std::min(instance.numInputs(), instance.numOutputs()) &&
        !instance.setSpeakerArrangement(nChannels, nChannels))
        std::printf("note: the effect refused a %d-channel speaker arrangement\n", nChannels);
    // Channels are counted from 1 in this message: six channels through an effect with two outputs
    // are silent from 3 on.
    if (nChannels > instance.numOutputs())
        std::printf("note: the effect has %d outputs; output channels from %d on are silent\n", instance.numOutputs(),
                    instance.numOutputs() + 1);
    if (!applySettings(options, instance))
        return kExitError;

    // Each side gets the larger of the two counts, so the effect finds a buffer for each declared
    // channel even when the input has fewer: a mono file into a stereo effect still gets two
    // inputs.
    CAudioBuffers buffers(std::max(nChannels, instance.numInputs()), std::max(nChannels, instance.numOutputs()),
                          nBlock);
    AudioData output;
    output.nSampleRate = input.nSampleRate;
    output.channels.assign(static_cast<size_t>(nChannels), {});
    const long long nFrames = input.numFrames();
    instance.resume();
    for (long long start = 0; start < nFrames; start += nBlock)
    {
        // The last pass may be short: 1000 frames in blocks of 512 run as 512 and 488.
        const int nPass = static_cast<int>(std::min<long long>(nBlock, nFrames - start));
        buffers.fillInputs(input, start, nPass);
        // Outputs are cleared before each pass so that channels the effect does not write hold
        // silence, not samples from an earlier block.
        buffers.fillOutputs(0.0f);
        instance.processReplacing(buffers.inputs(), buffers.outputs(), nPass);
        buffers.appendOutputs(output, nPass);
    }
    instance.suspend();

    // Each save is called before bOk is consulted, so a failed bank does not prevent the preset
    // from being tried. The failure is kept for the exit code and the audio is still written.
    bool bOk = true;
    if (!options.saveBank.empty())
        bOk = saveChunkFile(instance, options.saveBank, false) && bOk;
    if (!options.savePreset.empty())
        bOk = saveChunkFile(instance, options.savePreset, true) && bOk;
    instance.destroy();
    if (!CAudioFile::write(options.outPath, output, error))
        return reportError(error);

    CSampleStats stats;
    for (const std::vector<float>& channel : output.channels)
        stats.add(channel.data(), static_cast<long long>(channel.size()));
    std::printf("processed %lld frames of %d channels at %d Hz in blocks of %d into %s\n", nFrames, nChannels,
                input.nSampleRate, nBlock, options.outPath.c_str());
    std::printf("output peak %.2f dBFS, rms %.2f dBFS\n", decibels(stats.peak()), decibels(stats.rms()));
    for (double hz : options.levelsAt)
        std::printf("level at %g Hz: input %.1f dBFS, output %.1f dBFS\n", hz,
                    toneLevelDb(input.channels, input.nSampleRate, hz),
                    toneLevelDb(output.channels, output.nSampleRate, hz));
    // Bad samples outrank a failed chunk save: with both, the result is kExitFailed.
    if (!stats.clean())
    {
        std::printf("output has %s\n", stats.describeFaults().c_str());
        return kExitFailed;
    }
    return bOk ? kExitSuccess : kExitError;
}
