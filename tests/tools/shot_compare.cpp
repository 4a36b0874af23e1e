// Compares two pictures of the same editor (PNG, the same size): outside the text regions every
// pixel within the per-channel tolerance; inside each text region the ink (pixels far from the
// region's background, its top-left pixel) in the same place: its bounding box edges within
// kTextShiftPixels and its pixel counts within kTextInkRatio of each other, since two font
// rasterisers never agree pixel for pixel. Masked regions (native controls) are skipped.
// Usage: vsthost_shot_compare A.png B.png [--tolerance N] [--text x0,y0,x1,y1 ...]
//        [--mask x0,y0,x1,y1 ...]; exit 0 when they match, 1 when not, 2 on bad input.
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

// A pixel at exactly this distance already counts as ink; fainter antialiased edges do not.
constexpr int kInkDistance = 64;
constexpr int kTextShiftPixels = 2;
constexpr double kTextInkRatio = 0.35;

struct CPicture
{
    int nWidth = 0;
    int nHeight = 0;
    // Three bytes per pixel, rows from the top without padding, which is the layout that at()
    // computes with.
    std::vector<unsigned char> rgb;

    const unsigned char* at(int x, int y) const { return &rgb[(std::size_t(y) * nWidth + x) * 3]; }
};

struct CBox
{
    int x0, y0, x1, y1;  // x1, y1 exclusive

    bool holds(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

// Reads in two steps: the header gives the dimensions, then the pixels are decoded into a buffer
// of matching size. Either step failing gives false.
bool readPng(const char* path, CPicture& picture)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path))
        return false;
    // Set before PNG_IMAGE_SIZE, which depends on the format; libpng converts other PNG colour
    // types to 8-bit RGB on reading.
    image.format = PNG_FORMAT_RGB;
    picture.nWidth = int(image.width);
    picture.nHeight = int(image.height);
    picture.rgb.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr) != 0;
}

int distance(const unsigned char* a, const unsigned char* b)
{
    // The largest difference of the three channels, not their sum: (10, 20, 30) and (12, 20, 25)
    // are 5 apart. The bytes are promoted to int, so the subtraction can go negative.
    return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
}

// Empty or inverted boxes are refused, so a region accepted here has at least one pixel and inkOf
// has a background pixel to read.
bool parseBox(const char* text, CBox& box)
{
    return std::sscanf(text, "%d,%d,%d,%d", &box.x0, &box.y0, &box.x1, &box.y1) == 4 && box.x0 < box.x1 &&
           box.y0 < box.y1;
}

struct CInk
{
    int nCount = 0;
    // Inverted on purpose: the first ink pixel then replaces all four edges. Without ink the
    // values stay as they are and describe no real box.
    CBox bounds{1 << 30, 1 << 30, -1, -1};
};

// Measures the distance from the background in either direction, so light text on dark and dark
// text on light work alike.
CInk inkOf(const CPicture& picture, const CBox& box)
{
    CInk ink;
    const unsigned char* background = picture.at(box.x0, box.y0);
    for (int y = box.y0; y < box.y1; ++y)
    {
        for (int x = box.x0; x < box.x1; ++x)
        {
            if (distance(picture.at(x, y), background) < kInkDistance)
                continue;
            ++ink.nCount;
            // The right and bottom edges are exclusive, hence the + 1: a single ink pixel at 5,7
            // gives the box 5,7,6,8.
            ink.bounds = {std::min(ink.bounds.x0, x), std::min(ink.bounds.y0, y), std::max(ink.bounds.x1, x + 1),
                          std::max(ink.bounds.y1, y + 1)};
        }
    }
    return ink;
}

