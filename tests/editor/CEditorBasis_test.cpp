/*
 * Loads embedded descriptions into an editor and checks what reaches the opcode table, the control
 * records, the bitmaps and the window rectangle. A load passes through one path: the resource is
 * found, deciphered into a stream and parsed, and the flags then decide which parts are taken
 * over. CPlainEditor replaces the deciphering with a plain copy so that readable fixtures can be
 * used, while the last tests run the real cipher. The fixture shares one effect, one table and one
 * message box recorder within a test; tests that need several editors create further effects,
 * since an effect holds one editor.
 */
#include "editor/CEditorBasis.h"

#include "editor/ProductName.h"
#include "editor/description/Cast256.h"
#include "editor/description/DescriptionKeys.h"
#include "platform/vst/AudioEffect.h"
#include "platform/win32/message_box.h"
#include "platform/win32/win32_api.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>

// The test program embeds the plain descriptions of fixtures/ as BINARY 2000 (first.xml),
// 2001 (main.xml), 2002 (broken.xml), 2003 (cut.xml), 2004 (nobitmaps.xml), 2005
// (missing.xml) and 2006 (unnamed.xml), main.xml enciphered under the description key as 2010, and the PNGs 1001 (45 x
// 51), 1003 (3 x 2) and 1004 (not a PNG).

namespace
{
// The smallest effect that can carry an editor: no host callback, one program and four parameters,
// as many as the fixture's table has entries.
class CTestEffect : public AudioEffect
{
public:
    CTestEffect() : AudioEffect(nullptr, 1, 4) {}
    void processReplacing(float**, float**, VstInt32) override {}
};

// Reads the embedded descriptions as they are stored: plain text.
class CPlainEditor : public CEditorBasis
{
public:
    using CEditorBasis::CEditorBasis;
    using CEditorBasis::m_bBitmapAlpha;
    using CEditorBasis::m_bKeepBitmaps;

    // Copies the stream buffer byte for byte, without skipping white space. An empty input would
    // set failbit on output, because nothing was inserted.
    void decipherDescription(std::istream& input, std::ostream& output) override { output << input.rdbuf(); }

    // getRect hands out a pointer, so the rectangle is copied and a later load cannot change the
    // returned value.
    ERect editorRect()
    {
        ERect* r = nullptr;
        getRect(&r);
        return *r;
    }
};

struct EditorFixture : testing::Test
{
    static constexpr int kEntries = 4;

    CTestEffect effect;
    COpcodesBasis opcodes{kEntries};
    platform::ScopedMessageBoxRecorder boxes;

    // The product name is a global that becomes the message box title. TearDown sets it back to
    // null so that no test inherits it.
    void SetUp() override { kProductName = "QDKorrin"; }
    void TearDown() override { kProductName = nullptr; }

    CPlainEditor* makeEditor(int32_t first, int32_t main, int32_t last)
    {
        // This record ends with the function, so the editor has to keep its own copy; the tests
        // read getGuiRecord after makeEditor has returned.
        const GuiResourceRecord record{first, main, last, "ui.bin"};
        return new CPlainEditor(&effect, &opcodes, &record);  // owned by the effect
    }

    // Returns a std::string so that EXPECT_EQ against a literal compares the text and not two
    // pointers.
    std::string entryName(int index) const { return opcodes.m_pOpcodes[std::size_t(index)].name; }
};

// Height comes before width, following the order of bottom and right in ERect. The rectangle must
// start at 0,0.
void expectRect(const ERect& r, int height, int width)
{
    EXPECT_EQ(0, r.top);
    EXPECT_EQ(0, r.left);
    EXPECT_EQ(height, r.bottom);
    EXPECT_EQ(width, r.right);
}
}  // namespace

