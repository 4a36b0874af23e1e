// Audio files through libsndfile.
#include "tools/vsthost/CAudioFile.h"

#include <sndfile.h>

#include <algorithm>
#include <memory>

namespace
{
struct SndfileCloser
{
    void operator()(SNDFILE* pFile) const noexcept { sf_close(pFile); }
};
using SndfilePtr = std::unique_ptr<SNDFILE, SndfileCloser>;

// Audio passes through an interleaved buffer of this many frames, so its size does not grow with
// the length of the file.
constexpr sf_count_t kFramesPerPass = 4096;
}  // namespace

bool CAudioFile::canRead() noexcept
{
    return true;
}

// Fills the audio block by block, splitting interleaved frames into one vector per channel. The
// audio is left untouched if the file cannot be opened or has no channels; after an error in the
// middle it holds the frames read so far.
bool CAudioFile::read(const std::string& path, AudioData& audio, std::string& error)
{
    // libsndfile wants the format field to be zero when it opens a file for reading, hence the
    // empty braces.
    SF_INFO info{};
    SndfilePtr pFile(sf_open(path.c_str(), SFM_READ, &info));
    if (!pFile)
    {
        // There is no handle after a failed open, so the null argument asks for the error of that
        // last open.
        error = "cannot read " + path + ": " + sf_strerror(nullptr);
        return false;
    }
    if (info.channels < 1 || info.samplerate < 1)
    {
        error = path + ": no audio channels";
        return false;
    }
    audio.nSampleRate = info.samplerate;
    audio.channels.assign(static_cast<size_t>(info.channels), {});
    std::vector<float> interleaved(static_cast<size_t>(kFramesPerPass * info.channels));
    for (;;)
    {
        const sf_count_t nRead = sf_readf_float(pFile.get(), interleaved.data(), kFramesPerPass);
        // Zero frames mean the end of the file or an error; sf_error tells the two apart after the
        // loop.
        if (nRead <= 0)
            break;
        for (int c = 0; c < info.channels; ++c)
        {
            std::vector<float>& channel = audio.channels[static_cast<size_t>(c)];
            // Frame i starts at i times the channel count: in stereo, the right sample of frame 3
            // is at index 7.
            for (sf_count_t i = 0; i < nRead; ++i)
                channel.push_back(interleaved[static_cast<size_t>(i * info.channels + c)]);
        }
    }
    if (sf_error(pFile.get()) != SF_ERR_NO_ERROR)
    {
        error = "error reading " + path + ": " + sf_strerror(pFile.get());
        return false;
    }
    return true;
}

bool CAudioFile::write(const std::string& path, const AudioData& audio, std::string& error)
{
    if (audio.numChannels() < 1 || audio.nSampleRate < 1)
    {
        error = "nothing to write to " + path;
        return false;
    }
    SF_INFO info{};
    info.samplerate = audio.nSampleRate;
    info.channels = audio.numChannels();
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SndfilePtr pFile(sf_open(path.c_str(), SFM_WRITE, &info));
    if (!pFile)
    {
        error = "cannot write " + path + ": " + sf_strerror(nullptr);
        return false;
    }
    const long long nFrames = audio.numFrames();
    std::vector<float> interleaved(static_cast<size_t>(kFramesPerPass * info.channels));
    for (long long start = 0; start < nFrames; start += kFramesPerPass)
    {
        // The last pass takes what is left: 10000 frames go out as 4096, 4096 and 1808.
        const long long nPass = std::min<long long>(kFramesPerPass, nFrames - start);
        for (long long i = 0; i < nPass; ++i)
            for (int c = 0; c < info.channels; ++c)
                interleaved[static_cast<size_t>(i * info.channels + c)] =
                    audio.channels[static_cast<size_t>(c)][static_cast<size_t>(start + i)];
        // A short count is a failure even if some frames were written; the early return still
        // closes the file through the deleter.
        if (sf_writef_float(pFile.get(), interleaved.data(), nPass) != nPass)
        {
            error = "error writing " + path + ": " + sf_strerror(pFile.get());
            return false;
        }
    }
    return true;
}
