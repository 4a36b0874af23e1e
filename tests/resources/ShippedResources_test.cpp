// The resources embedded into the product, read the way the editor reads them: the enciphered
// description deciphered with the build's key and parsed in full, and the four bitmaps decoded.

#include "editor/description/Cast256.h"
#include "editor/description/DescriptionKeys.h"
#include "editor/description/XmlParser.h"
#include "effect/QDKorrinParameters.h"
#include "platform/vstgui/CPngImage.h"
#include "platform/win32/module_handle.h"
#include "platform/win32/win32_api.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
constexpr int kDescriptionId = 2001;
constexpr int kMaxHostTextLength = 7;  // a host's parameter text buffers hold 8 bytes
constexpr int kSpectrumBins = 1025;
// Must match the size of bitmap 1001, which the bitmap test states again as 450 by 517.
constexpr int kBackgroundWidth = 450;
constexpr int kBackgroundHeight = 517;

// The first n characters (all when n is 0) compare equal without regard to case.
bool sameWord(const char* a, const char* b, std::size_t n = 0)
{
    for (std::size_t i = 0; n == 0 || i < n; ++i)
    {
        // The casts matter: tolower is undefined for negative values, which a plain char above 127
        // may have.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
        // Both characters are equal here, so one test for the end covers both strings. With n at 0
        // this is what ends the loop on a match.
        if (a[i] == '\0')
            return true;
    }
    return true;
}

// Gives an empty string when the resource is missing or cannot be loaded, so callers notice
// through a failed size check or decode.
std::string loadResource(int id, LPCWSTR type)
{
    const HMODULE module = platform::moduleInstance();
    HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(id), type);
    if (resource == nullptr)
        return {};
    HGLOBAL data = LoadResource(module, resource);
    if (data == nullptr)
        return {};
    // Copies with an explicit length, because the data is binary and may contain zero bytes.
    std::string bytes(static_cast<const char*>(LockResource(data)), SizeofResource(module, resource));
    FreeResource(data);
    return bytes;
}

// The result keeps the padding of the last block. A null key selects the cipher's built-in one.
std::string decipher(const std::string& bytes, const uint8_t* key)
{
    std::istringstream in(bytes);
    std::ostringstream out;
    cast256DecryptStream(Cast256Key(key), in, out);
    return out.str();
}

// Everything the reader makes of one text; error holds its exception text.
struct Reading
{
    std::string error;
    std::vector<OpcodeDesc> opcodes;
    std::vector<ControlDesc> controls;
    std::vector<uint32_t> resourceIds;
    int32_t backgroundId = -1;

    // The parser reports errors by throwing a std::string. After one, the lists stay empty and
    // backgroundId stays -1, so a failed reading can still be inspected.
    explicit Reading(const std::string& text)
    {
        XmlParser parser;
        std::istringstream in(text);
        try
        {
            parser.parse(in);
        }
        catch (const std::string& e)
        {
            error = e;
            return;
        }
        // Each list is sized from the parser's count first, as the getters fill a buffer the
        // caller provides.
        opcodes.resize(std::size_t(parser.getNumOpcodeDescs()));
        parser.getOpcodeDescs(opcodes.data(), int32_t(opcodes.size()));
        controls.resize(std::size_t(parser.getNumControlDescs()));
        parser.getControlDescs(controls.data(), int32_t(controls.size()));
        resourceIds.resize(std::size_t(parser.getNumResources()));
        parser.getResourceIds(resourceIds.data(), int32_t(resourceIds.size()));
        backgroundId = parser.getBackgroundId();
    }
};

class ShippedDescription : public testing::Test
{
protected:
    // Loads, deciphers and parses once for the whole suite; each step needs the one before. The
    // tests share the result and must not change it.
    static void SetUpTestSuite()
    {
        s_pEnciphered = new std::string(loadResource(kDescriptionId, WIDE_TEXT("BINARY")));
        s_pText = new std::string(decipher(*s_pEnciphered, kCast256DescriptionKey));
        s_pReading = new Reading(*s_pText);
    }
    static void TearDownTestSuite()
    {
        delete s_pReading;
        delete s_pText;
        delete s_pEnciphered;
    }