// Constructing an editor attaches it to the effect but loads nothing: control count and background
// id are still 0.
TEST_F(EditorFixture, ConstructionRegistersWithTheEffectAndCopiesTheRecord)
{
    CPlainEditor* editor = makeEditor(2000, 2001, 2001);
    EXPECT_EQ(editor, effect.getEditor());
    EXPECT_NE(0, effect.getAeffect()->flags & effFlagsHasEditor);
    EXPECT_EQ(2000, editor->getGuiRecord().firstId);
    EXPECT_EQ("ui.bin", editor->getGuiRecord().fileName);
    EXPECT_EQ(0, editor->getNumControlDescs());
    EXPECT_EQ(0, editor->getBackgroundId());
}

TEST_F(EditorFixture, LoadResourcesTakesTheMainDescriptionOver)
{
    // With all three ids equal, the description is parsed twice: once with flags 0 as part of the
    // range, then as the main one. The counts below show that this duplicates neither entries nor
    // controls.
    CPlainEditor* editor = makeEditor(2001, 2001, 2001);
    EXPECT_EQ(0, editor->loadResources());
    EXPECT_TRUE(boxes.boxes().empty());

    // Sorted by style: the two automatable entries first.
    EXPECT_EQ("gain", entryName(0));
    EXPECT_EQ("freq", entryName(1));
    EXPECT_EQ("mode", entryName(2));
    EXPECT_EQ(3.0f, opcodes.getValue(0));
    EXPECT_EQ(1000.0f, opcodes.getValue(1));
    EXPECT_STREQ("Hz", opcodes.m_pOpcodes[1].label);
    EXPECT_EQ(1, opcodes.m_pOpcodes[2].controlIndex);
    EXPECT_EQ("", entryName(3));  // beyond the description: the constructor's entry

    expectRect(editor->editorRect(), 51, 45);
    EXPECT_EQ(1001, editor->getBackgroundId());
    EXPECT_EQ(0, editor->getBitmaps().getCount());  // released after sizing

    ASSERT_EQ(3, editor->getNumControlDescs());
    const ControlDesc* gain = editor->findControlDesc("gain");
    ASSERT_NE(nullptr, gain);
    EXPECT_STREQ("AnimKnob", gain->type);
    EXPECT_EQ(0, gain->parameter);
    EXPECT_EQ(1, gain->normalised);
    EXPECT_EQ(0, gain->polled);
    // The name lookup ignores case but needs the whole name, so the prefix ButtonClick finds
    // nothing.
    EXPECT_EQ(editor->findControlDesc("ButtonClick1"), editor->findControlDesc("buttonclick1"));
    EXPECT_EQ(nullptr, editor->findControlDesc("ButtonClick"));
}

// The descriptions from first to last are parsed before main, and what they declare comes first.
// In the first case 2000 runs before 2001, so entry 0 is its own and the window takes the size of
// bitmap 1003, 2 high and 3 wide.
TEST_F(EditorFixture, DescriptionsBeforeTheMainOneAreParsedInOrder)
{
    struct Case
    {
        int32_t first, last;
        const char* entry0;
        int height, width;
    };
    const Case cases[] = {
        {2000, 2000, "first", 2, 3},   // first.xml names "background" first: its id 1003 stays
        {2005, 2000, "gain", 51, 45},  // first above last: only the main description
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.entry0);
        // Each case gets its own effect and table, so entries from one case cannot pass for
        // results of the next.
        CTestEffect ownEffect;
        COpcodesBasis table(kEntries);
        const GuiResourceRecord record{c.first, 2001, c.last, ""};
        auto* editor = new CPlainEditor(&ownEffect, &table, &record);
        editor->loadResources();
        EXPECT_STREQ(c.entry0, table.m_pOpcodes[0].name);
        expectRect(editor->editorRect(), c.height, c.width);
    }
}

