/*
 * Writes generated audio to a WAV file, reads it back and expects the same rate, shape and exact
 * sample values. The failure cases then check that a refused read or write leaves a message, which
 * names the path when the path is at fault.
 */
#include "tests/tools/TestFiles.h"
#include "tools/vsthost/CAudioFile.h"
#include "tools/vsthost/CDemoSignal.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace
{
std::string tempPath(const std::string& name)
{
    return testDirectory().file(name);
}

AudioData rampAudio(int rate, int channels, int frames)
{
    AudioData audio;
    audio.nSampleRate = rate;
    for (int c = 0; c < channels; ++c)
    {
        std::vector<float> channel;
        // Channel c rises from -0.5 * (c + 1) to just under the opposite value, so channels differ
        // and the sixth starts at -3. With 0 frames the loop body, and so the division by frames,
        // is not reached and the channel stays empty.
        for (int i = 0; i < frames; ++i)
            channel.push_back(static_cast<float>(c + 1) * (static_cast<float>(i) / frames - 0.5f));
        audio.channels.push_back(channel);
    }
    return audio;
}

struct RoundTripCase
{
    int nRate;
    int nChannels;
    int nFrames;
};

class AudioFileRoundTrip : public ::testing::TestWithParam<RoundTripCase>
{
};

TEST_P(AudioFileRoundTrip, WritesFloatWavAndReadsItBackExactly)
{
    const RoundTripCase& c = GetParam();
    const AudioData written = rampAudio(c.nRate, c.nChannels, c.nFrames);
    const std::string path = tempPath("roundtrip.wav");
    std::string error;
    ASSERT_TRUE(CAudioFile::write(path, written, error)) << error;
    AudioData read;
    ASSERT_TRUE(CAudioFile::read(path, read, error)) << error;
    // The samples are in memory by now; removing the file before the checks leaves none behind
    // when one of them fails.
    std::remove(path.c_str());
    EXPECT_EQ(read.nSampleRate, c.nRate);
    // Fatal on mismatch, since the loop below indexes the channels.
    ASSERT_EQ(read.numChannels(), c.nChannels);
    EXPECT_EQ(read.numFrames(), c.nFrames);
    for (int ch = 0; ch < c.nChannels; ++ch)
        EXPECT_EQ(read.channels[ch], written.channels[ch]) << "channel " << ch;
}

// Odd lengths cross the writer's 4096-frame passes; values beyond 1 must survive (float WAV).
INSTANTIATE_TEST_SUITE_P(Shapes, AudioFileRoundTrip,
                         ::testing::Values(RoundTripCase{44100, 1, 1}, RoundTripCase{48000, 2, 4097},
                                           RoundTripCase{96000, 6, 10000}, RoundTripCase{8000, 3, 0}));

TEST(AudioFile, ReportsUnreadableAndUnwritablePaths)
{
    AudioData audio;
    std::string error;
    EXPECT_FALSE(CAudioFile::read("/nonexistent/dir/in.wav", audio, error));
    EXPECT_NE(error.find("/nonexistent/dir/in.wav"), std::string::npos);
    // Cleared so that the next check cannot pass on the previous message.
    error.clear();
    EXPECT_FALSE(CAudioFile::write("/nonexistent/dir/out.wav", rampAudio(44100, 1, 10), error));
    EXPECT_NE(error.find("/nonexistent/dir/out.wav"), std::string::npos);
    error.clear();
    // The path is writable here; it is the audio without channels that has to be refused.
    EXPECT_FALSE(CAudioFile::write(tempPath("empty.wav"), AudioData{}, error));
    EXPECT_FALSE(error.empty());
}
}  // namespace