    static const Reading& reading() { return *s_pReading; }

    // An index outside the table throws instead of reading past the end, which the test framework
    // reports as a failure.
    static const OpcodeDesc& entry(int index) { return reading().opcodes.at(std::size_t(index)); }

    // Returns the first control of that name, or null. The pointer leads into the shared reading
    // and is valid until the suite is torn down.
    static const ControlDesc* control(const char* name)
    {
        for (const ControlDesc& c : reading().controls)
            if (sameWord(c.name, name))
                return &c;
        return nullptr;
    }

    static std::string* s_pEnciphered;
    static std::string* s_pText;
    static Reading* s_pReading;
};

std::string* ShippedDescription::s_pEnciphered = nullptr;
std::string* ShippedDescription::s_pText = nullptr;
Reading* ShippedDescription::s_pReading = nullptr;

TEST_F(ShippedDescription, DeciphersWithTheBuildKeyAndReadsWithoutError)
{
    ASSERT_FALSE(s_pEnciphered->empty());
    // The cipher works on whole blocks, so a length that is no multiple of the block size would
    // mean damaged data.
    EXPECT_EQ(s_pEnciphered->size() % kCast256BlockBytes, 0u);
    EXPECT_EQ(reading().error, "");
    // The text fills the blocks up to at most 15 zero bytes, which end it for the reader.
    const std::size_t end = s_pText->find('\0');
    // Without a zero byte the text fills its last block exactly, and its length is the full size.
    const std::size_t textLength = end == std::string::npos ? s_pText->size() : end;
    EXPECT_LT(s_pText->size() - textLength, std::size_t(kCast256BlockBytes));
    // Past the first zero byte there may be nothing but zeros; other bytes there would be text the
    // reader never sees.
    EXPECT_EQ(s_pText->find_first_not_of('\0', textLength), std::string::npos);
    EXPECT_NE(s_pText->rfind("</template>"), std::string::npos);
}

TEST_F(ShippedDescription, IsNotPlainTextNorUnderTheBuiltInKey)
{
    EXPECT_EQ(s_pEnciphered->find("<parameters"), std::string::npos);
    const Reading other(decipher(*s_pEnciphered, nullptr));
    // What a wrong key produces is not predictable, so a parse error and a reading without entries
    // both count as unreadable.
    EXPECT_TRUE(!other.error.empty() || other.opcodes.empty());
}

// The expected record of one table entry, in natural units.
struct EntryCase
{
    int index;
    const char* name;
    float min, max, step, defaultValue;
};

TEST_F(ShippedDescription, DeclaresTheFourteenEntriesInTableOrder)
{
    const EntryCase cases[] = {
        {kFreq1, "Freq1", 0, 1, 0.00005f, 0.005f},   {kFreq2, "Freq2", 0, 1, 0.00005f, 0.05f},
        {kFreq3, "Freq3", 0, 1, 0.00005f, 0.25f},    {kRed1, "Red1", -60, 0, 0.1f, -30},
        {kRed2, "Red2", -60, 0, 0.1f, -30},          {kRed3, "Red3", -60, 0, 0.1f, -30},
        {kBandOn1, "BandOn1", 0, 1, 1, 0},           {kBandOn2, "BandOn2", 0, 1, 1, 0},
        {kBandOn3, "BandOn3", 0, 1, 1, 0},           {kColorTop, "ColorTop", -80, 0, 1, -20},
        {kClickMode, "ClickMode", 0, 1, 1, 0},       {kClickBand, "ClickBand", 0, 2, 1, 0},
        {kSpectrumData, "SpectrumData", 0, 1, 0, 0}, {kSpectrumCount, "SpectrumCount", 0, 40, 1, 0},
    };
    // Stops here on a wrong count, since the lookups below would throw for a missing entry.
    ASSERT_EQ(reading().opcodes.size(), std::size_t(kNumOpcodes));
    for (const EntryCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const OpcodeDesc& d = entry(c.index);
        // The enum value is both the position in the table and the index the entry declares; the
        // two must agree.
        EXPECT_EQ(d.index, c.index);
        EXPECT_STREQ(d.name, c.name);
        EXPECT_FLOAT_EQ(d.min, c.min);
        EXPECT_FLOAT_EQ(d.max, c.max);
        EXPECT_FLOAT_EQ(d.step, c.step);
        EXPECT_FLOAT_EQ(d.defaultValue, c.defaultValue);
        // An entry starts out at its default.
        EXPECT_FLOAT_EQ(float(d.value), c.defaultValue);
    }
}