TEST_F(EditorFixture, WithoutARecordNothingIsLoaded)
{
    // A marker value put in before the load: it would be lost if an editor without a record still
    // wrote to the table.
    opcodes.m_pOpcodes[0].max = 7.0f;
    auto* editor = new CPlainEditor(&effect, &opcodes, nullptr);
    EXPECT_EQ(0, editor->loadResources());
    EXPECT_EQ(-1, editor->getGuiRecord().firstId);
    EXPECT_EQ(-1, editor->getGuiRecord().mainId);
    EXPECT_EQ(-1, editor->getGuiRecord().lastId);
    EXPECT_EQ(7.0f, opcodes.m_pOpcodes[0].max);
    EXPECT_EQ(0, editor->getNumControlDescs());
}

TEST_F(EditorFixture, MissingResourceThrowsTheTextAndChangesNothing)
{
    CPlainEditor* editor = makeEditor(2001, 2001, 2001);
    editor->loadResources();
    // The exception must come whatever the flags are, even when nothing would be taken over.
    for (int flags : {0, CEditorBasis::kLoadAll})
    {
        try
        {
            editor->loadGuiDescription(2999, flags);
            // Without this line a call that does not throw would let the test pass unnoticed. The
            // try block is written out because the text of the thrown pointer is checked as well
            // as its type.
            ADD_FAILURE() << "no exception";
        }
        catch (const char* text)
        {
            EXPECT_STREQ("Resource Not Found", text);
        }
    }
    EXPECT_EQ("gain", entryName(0));
    EXPECT_EQ(3, editor->getNumControlDescs());
    EXPECT_EQ(1001, editor->getBackgroundId());

    CTestEffect ownEffect;
    // Here the range is present and just the main description is missing, so the exception has to
    // leave loadResources itself.
    const GuiResourceRecord missingMain{2001, 2999, 2001, ""};
    auto* other = new CPlainEditor(&ownEffect, &opcodes, &missingMain);
    EXPECT_THROW(other->loadResources(), const char*);
}

TEST_F(EditorFixture, ParseFailureShowsErrorTwentyOneAndTakesNothingOver)
{
    opcodes.setValue(0, 0.5f);
    CPlainEditor* editor = makeEditor(2002, 2002, 2002);
    // A parse failure is reported by message box alone; the return value is still 0.
    EXPECT_EQ(0, editor->loadResources());
    ASSERT_EQ(2u, boxes.boxes().size());  // the parse with flags 0, then the main parse
    for (const platform::MessageBoxRecord& box : boxes.boxes())
    {
        EXPECT_EQ("Error 21", box.text);
        EXPECT_EQ("QDKorrin", box.title);
        EXPECT_EQ(MB_ICONERROR | MB_TOPMOST, box.style);
    }
    EXPECT_EQ("", entryName(0));
    EXPECT_EQ(0.5f, opcodes.getValue(0));
    EXPECT_EQ(0, editor->getNumControlDescs());
    EXPECT_EQ(0, editor->getBackgroundId());
    expectRect(editor->editorRect(), CEditorBasis::kFallbackHeight, CEditorBasis::kFallbackWidth);

    // Without a product name the box title falls back to Assertion.
    kProductName = nullptr;
    editor->loadGuiDescription(2002, 0);
    EXPECT_EQ("Assertion", boxes.boxes().back().title);

    // A failed parse does not stop the next description from loading; the declaration read
    // before the error stays with the reader and sorts first.
    editor->loadGuiDescription(2001, CEditorBasis::kLoadAll);
    EXPECT_EQ("a", entryName(0));
    EXPECT_EQ("gain", entryName(1));
    // Two boxes from loadResources and one from the reload with flags 0 make three, so the
    // successful load added none.
    EXPECT_EQ(3u, boxes.boxes().size());
}

// Unlike the broken description, a text that simply ends early shows no box, yet its parameters
// must not reach the table either.
TEST_F(EditorFixture, TextCutOffInsideItsParametersLeavesTheTableAlone)
{
    opcodes.setValue(1, 0.125f);
    CPlainEditor* editor = makeEditor(2003, 2003, 2003);
    editor->loadResources();
    EXPECT_TRUE(boxes.boxes().empty());
    for (int i = 0; i < kEntries; ++i)
        EXPECT_EQ("", entryName(i)) << i;
    EXPECT_EQ(0.125f, opcodes.getValue(1));
}