bool sameText(const CPicture& a, const CPicture& b, const CBox& box)
{
    const CInk inkA = inkOf(a, box);
    const CInk inkB = inkOf(b, box);
    std::printf("text %d,%d,%d,%d: ink %d and %d pixels, boxes %d,%d,%d,%d and %d,%d,%d,%d\n", box.x0, box.y0, box.x1,
                box.y1, inkA.nCount, inkB.nCount, inkA.bounds.x0, inkA.bounds.y0, inkA.bounds.x1, inkA.bounds.y1,
                inkB.bounds.x0, inkB.bounds.y0, inkB.bounds.x1, inkB.bounds.y1);
    // Without ink the bounds are only start values, so they must not be compared: two empty
    // regions match, and an empty one never matches one with ink.
    if (inkA.nCount == 0 || inkB.nCount == 0)
        return inkA.nCount == inkB.nCount;
    // The ratio is taken from the larger count, which makes the result independent of picture
    // order. Counts of 100 and 70 pass (30 <= 35), 100 and 60 do not (40 > 35).
    const int larger = std::max(inkA.nCount, inkB.nCount);
    return std::abs(inkA.bounds.x0 - inkB.bounds.x0) <= kTextShiftPixels &&
           std::abs(inkA.bounds.y0 - inkB.bounds.y0) <= kTextShiftPixels &&
           std::abs(inkA.bounds.x1 - inkB.bounds.x1) <= kTextShiftPixels &&
           std::abs(inkA.bounds.y1 - inkB.bounds.y1) <= kTextShiftPixels &&
           std::abs(inkA.nCount - inkB.nCount) <= kTextInkRatio * larger;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::fputs("usage: vsthost_shot_compare A.png B.png [--tolerance N] [--text BOX ...] [--mask BOX ...]\n",
                   stderr);
        return 2;
    }
    int tolerance = 0;
    std::vector<CBox> texts;
    std::vector<CBox> masks;
    // Each option takes one value, so several regions need the option repeated before each box.
    for (int i = 3; i + 1 < argc; i += 2)
    {
        const std::string option = argv[i];
        CBox box{};
        if (option == "--tolerance")
            tolerance = std::atoi(argv[i + 1]);
        else if ((option == "--text" || option == "--mask") && parseBox(argv[i + 1], box))
            (option == "--text" ? texts : masks).push_back(box);
        else
        {
            std::fprintf(stderr, "vsthost_shot_compare: bad option %s %s\n", argv[i], argv[i + 1]);
            return 2;
        }
    }
    CPicture a;
    CPicture b;
    if (!readPng(argv[1], a) || !readPng(argv[2], b))
    {
        std::fprintf(stderr, "vsthost_shot_compare: cannot read %s or %s\n", argv[1], argv[2]);
        return 2;
    }
    // Must come before the pixel loop, which uses the dimensions of the first picture to index
    // both. Different sizes count as a mismatch, not as bad input.
    if (a.nWidth != b.nWidth || a.nHeight != b.nHeight)
    {
        std::printf("sizes differ: %d x %d and %d x %d\n", a.nWidth, a.nHeight, b.nWidth, b.nHeight);
        return 1;
    }
    int differing = 0;
    int worst = 0;
    for (int y = 0; y < a.nHeight; ++y)
    {
        for (int x = 0; x < a.nWidth; ++x)
        {
            const auto inside = [&](const CBox& box) { return box.holds(x, y); };
            // Masks act only on this pixel pass; a text region overlapping a mask is still
            // compared as text below.
            if (std::any_of(texts.begin(), texts.end(), inside) || std::any_of(masks.begin(), masks.end(), inside))
                continue;
            const int d = distance(a.at(x, y), b.at(x, y));
            // Updated before the tolerance test, so the summary shows how close a matching pair
            // came to failing.
            worst = std::max(worst, d);
            if (d > tolerance)
            {
                // Counts all differing pixels but prints only the first ten.
                if (differing++ < 10)
                    std::printf("pixel %d,%d differs by %d\n", x, y, d);
            }
        }
    }
    std::printf("outside text and masks: %d pixels beyond the tolerance %d (largest difference %d)\n", differing,
                tolerance, worst);
    bool same = differing == 0;
    // sameText stands left of the && so that it runs, and prints its line, for the remaining
    // regions even after a mismatch.
    for (const CBox& box : texts)
        same = sameText(a, b, box) && same;
    std::puts(same ? "the pictures match" : "the pictures differ");
    return same ? 0 : 1;
}