TEST_F(ShippedDescription, EntriesKeepWhatTheEffectReliesOn)
{
    ASSERT_EQ(reading().opcodes.size(), std::size_t(kNumOpcodes));
    for (int i = 0; i < kNumOpcodes; ++i)
    {
        const OpcodeDesc& d = entry(i);
        SCOPED_TRACE(d.name);
        // The stored entries come first in the table, so a position below this limit means that
        // programs contain the entry.
        if (i < kNumStoredOpcodes)
        {
            EXPECT_EQ(d.size, 4) << "programs hold plain 4-byte values";
        }
        EXPECT_EQ(d.nTracks, 0);
        EXPECT_LE(d.min, d.defaultValue);
        EXPECT_LE(d.defaultValue, d.max);
        // Continuous entries have step 0 and are left out, which also avoids a division by zero.
        if (d.step > 0.0f)
        {
            // For Freq1 this is 0.005 / 0.00005 = 100 steps, for Red1 (-30 + 60) / 0.1 = 300. The
            // tolerance absorbs float rounding.
            const float steps = (d.defaultValue - d.min) / d.step;
            EXPECT_NEAR(steps, std::round(steps), 1e-3f) << "the default lies on a step";
        }
        // Host parameters lead the table. Their names and labels may have 7 characters, which with
        // the terminator fill a host's 8 bytes.
        if (i < kNumControlsVST)
        {
            EXPECT_LE(std::strlen(d.friendlyName), std::size_t(kMaxHostTextLength));
            EXPECT_LE(std::strlen(d.label), std::size_t(kMaxHostTextLength));
            EXPECT_GT(std::strlen(d.friendlyName), 0u);
        }
    }
    // These are on/off entries: a range of 0 to 1 in steps of 1 leaves exactly two values.
    for (int i : {kBandOn1, kBandOn2, kBandOn3, kClickMode})
    {
        SCOPED_TRACE(entry(i).name);
        EXPECT_EQ(entry(i).min, 0.0f);
        EXPECT_EQ(entry(i).max, 1.0f);
        EXPECT_EQ(entry(i).step, 1.0f);
    }
    // The spectrogram's colour scale runs from the top down to -100 dB, the legend's from
    // 1.39 times the top down to -140 dB: both need a top above their bottom.
    EXPECT_LE(entry(kColorTop).max, 0.0f);
    // With the declared minimum of -80, the top stays above -100, and 1.39 times it is -111.2,
    // still above -140.
    EXPECT_GT(entry(kColorTop).min, -100.0f);
    EXPECT_GT(entry(kColorTop).min * 1.39f, -140.0f);
    // Reductions are cuts.
    for (int i : {kRed1, kRed2, kRed3})
        EXPECT_LE(entry(i).max, 0.0f);
}

