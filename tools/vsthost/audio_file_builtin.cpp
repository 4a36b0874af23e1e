// Audio files without libsndfile: writes 32-bit float WAV only.
#include "tools/vsthost/CAudioFile.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

namespace
{
constexpr uint16_t kWaveFormatIeeeFloat = 3;
constexpr uint16_t kBitsPerSample = 32;

// Closes the file when an exception leaves write early; the normal path takes the pointer back and
// closes it by hand.
struct FileCloser
{
    void operator()(std::FILE* pFile) const noexcept { std::fclose(pFile); }
};

// Appends the low nBytes bytes, lowest first, whatever the byte order of the machine: 0x1234 in
// two bytes gives 34 12.
void putLittleEndian(std::vector<unsigned char>& bytes, uint32_t value, int nBytes)
{
    for (int i = 0; i < nBytes; ++i)
        bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// Takes exactly four characters, without the terminating zero, so shorter names need padding as in
// "fmt ".
void putTag(std::vector<unsigned char>& bytes, const char* tag)
{
    bytes.insert(bytes.end(), tag, tag + 4);
}
}  // namespace

bool CAudioFile::canRead() noexcept
{
    return false;
}

bool CAudioFile::read(const std::string& path, AudioData&, std::string& error)
{
    error = "cannot read " + path + ": this build reads no audio files (use --demo)";
    return false;
}

bool CAudioFile::write(const std::string& path, const AudioData& audio, std::string& error)
{
    const uint32_t nChannels = static_cast<uint32_t>(audio.numChannels());
    if (nChannels < 1 || audio.nSampleRate < 1)
    {
        error = "nothing to write to " + path;
        return false;
    }
    const uint64_t nDataBytes = static_cast<uint64_t>(audio.numFrames()) * nChannels * 4;
    // The sizes in the header are 32-bit. The 64 bytes held back cover the 50 that the RIFF size
    // adds to the data.
    if (nDataBytes > 0xFFFFFFFFull - 64)
    {
        error = "cannot write " + path + ": too long for a WAV file";
        return false;
    }
    const uint32_t nBlockAlign = nChannels * 4;
    std::vector<unsigned char> header;
    putTag(header, "RIFF");
    // Counts everything after this field: the WAVE tag, the three chunk headers with their
    // contents, and the samples. 100 stereo frames are 800 data bytes, so the field holds 850 and
    // the file has 858 bytes.
    putLittleEndian(header, static_cast<uint32_t>(4 + 8 + 18 + 8 + 4 + 8 + nDataBytes), 4);
    putTag(header, "WAVE");
    putTag(header, "fmt ");
    putLittleEndian(header, 18, 4);
    putLittleEndian(header, kWaveFormatIeeeFloat, 2);
    putLittleEndian(header, nChannels, 2);
    putLittleEndian(header, static_cast<uint32_t>(audio.nSampleRate), 4);
    putLittleEndian(header, static_cast<uint32_t>(audio.nSampleRate) * nBlockAlign, 4);
    putLittleEndian(header, nBlockAlign, 2);
    putLittleEndian(header, kBitsPerSample, 2);
    // Length of the format extension, which is empty; these two bytes make the chunk 18 long
    // instead of 16.
    putLittleEndian(header, 0, 2);
    putTag(header, "fact");
    putLittleEndian(header, 4, 4);
    // Counts frames, not samples, so the number of channels does not enter.
    putLittleEndian(header, static_cast<uint32_t>(audio.numFrames()), 4);
    putTag(header, "data");
    putLittleEndian(header, static_cast<uint32_t>(nDataBytes), 4);

    std::unique_ptr<std::FILE, FileCloser> pFile(std::fopen(path.c_str(), "wb"));
    if (!pFile)
    {
        error = "cannot write " + path;
        return false;
    }
    bool bOk = std::fwrite(header.data(), 1, header.size(), pFile.get()) == header.size();
    std::vector<unsigned char> frame(nBlockAlign);
    for (long long i = 0; bOk && i < audio.numFrames(); ++i)
    {
        for (uint32_t c = 0; c < nChannels; ++c)
        {
            uint32_t bits = 0;
            // Copies the bit pattern of the float, as a cast would convert the value. The shifts
            // below then write it in little-endian order on any machine.
            std::memcpy(&bits, &audio.channels[c][static_cast<size_t>(i)], 4);
            for (int b = 0; b < 4; ++b)
                frame[c * 4 + static_cast<uint32_t>(b)] = static_cast<unsigned char>(bits >> (8 * b));
        }
        bOk = std::fwrite(frame.data(), 1, frame.size(), pFile.get()) == frame.size();
    }
    // Closing writes out what is still buffered, so a full disk may show only here. release keeps
    // the deleter from closing the file a second time.
    if (std::fclose(pFile.release()) != 0)
        bOk = false;
    if (!bOk)
        error = "error writing " + path;
    return bOk;
}
