/*
 * Paints real frames and compares single pixels with values worked out from the test pictures. The
 * fixture opens an editor with a 200 x 200 frame on a black backdrop. A test adds views, calls
 * paint() to invalidate the window and read its pixels, and passes them to expectPixels(). Views
 * are removed between cases that share a frame, so that one case cannot show through in the next.
 */
#include "ToolkitProbes.h"
#include "WindowPixels.h"

#include "platform/vst/AudioEffectX.h"
#include "platform/vstgui/AEffGUIEditor.h"
#include "platform/vstgui/CBitmap.h"
#include "platform/vstgui/CFrame.h"
#include "platform/vstgui/CKnob.h"
#include "platform/vstgui/CParamDisplay.h"
#include "platform/vstgui/CSlider.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

// Test resources: PNG 1001 is 45 x 51 with red 5 x, green 5 y, blue 128 and (0, 0) transparent;
// PNG 1005 is 16 x 4 with (200, 40, 0) at alpha 17 x in rows 0 to 2 and opaque blue row 3;
// PNG 1006 is a 9 x 9 white dot with a red centre pixel on transparency.

namespace
{
// Answers 0 to whatever the effect asks, so the effect can be built without a host.
VstIntPtr quietHost(AEffect*, VstInt32, VstInt32, VstIntPtr, void*, float)
{
    return 0;
}

// The least effect an editor can belong to: it makes no sound and serves to carry the editor's
// clip rectangle.
class CQuietEffect : public AudioEffectX
{
public:
    CQuietEffect() : AudioEffectX(&quietHost, 1, 1) {}
    void processReplacing(float**, float**, VstInt32) override {}
};

class CTestEditor : public AEffGUIEditor
{
public:
    explicit CTestEditor(AudioEffect* effect) : AEffGUIEditor(effect) {}
    // Runs the base class's open before making the frame. The frame is kept in the editor's own
    // member, so the returned pointer is borrowed and ends with close().
    CFrame* openFrame(HWND parent)
    {
        open(parent);
        frame = new CFrame(CRect(0, 0, 200, 200), parent, this);
        return frame;
    }
};

constexpr CColor kBackdrop{0, 0, 0, 255};

// Compares each channel on its own and leaves alpha out, since a pixel read from a window has no
// meaningful alpha.
bool isNear(const CColor& a, const CColor& b, int tolerance)
{
    return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
           std::abs(a.blue - b.blue) <= tolerance;
}

std::string text(const CColor& c)
{
    return "(" + std::to_string(c.red) + ", " + std::to_string(c.green) + ", " + std::to_string(c.blue) + ")";
}

// The system colour depends on the machine's theme, so it is asked for at run time and not written
// down as a constant.
CColor buttonFace()
{
    const DWORD face = GetSysColor(COLOR_BTNFACE);
    return {GetRValue(face), GetGValue(face), GetBValue(face), 255};
}

// Straight colour c at alpha a over the backdrop b.
CColor over(const CColor& c, int a, const CColor& b)
{
    // Adding 127 before the division rounds to the nearest value. With 200 at alpha 34 over 240
    // the sum is 59840, which is 234.67 times 255; the result is 235, where plain division would
    // give 234.
    const auto mix = [a](int top, int bottom) {
        return static_cast<uint8_t>((top * a + bottom * (255 - a) + 127) / 255);
    };
    return {mix(c.red, b.red), mix(c.green, b.green), mix(c.blue, b.blue), 255};
}

struct CExpectedPixel
{
    int x;
    int y;
    CColor color;
    // 0 asks for an exact match; blended pixels allow 1, because rounding may differ between
    // renderers.
    int tolerance = 0;
};

// The order of the members matters. The editor holds a pointer to the effect and its frame sits in
// the parent window, so both are declared before it and destroyed after it.
class CRenderedViews : public testing::Test
{
protected:
    CRenderedViews() : m_parent(200, 200), m_editor(&m_effect)
    {
        m_pFrame = m_editor.openFrame(m_parent.handle());
        // Every case paints on black unless it says otherwise.
        m_pFrame->setBackgroundColor(kBackdrop);
    }
    // Closes the editor while the parent window still exists, as members are destroyed only after
    // this body has run.
    ~CRenderedViews() override { m_editor.close(); }

    CPixels paint()
    {
        // The whole window is marked for painting, so the pixels show the present views even where
        // nothing else asked for a repaint.
        InvalidateRect(m_pFrame->getSystemWindow(), nullptr, FALSE);
        CPixels pixels;
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(paintAndRead(m_pFrame->getSystemWindow(), pixels));
        return pixels;
    }
    void expectPixels(const CPixels& pixels, const std::vector<CExpectedPixel>& expected)
    {
        for (const CExpectedPixel& e : expected)
        {
            // A wrong pixel does not stop the loop, so one run reports all the mismatches of a
            // case.
            const CColor got = pixels.at(e.x, e.y);
            EXPECT_TRUE(isNear(got, e.color, e.tolerance))
                << "(" << e.x << ", " << e.y << "): " << text(got) << ", expected " << text(e.color);
        }
    }
    // The caller holds the reference from new and has to call forget() once the views have the
    // bitmap.
    static CBitmap* bitmap(int id) { return new CBitmap(CResourceDescription(id)); }