TEST_F(EditorFixture, FlagsSelectWhatIsTakenOver)
{
    CPlainEditor* editor = makeEditor(2001, 2001, 2001);
    editor->loadResources();
    // Both numbers differ from the description's 3 and 12, so each later load shows whether it
    // wrote the value, the range or neither.
    opcodes.setValue(0, -6.0f);
    opcodes.m_pOpcodes[0].max = 99.0f;

    editor->loadGuiDescription(2005, 0);  // parse only: the background id changes alone
    EXPECT_EQ(1500, editor->getBackgroundId());
    EXPECT_EQ(3, editor->getNumControlDescs());
    EXPECT_EQ(-6.0f, opcodes.getValue(0));

    editor->loadGuiDescription(2001, kDescOpcodes);  // keeps the current values and records
    EXPECT_EQ(-6.0f, opcodes.getValue(0));
    EXPECT_EQ(99.0f, opcodes.m_pOpcodes[0].max);

    editor->loadGuiDescription(2001, kDescOpcodes | kDescResetValues);
    EXPECT_EQ(3.0f, opcodes.getValue(0));
    EXPECT_EQ(12.0f, opcodes.m_pOpcodes[0].max);

    // Taking over controls replaces the old records, 3 before and 1 now, and loads no bitmaps.
    editor->loadGuiDescription(2004, kDescControls);
    ASSERT_EQ(1, editor->getNumControlDescs());
    EXPECT_NE(nullptr, editor->findControlDesc("K"));
    EXPECT_EQ(0, editor->getBitmaps().getCount());

    editor->loadGuiDescription(2001, kDescBitmaps);
    EXPECT_EQ(1001, editor->getBackgroundId());
    // After a direct loadGuiDescription the bitmaps stay loaded, whereas loadResources releases
    // them once the window is sized.
    EXPECT_EQ(45, editor->getBitmaps().getBackground()->getWidth());
    EXPECT_NE(nullptr, editor->getBitmaps().getBitmap(1500));  // declared by 2005 before
    EXPECT_EQ(1, editor->getNumControlDescs());
}