TEST_F(ShippedDescription, ControlsHaveOwnNamesAndLieOnTheBackground)
{
    const std::vector<ControlDesc>& controls = reading().controls;
    ASSERT_FALSE(controls.empty());
    std::set<std::string> names;
    for (std::size_t i = 0; i < controls.size(); ++i)
    {
        const ControlDesc& c = controls[i];
        SCOPED_TRACE(c.name);
        // A control's index is its position in the list.
        EXPECT_EQ(c.index, int32_t(i));
        EXPECT_NE(c.name[0], '\0');
        // Lowered before the insertion, so that two names differing only in case count as
        // duplicates; insert then reports false.
        std::string lower(c.name);
        for (char& ch : lower)
            ch = char(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_TRUE(names.insert(lower).second) << "names are looked up without regard to case";
        EXPECT_GT(c.width, 0);
        EXPECT_GT(c.height, 0);
        EXPECT_GE(c.x, 0);
        EXPECT_GE(c.y, 0);
        // Together with the checks for x and y this keeps the whole rectangle on the background,
        // the far edges included.
        EXPECT_LE(c.x + c.width, kBackgroundWidth);
        EXPECT_LE(c.y + c.height, kBackgroundHeight);
        EXPECT_EQ(c.container, -1);
    }
}

// A control the editor finds by name, with the type and the parameter it must have.
struct BoundCase
{
    const char* name;
    const char* type;
    int parameter;  // -1 none
};

TEST_F(ShippedDescription, HasTheControlsTheProductEditorLooksUp)
{
    // The three ButtonClick controls share one parameter and are told apart by their group
    // position, which a separate test checks.
    const BoundCase cases[] = {
        {"Legende", "User", -1},
        {"Spectrum", "User", -1},
        {"Spectrogram", "User", -1},
        {"EditFreq1", "edit", kFreq1},
        {"EditFreq2", "edit", kFreq2},
        {"EditFreq3", "edit", kFreq3},
        {"EditRed1", "edit", kRed1},
        {"EditRed2", "edit", kRed2},
        {"EditRed3", "edit", kRed3},
        {"ButtonClick1", "WinRadioButton", kClickBand},
        {"ButtonClick2", "WinRadioButton", kClickBand},
        {"ButtonClick3", "WinRadioButton", kClickBand},
        {"ButtonGlobalReset", "WinKickButton", -1},
    };
    for (const BoundCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const ControlDesc* d = control(c.name);
        // Ends the test on a missing control, because the lines below use the pointer.
        ASSERT_NE(d, nullptr);
        EXPECT_STRCASEEQ(d->type, c.type);
        EXPECT_EQ(d->parameter, c.parameter);
    }
    const ControlDesc* spectrogram = control("Spectrogram");
    ASSERT_NE(spectrogram, nullptr);
    EXPECT_LE(spectrogram->height, kSpectrumBins) << "each bin paints at most one row";
}

TEST_F(ShippedDescription, BandPickButtonsReachEveryBand)
{
    const OpcodeDesc& band = entry(kClickBand);
    const char* const names[] = {"ButtonClick1", "ButtonClick2", "ButtonClick3"};
    for (int n = 0; n < 3; ++n)
    {
        SCOPED_TRACE(names[n]);
        const ControlDesc* d = control(names[n]);
        ASSERT_NE(d, nullptr);
        // The positions 0, 1 and 2 are the values the buttons store, and they cover the declared
        // range of ClickBand from 0 to 2.
        EXPECT_EQ(d->groupPosition, n);
        // A click stores the group position as the entry's natural value, which a program load
        // keeps inside the declared range.
        EXPECT_GE(float(d->groupPosition), band.min);
        EXPECT_LE(float(d->groupPosition), band.max);
    }
}

TEST_F(ShippedDescription, EveryStoredEntryHasAControl)
{
    // Controls without a parameter add -1 to the set, which the loop below never asks for.
    std::set<int> bound;
    for (const ControlDesc& c : reading().controls)
        bound.insert(c.parameter);
    for (int i = 0; i < kNumStoredOpcodes; ++i)
        EXPECT_TRUE(bound.count(i)) << entry(i).name;
}

TEST_F(ShippedDescription, ControlsFitTheirBitmaps)
{
    // Compares the order as well as the ids, since both sides are vectors.
    EXPECT_EQ(reading().resourceIds, (std::vector<uint32_t>{1001, 1002, 1003, 1004}));
    EXPECT_EQ(reading().backgroundId, 1001);
    const std::set<uint32_t> ids(reading().resourceIds.begin(), reading().resourceIds.end());
    for (const ControlDesc& c : reading().controls)
    {
        SCOPED_TRACE(c.name);
        // A control either has no bitmap in that role or names one the description itself
        // declares.
        for (uint32_t id : {c.backgroundId, c.handleId})
            EXPECT_TRUE(id == kNoBitmap || ids.count(id));
        // Both images stay empty unless the control names a bitmap, so the emptiness checks below
        // also catch a knob without a strip or a slider without a handle.
        CPngImage background, handle;
        if (c.backgroundId != kNoBitmap)
        {
            const std::string png = loadResource(int(c.backgroundId), WIDE_TEXT("PNG"));
            ASSERT_TRUE(background.decode(reinterpret_cast<const uint8_t*>(png.data()), png.size()));
        }
        if (c.handleId != kNoBitmap)
        {
            const std::string png = loadResource(int(c.handleId), WIDE_TEXT("PNG"));
            ASSERT_TRUE(handle.decode(reinterpret_cast<const uint8_t*>(png.data()), png.size()));
        }
        // Compares the first 8 characters only, so longer type names that begin this way are
        // checked too.
        if (sameWord(c.type, "AnimKnob", 8))
        {
            ASSERT_FALSE(background.isEmpty()) << "a strip knob needs its strip";
            EXPECT_EQ(c.width, background.getWidth());
            // The strip stacks its images vertically, each as high as the control. A 49 by 4459
            // strip with a control 49 high would hold 91 images with nothing left over.
            EXPECT_EQ(background.getHeight() % c.height, 0) << "whole images of the strip";
            EXPECT_GT(background.getHeight() / c.height, 1);
        }
        // Compares the whole word here, so a type that merely starts this way is not treated as a
        // slider.
        if (sameWord(c.type, "VSlider"))
        {
            ASSERT_FALSE(handle.isEmpty());
            EXPECT_EQ(c.width, handle.getWidth());
            EXPECT_GT(c.height, handle.getHeight()) << "the handle needs room to travel";
        }
    }
}

struct BitmapCase
{
    int id;
    int width;
    int height;
};

TEST(ShippedBitmaps, DecodeAtTheirSizes)
{
    const BitmapCase cases[] = {{1001, 450, 517}, {1002, 49, 4459}, {1003, 18, 30}, {1004, 42, 12}};
    for (const BitmapCase& c : cases)
    {
        SCOPED_TRACE(c.id);
        const std::string png = loadResource(c.id, WIDE_TEXT("PNG"));
        CPngImage image;
        // A missing resource arrives as an empty string and fails here, before the sizes are read.
        ASSERT_TRUE(image.decode(reinterpret_cast<const uint8_t*>(png.data()), png.size()));
        EXPECT_EQ(image.getWidth(), c.width);
        EXPECT_EQ(image.getHeight(), c.height);
    }
}

TEST(ShippedBitmaps, BackgroundIsOpaque)
{
    const std::string png = loadResource(1001, WIDE_TEXT("PNG"));
    CPngImage image;
    ASSERT_TRUE(image.decode(reinterpret_cast<const uint8_t*>(png.data()), png.size()));
    const uint8_t* pixels = image.pixels();
    int seeThrough = 0;
    // Pixels take four bytes with the opacity in the last one, where 255 is fully opaque. Counting
    // gives one failure with the number of pixels instead of one for each pixel.
    for (int i = 0; i < image.getWidth() * image.getHeight(); ++i)
        seeThrough += pixels[4 * i + 3] != 255;
    EXPECT_EQ(seeThrough, 0);
}
}  // namespace
