// The writer used without libsndfile, checked by reading its files with libsndfile.
#include "tests/tools/TestFiles.h"
#include "tools/vsthost/CAudioFile.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstdio>
#include <filesystem>

namespace
{
TEST(BuiltinWavWriter, WritesFloatWavThatLibsndfileReads)
{
    AudioData audio;
    audio.nSampleRate = 48000;
    // Values beyond 1 would not survive clipping, and the different channel contents reveal
    // swapped or badly interleaved channels.
    audio.channels = {
        {0.0f, 0.5f, -1.0f, 1.5f, 1e-3f}, {1.0f, -0.25f, 0.125f, -2.0f, 0.0f}, {3.0f, 2.0f, 1.0f, 0.0f, -1.0f}};
    const std::string path = testDirectory().file("builtin.wav");
    std::string error;
    ASSERT_TRUE(CAudioFile::write(path, audio, error)) << error;
    // Shows that the writer under test is the one without reading support, so the file is opened
    // through libsndfile directly below.
    EXPECT_FALSE(CAudioFile::canRead());

    // libsndfile expects the format field to be 0 when a file is opened for reading.
    SF_INFO info{};
    SNDFILE* pFile = sf_open(path.c_str(), SFM_READ, &info);
    ASSERT_NE(pFile, nullptr) << sf_strerror(nullptr);
    EXPECT_EQ(info.samplerate, 48000);
    EXPECT_EQ(info.channels, 3);
    EXPECT_EQ(info.frames, 5);
    EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    std::vector<float> interleaved(15);
    // Counts are in frames here, not samples: 5 frames of 3 channels fill the 15 floats.
    EXPECT_EQ(sf_readf_float(pFile, interleaved.data(), 5), 5);
    sf_close(pFile);
    std::remove(path.c_str());
    // Samples are interleaved by frame: frame 2 of channel 1 is at index 2 * 3 + 1 = 7 and holds
    // 0.125.
    for (int i = 0; i < 5; ++i)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(interleaved[i * 3 + c], audio.channels[c][i]) << "frame " << i << " channel " << c;
}

TEST(BuiltinWavWriter, ReadingIsRefusedWithAMessage)
{
    AudioData audio;
    std::string error;
    // The file need not exist. Reading is refused, and the message has to point to the demo
    // signals instead.
    EXPECT_FALSE(CAudioFile::read("any.wav", audio, error));
    EXPECT_NE(error.find("--demo"), std::string::npos);
}
}  // namespace