// Covers three ways of ending up without a background picture. A first load then gives the
// fallback size, while an editor that was already sized keeps its rectangle.
TEST_F(EditorFixture, WithoutABackgroundBitmapTheRectangleFallsBack)
{
    struct Case
    {
        int32_t id;
        const char* what;
    };
    const Case cases[] = {{2004, "no resources declared"},
                          {2005, "background without a PNG resource"},
                          {2006, "background naming no declared bitmap"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CTestEffect ownEffect;
        const GuiResourceRecord record{c.id, c.id, c.id, ""};
        auto* editor = new CPlainEditor(&ownEffect, &opcodes, &record);
        editor->loadResources();
        expectRect(editor->editorRect(), CEditorBasis::kFallbackHeight, CEditorBasis::kFallbackWidth);
    }

    // A rectangle sized before is kept.
    CPlainEditor* editor = makeEditor(2001, 2001, 2001);
    editor->loadResources();
    editor->loadGuiDescription(2005, kDescBitmaps);
    expectRect(editor->editorRect(), 51, 45);
}

TEST_F(EditorFixture, BitmapAlphaSettingReachesTheBitmaps)
{
    CPlainEditor* editor = makeEditor(2001, 2001, 2001);
    // Must be set before the load, since the bitmaps receive the setting when they are loaded;
    // false turns into getNoAlpha on the bitmap.
    editor->m_bBitmapAlpha = false;
    editor->loadGuiDescription(2001, kDescBitmaps);
    EXPECT_TRUE(editor->getBitmaps().getBackground()->getNoAlpha());
}

TEST_F(EditorFixture, KeptBitmapsAreReleasedWithTheEditor)
{
    CTestEffect ownEffect;
    const GuiResourceRecord record{2001, 2001, 2001, ""};
    auto* editor = new CPlainEditor(&ownEffect, &opcodes, &record);
    editor->m_bKeepBitmaps = true;
    editor->loadGuiDescription(2001, kDescBitmaps);
    CBitmap* background = editor->getBitmaps().getBackground();
    // The extra reference keeps the bitmap readable after the editor is gone.
    background->remember();
    // Detaches the editor first, because the effect would otherwise delete it a second time in its
    // own destructor.
    ownEffect.setEditor(nullptr);
    delete editor;
    // The one reference left is the test's own, so the editor gave back its share; forget then
    // releases the bitmap.
    EXPECT_EQ(1, background->getNbReference());
    background->forget();
}

// Uses CEditorBasis directly, so the real deciphering runs. The results have to match those of the
// plain main description.
TEST_F(EditorFixture, LoadsTheEncipheredDescription)
{
    const GuiResourceRecord record{2010, 2010, 2010, "ui.bin"};
    auto* editor = new CEditorBasis(&effect, &opcodes, &record);
    editor->loadResources();
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_STREQ("gain", opcodes.m_pOpcodes[0].name);
    EXPECT_EQ(1000.0f, opcodes.getValue(1));
    EXPECT_EQ(3, editor->getNumControlDescs());
    ERect* r = nullptr;
    ASSERT_TRUE(editor->getRect(&r));
    expectRect(*r, 51, 45);
}

TEST_F(EditorFixture, WrongKeyIsAParseFailure)
{
    // Deciphers with a key other than the description key. The output is not a readable
    // description, so it must end in the ordinary parse failure with nothing taken over.
    struct CDefaultKeyEditor : CEditorBasis
    {
        using CEditorBasis::CEditorBasis;
        void decipherDescription(std::istream& input, std::ostream& output) override
        {
            cast256DecryptStream(Cast256Key(nullptr), input, output);
        }
    };
    const GuiResourceRecord record{2010, 2010, 2010, ""};
    auto* editor = new CDefaultKeyEditor(&effect, &opcodes, &record);
    editor->loadResources();
    EXPECT_FALSE(boxes.boxes().empty());
    for (const platform::MessageBoxRecord& box : boxes.boxes())
        EXPECT_EQ("Error 21", box.text);
    EXPECT_STREQ("", opcodes.m_pOpcodes[0].name);
    EXPECT_EQ(0, editor->getNumControlDescs());
}

TEST(CEditorBasisCipher, DeciphersWithTheDescriptionKey)
{
    const std::string text = "<parameters><p name=\"secret\" default=\"0.5\"/></parameters>";
    std::istringstream plain(text);
    std::stringstream enciphered;
    cast256EncryptStream(Cast256Key(kCast256DescriptionKey), plain, enciphered);

    CTestEffect effect;
    COpcodesBasis opcodes(1);
    auto* editor = new CEditorBasis(&effect, &opcodes, nullptr);
    std::stringstream deciphered;
    editor->decipherDescription(enciphered, deciphered);
    const std::string out = deciphered.str();
    // The cipher works on 16-byte blocks: the 57 characters of text fill four blocks, 64 bytes,
    // and the last 7 are zeros.
    ASSERT_EQ(64u, out.size());
    EXPECT_EQ(text, out.substr(0, text.size()));
    EXPECT_EQ(std::string(64 - text.size(), '\0'), out.substr(text.size()));

    // Reading str() above did not move the stream's read position, so the whole text is still
    // there to load. The trailing zeros must not count as a parse error.
    EXPECT_EQ(0, editor->loadDescription(deciphered, kDescOpcodes | kDescResetValues));
    EXPECT_STREQ("secret", opcodes.m_pOpcodes[0].name);
    EXPECT_EQ(0.5f, opcodes.getValue(0));
}