    CQuietEffect m_effect;
    CTestParentWindow m_parent;
    CTestEditor m_editor;
    // Borrowed from the editor, which owns the frame; not valid after close().
    CFrame* m_pFrame = nullptr;
};
}  // namespace

TEST_F(CRenderedViews, BitmapAlphaBlendsOverTheButtonFaceOfATransparentFrame)
{
    CBitmap* alpha = bitmap(1005);
    m_pFrame->setBackground(alpha);
    // With transparency on, the frame lies over the button face and not over the black backdrop
    // set by the fixture.
    m_pFrame->setTransparency(true);
    alpha->forget();
    const CPixels pixels = paint();
    const CColor face = buttonFace();
    std::vector<CExpectedPixel> expected;
    // Column x has alpha 17 x, so the steps run from 0, fully clear, to 255 at x = 15, fully
    // opaque.
    for (int x = 0; x < 16; x += 3)
        expected.push_back({x, 1, over(CColor{200, 40, 0, 255}, 17 * x, face), 1});
    // Column 0 is fully clear, so the face must come through unchanged and no tolerance is
    // allowed.
    expected.push_back({0, 0, face, 0});
    expected.push_back({7, 3, CColor{0, 0, 255, 255}, 0});
    expectPixels(pixels, expected);
}

TEST_F(CRenderedViews, ViewsDrawTheirPictures)
{
    // One picture to check: build() adds the views to the shared frame, and expected lists pixels
    // that must be lit as well as pixels that must have stayed black.
    struct Case
    {
        const char* name;
        std::function<void(CFrame*)> build;
        std::vector<CExpectedPixel> expected;
    };
    const CColor red{255, 0, 0, 255};
    const CColor white{255, 255, 255, 255};
    const std::vector<Case> cases = {
        {"knob handle at the minimum",
         [](CFrame* frame) {
             // The handle's red centre pixel marks where the knob put it. In a 40 x 40 knob the
             // minimum is at the lower left, (8, 32), the middle at the top, (20, 3), and the
             // maximum at the lower right, (32, 32).
             CBitmap* handle = bitmap(1006);
             auto* knob = new CKnob(CRect(0, 0, 40, 40), nullptr, 0, nullptr, handle);
             knob->setValue(0.0f);
             frame->addView(knob);
             handle->forget();
         },
         {{8, 32, red}, {9, 32, white}, {20, 3, kBackdrop}, {32, 32, kBackdrop}}},
        {"knob handle at the middle",
         [](CFrame* frame) {
             CBitmap* handle = bitmap(1006);
             auto* knob = new CKnob(CRect(0, 0, 40, 40), nullptr, 0, nullptr, handle);
             knob->setValue(0.5f);
             frame->addView(knob);
             handle->forget();
         },
         {{20, 3, red}, {20, 5, white}, {8, 32, kBackdrop}}},
        {"knob handle at the maximum, knob moved",
         [](CFrame* frame) {
             // The knob's corner is at (100, 50), so the maximum at (32, 32) within the knob lands
             // on (132, 82). The black pixel (108, 82) is where the minimum would be.
             CBitmap* handle = bitmap(1006);
             auto* knob = new CKnob(CRect(100, 50, 140, 90), nullptr, 0, nullptr, handle);
             knob->setValue(1.0f);
             frame->addView(knob);
             handle->forget();
         },
         {{132, 82, red}, {108, 82, kBackdrop}}},
        {"slider handle at the bottom, the middle and the top of its travel",
         [](CFrame* frame) {
             CBitmap* handle = bitmap(1006);
             for (const auto& [left, value] : {std::pair{100, 0.0f}, {120, 0.5f}, {140, 1.0f}})
             {
                 // The travel of 91 is the height of 100 less the 9 rows of the handle. The
                 // handle's top is at 91 for value 0 and at 0 for value 1, and its red centre lies
                 // 4 rows lower, at 95 and 4.
                 auto* slider = new CVerticalSlider(CRect(left, 0, left + 9, 100), nullptr, 0, 0, 91, handle, nullptr);
                 slider->setValue(value);
                 frame->addView(slider);
             }
             handle->forget();
         },
         {{104, 95, red}, {124, 50, red}, {144, 4, red}, {104, 4, kBackdrop}, {144, 95, kBackdrop}}},
        {"animation knob shows the image of its value",
         [](CFrame* frame) {
             // The 51 rows hold three images of 17 rows. Value 0.5 picks the second, so view row 5
             // shows bitmap row 22 with green 110; value 1 picks the third, row 39 with green 195.
             // Both pixels are in bitmap column 10, hence red 50.
             CBitmap* strip = bitmap(1001);
             auto* middle = new CAnimKnob(CRect(0, 0, 45, 17), nullptr, 0, 3, 17, strip);
             middle->setValue(0.5f);
             auto* last = new CAnimKnob(CRect(50, 0, 95, 17), nullptr, 0, 3, 17, strip);
             last->setValue(1.0f);
             frame->addView(middle);
             frame->addView(last);
             strip->forget();
         },
         {{10, 5, CColor{50, 110, 128, 255}}, {60, 5, CColor{50, 195, 128, 255}}}},
        {"opaque container fills its colour, children in its coordinates",
         [](CFrame* frame) {
             // The knob's rectangle counts from the container's corner: 20 + 10 puts it at (30,
             // 30) in the frame. Frame pixel (40, 35) is therefore bitmap pixel (10, 5), which is
             // red 50 and green 25.
             auto* container = new CViewContainer(CRect(20, 20, 120, 120), frame);
             container->setBackgroundColor(CColor{0, 128, 0, 255});
             CBitmap* strip = bitmap(1001);
             auto* knob = new CAnimKnob(CRect(10, 10, 55, 27), nullptr, 0, 3, 17, strip);
             knob->setValue(0.0f);
             container->addView(knob);
             frame->addView(container);
             strip->forget();
         },
         {{25, 25, CColor{0, 128, 0, 255}}, {40, 35, CColor{50, 25, 128, 255}}, {10, 10, kBackdrop}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.build(m_pFrame);
        expectPixels(paint(), c.expected);
        // Releases the views of this case, so the next one starts from an empty frame.
        m_pFrame->removeAll();
    }
}

TEST_F(CRenderedViews, DisplayDrawsItsTextInItsAlignmentInsideItsRectangle)
{
    // The centre of the lit pixels across the display, for each alignment.
    const auto litCentre = [this](CHoriTxtAlign align) {
        auto* display = new CParamDisplay(CRect(10, 10, 110, 30));
        display->setFont(kNormalFontBig);
        // Background and frame line take the backdrop's colour, so the white text is the only
        // thing that can light a pixel.
        display->setBackColor(kBackdrop);
        display->setFrameColor(kBackdrop);
        display->setFontColor(CColor{255, 255, 255, 255});
        display->setHoriAlign(align);
        display->setValue(0.5f);  // "0.50"
        m_pFrame->addView(display);
        const CPixels pixels = paint();
        m_pFrame->removeAll();
        long sum = 0;
        long count = 0;
        // Scans 10 pixels beyond the display on each side, so that text running over its edge is
        // caught.
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 120; ++x)
                if (pixels.at(x, y).green > 128)
                {
                    EXPECT_TRUE(x >= 10 && x < 110 && y >= 10 && y < 30) << "lit outside at " << x << ", " << y;
                    sum += x;
                    ++count;
                }
        EXPECT_GT(count, 20) << "text was drawn";
        // The mean column of the lit pixels, or -1 when nothing was drawn, which also avoids a
        // division by zero.
        return count > 0 ? sum / count : -1;
    };
    const long left = litCentre(kLeftText);
    const long centre = litCentre(kCenterText);
    const long right = litCentre(kRightText);
    // The display spans columns 10 to 109 with its middle at 60. Short text must lie clearly to
    // one side when aligned left or right, whatever the exact width of the font.
    EXPECT_LT(left, 40);
    EXPECT_NEAR(centre, 60, 6);
    EXPECT_GT(right, 80);
}

TEST_F(CRenderedViews, ClippedDrawRepaintsOnlyTheClipRectangle)
{
    auto* container = new CViewContainer(CRect(0, 0, 200, 200), m_pFrame);
    container->setBackgroundColor(CColor{255, 0, 0, 255});
    m_pFrame->addView(container);
    // Puts red on the whole window first, so that pixels the clipped draw leaves alone can be told
    // from repainted ones.
    paint();
    container->setBackgroundColor(CColor{0, 0, 255, 255});
    ERect clip{10, 20, 60, 80};  // top, left, bottom, right
    m_effect.setEditorClipRect(&clip);
    ERect area{0, 0, 200, 200};
    m_editor.draw(&area);
    CPixels pixels;
    // Reads without paint(), which would invalidate the whole window and turn all of it blue.
    ASSERT_TRUE(paintAndRead(m_pFrame->getSystemWindow(), pixels));
    const CColor blue{0, 0, 255, 255};
    const CColor red{255, 0, 0, 255};
    // The right and bottom edges are exclusive: the clip covers columns 20 to 79 and rows 10 to
    // 59. Two corner pixels inside are blue, and the pixels just beyond each of the four sides are
    // still red.
    expectPixels(pixels, {{20, 10, blue}, {79, 59, blue}, {19, 10, red}, {20, 9, red}, {80, 30, red}, {30, 60, red}});
}
