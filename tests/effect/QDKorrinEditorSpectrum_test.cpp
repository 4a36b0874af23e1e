/*
 * Plays a 1 kHz tone through a hosted editor and checks where the spectrum view draws its peak.
 * The view's offscreen picture is copied into a pixel array, which is then searched for the red
 * pixel furthest right. Frequency runs up the picture and level to the right, so that pixel's row
 * gives the tone.
 */
#include "EditorHost.h"

#include "effect/CSpectrumView.h"
#include "platform/vstgui/COffscreenContext.h"
#include "platform/win32/gdiplus_api.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
// Pixels of the spectrum view's offscreen picture, 0xAARRGGBB rows top-down.
std::vector<uint32_t> spectrumPixels(CSpectrumView& view, int& width, int& height)
{
    COffscreenContext* offscreen = view.getOffscreen();
    width = offscreen ? int(offscreen->getWidth()) : 0;
    height = offscreen ? int(offscreen->getHeight()) : 0;
    std::vector<uint32_t> pixels(std::size_t(width * height));
    // Zero-filled, so a failed lock yields pixels that isRed rejects and the test stops at its
    // peakX check.
    if (!offscreen)
        return pixels;
    GpRect rect(0, 0, width, height);
    BitmapData data{};
    if (GdipBitmapLockBits(offscreen->getImage(), &rect, ImageLockModeRead, PixelFormat32bppARGB, &data) != Ok)
        return pixels;
    // Copied row by row because Stride, the byte distance between rows, need not equal width * 4.
    for (int y = 0; y < height; ++y)
        std::memcpy(pixels.data() + std::size_t(y * width), static_cast<const uint8_t*>(data.Scan0) + y * data.Stride,
                    std::size_t(width) * 4);
    GdipBitmapUnlockBits(offscreen->getImage(), &data);
    return pixels;
}

bool isRed(uint32_t argb)
{
    return ((argb >> 16) & 0xFF) > 128 && ((argb >> 8) & 0xFF) < 64 && (argb & 0xFF) < 64;
}

}  // namespace

TEST(QDKorrinEditorSpectrum, TheCurveReachesFurthestRightOnTheTonesRow)
{
    editor_host::CEditorHost host;
    QDKorrinEditor& editor = host.editor();
    ASSERT_TRUE(host.open());
    ASSERT_TRUE(editor.getSpectrumView()->isReady());
    constexpr float kTone = 1000.0f;
    host.play(40, [](long) { return double(kTone); });
    int w = 0, h = 0;
    const std::vector<uint32_t> pixels = spectrumPixels(*editor.getSpectrumView(), w, h);
    int peakX = -1, peakY = -1;
    // Only columns beyond the best so far are searched, so on a tie the topmost row wins.
    for (int y = 0; y < h; ++y)
        for (int x = w - 1; x > peakX; --x)
            if (isRed(pixels[std::size_t(y * w + x)]))
            {
                peakX = x;
                peakY = y;
                break;
            }
    ASSERT_GE(peakX, 0);
    // Bin k lies on row (h - 1) - k (h - 1) / 1024; the tone is bin 1000 / 20000 x 1024.
    const int toneRow = h - 1 - int(std::lround(kTone / 20000.0f * float(h - 1)));
    EXPECT_NEAR(peakY, toneRow, 2);
    EXPECT_GT(peakX, w / 2);
}
