#pragma once
// Planar audio in memory and its WAV files.

#include <string>
#include <vector>

// Audio as one float vector per channel, all of the same length. Plain data; any thread.
struct AudioData
{
    int nSampleRate = 0;
    std::vector<std::vector<float>> channels;

    int numChannels() const noexcept { return static_cast<int>(channels.size()); }
    long long numFrames() const noexcept { return channels.empty() ? 0 : static_cast<long long>(channels[0].size()); }
};

// Reads and writes audio files. Writing always produces a 32-bit float WAV. Reading any
// format needs libsndfile; the build without it only writes. Failures are returned as
// false with a readable message in error; nothing throws.
class CAudioFile
{
public:
    static bool canRead() noexcept;
    static bool read(const std::string& path, AudioData& audio, std::string& error);
    static bool write(const std::string& path, const AudioData& audio, std::string& error);
};
