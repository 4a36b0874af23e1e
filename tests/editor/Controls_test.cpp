// The framework's own controls without a window: the log knob's mapping and mouse, the number
// field, the peak meter's timing with an injected clock, the about box's hit test.

#include "editor/CAboutBox.h"
#include "editor/CLogKnob.h"
#include "editor/CNumberEdit.h"
#include "editor/CVuMeterPH.h"
#include "platform/vstgui/CBitmap.h"
#include "platform/vstgui/COwned.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
class CCountingListener : public CControlListener
{
public:
    void valueChanged(CControl* control) override { values.push_back(control->getValue()); }
    void controlBeginEdit(CControl*) override { ++begins; }
    void controlEndEdit(CControl*) override { ++ends; }

    std::vector<float> values;
    int begins = 0;
    int ends = 0;
};

uint32_t g_nNow = 0;
uint32_t testClock()
{
    return g_nNow;
}

const CRect kKnobSize(0, 0, 40, 40);
}  // namespace

TEST(LogKnob, StoresPositionsAndAnswersValues)
{
    CCountingListener listener;
    auto knob = makeOwned<CLogKnob>(kKnobSize, &listener, 0, nullptr, nullptr, CPoint(0, 0), 1.0f);  // base 1: 2
    knob->setValue(0.5f);
    EXPECT_NEAR(0.5849625f, knob->getPosition(), 1e-5f);
    EXPECT_NEAR(0.5f, knob->getValue(), 1e-6f);
    knob->setValue(3.0f);
    EXPECT_EQ(1.0f, knob->getValue());  // clamped
    knob->setValue(0.5f);
    knob->setDefaultValue(0.25f);

    knob->setLogBase(10.0f);  // values stay, positions move
    EXPECT_NEAR(0.5f, knob->getValue(), 1e-5f);
    EXPECT_NEAR(0.25f, knob->getDefaultValue(), 1e-5f);
    EXPECT_NEAR(std::log10(5.5f), knob->getPosition(), 1e-5f);

    const float position = knob->getPosition();
    knob->setMax(2.0f);  // the position stays, the value changes
    EXPECT_EQ(position, knob->getPosition());
    EXPECT_NE(0.5f, knob->getValue());

    knob->setMin(2.0f);  // empty range: everything is the minimum, never NaN
    knob->setValue(7.0f);
    EXPECT_EQ(2.0f, knob->getValue());
}

TEST(LogKnob, LinearDragsAndTheResetClick)
{
    CCountingListener listener;
    auto knob = makeOwned<CLogKnob>(kKnobSize, &listener, 0, nullptr, nullptr, CPoint(0, 0), 2.0f);
    knob->setDefaultValue(0.75f);
    const long left = kLButton;
    const long linear = kLButton | kAlt;  // circular without a frame; alt swaps to linear

    CPoint p(20, 220);
    knob->onMouseDown(p, left);
    EXPECT_EQ(1, listener.begins);
    CPoint same(20, 220);
    knob->onMouseMoved(same, linear);
    EXPECT_TRUE(listener.values.empty());  // no move: no change, no call
    CPoint up(20, 120);
    knob->onMouseMoved(up, linear);  // 100 of 200 pixels: half the positions
    EXPECT_NEAR(0.5f, knob->getPosition(), 1e-6f);
    EXPECT_NEAR(std::pow(2.0f, 0.5f) - 1.0f, listener.values.back(), 1e-6f);
    CPoint top(20, 0);
    knob->onMouseMoved(top, linear);  // past the top: held at the bound
    EXPECT_EQ(1.0f, knob->getPosition());
    CPoint back(20, 20);
    knob->onMouseMoved(back, linear);  // leaves the bound at once
    EXPECT_NEAR(0.9f, knob->getPosition(), 1e-6f);
    knob->onMouseUp(back, left);
    EXPECT_EQ(1, listener.ends);

    CPoint shifted(0, 300);
    knob->onMouseDown(shifted, left);
    knob->setValue(0.0f);
    CPoint fine(0, 150);
    knob->onMouseMoved(fine, linear | kShift);  // 300 pixels for the whole range with shift
    EXPECT_NEAR(0.5f, knob->getPosition(), 1e-6f);
    knob->onMouseUp(fine, left);

    const std::size_t calls = listener.values.size();
    CPoint any(5, 5);
    knob->onMouseDown(any, kLButton | kControl);
    EXPECT_NEAR(0.75f, knob->getValue(), 1e-6f);
    EXPECT_EQ(calls + 1, listener.values.size());
    EXPECT_EQ(3, listener.begins);  // the reset is a gesture of its own, ended at once
    EXPECT_EQ(3, listener.ends);
    knob->onMouseUp(any, kLButton);  // its release ends nothing
    EXPECT_EQ(3, listener.ends);
    knob->onMouseDown(any, kLButton | kControl);  // already at the default: nothing at all
    knob->onMouseUp(any, kLButton);
    EXPECT_EQ(calls + 1, listener.values.size());
    EXPECT_EQ(3, listener.begins);
    EXPECT_EQ(3, listener.ends);
}

TEST(AnimLogKnob, DrawsWithoutAStripAndNeverLoops)
{
    // Degenerate strips: no image height, one image; drawing must return.
    for (const int images : {0, 1})
    {
        auto knob = makeOwned<CAnimLogKnob>(kKnobSize, nullptr, 0, images, 0, nullptr, CPoint(0, 0), 2.0f);
        knob->setValue(0.7f);
        knob->draw(nullptr);
        EXPECT_FALSE(knob->isDirty());
        EXPECT_TRUE(knob->isTypeOf("CLogKnob"));
        EXPECT_TRUE(knob->isTypeOf("CKnob"));
    }
}

TEST(NumberEdit, NaturalValuesTextsAndNormalisedExchange)
{
    CCountingListener listener;
    auto edit = makeOwned<CNumberEdit>(CRect(0, 0, 40, 12), &listener, 1, "1,5", nullptr, 0);
    edit->setMin(0.0f);
    edit->setMax(10.0f);
    EXPECT_FLOAT_EQ(1.5f, edit->getNaturalValue());
    EXPECT_FLOAT_EQ(0.15f, edit->getValue());

    edit->setMin(10.0f);
    edit->setMax(20000.0f);
    edit->setText("50000");
    EXPECT_FLOAT_EQ(1.0f, edit->getValue());
    edit->setText("5");
    EXPECT_FLOAT_EQ(0.0f, edit->getValue());
    edit->setText("no digits");
    EXPECT_FLOAT_EQ(10.0f, edit->getNaturalValue());

    edit->setMin(0.0f);
    edit->setMax(100.0f);
    edit->setValueTextConvert([](float value, char* text, void*) { std::snprintf(text, 256, "%g Hz", value); },
                              nullptr);
    edit->setValue(0.5f);
    EXPECT_FLOAT_EQ(50.0f, edit->getNaturalValue());  // the text follows the value when read
    char text[256];
    edit->getText(text);
    EXPECT_STREQ("50 Hz", text);

    edit->setText("150");
    edit->applyText();  // unclamped until read
    EXPECT_FLOAT_EQ(1.0f, edit->getValue());

    edit->setMin(3.0f);
    edit->setMax(3.0f);
    EXPECT_EQ(0.0f, edit->getValue());  // empty range: 0, never NaN

    char input[256] = "12,345";
    char output[256] = {};
    CNumberEdit::defaultEditConvert(input, output);
    EXPECT_STREQ("12.3", input);
    EXPECT_STREQ("12.3", output);
    EXPECT_TRUE(edit->isTypeOf("CNumberEdit"));
    EXPECT_TRUE(edit->isTypeOf("CParamDisplay"));
}

TEST(VuMeterPH, ClockMapAndReferences)
{
    // Without bitmaps nothing is drawn and no time passes.
    auto blind = makeOwned<CVuMeterPH>(CRect(0, 0, 10, 100), nullptr, nullptr, 100, 2);
    blind->setClock(testClock);
    g_nNow = 5000;
    blind->setValue(1.0f);
    blind->draw(nullptr);
    EXPECT_EQ(0.0f, blind->getOldValue());

    CBitmap lit{CResourceDescription(1005)};  // 60 x 100
    auto meter = makeOwned<CVuMeterPH>(CRect(0, 0, 60, 100), &lit, nullptr, 100, 2);
    meter->setClock(testClock);
    g_nNow = 1000;
    meter->elapsedSeconds();             // the clock starts here
    EXPECT_EQ(2, lit.getNbReference());  // the meter holds its own reference
    g_nNow = 2000;
    EXPECT_FLOAT_EQ(1.0f, meter->elapsedSeconds());
    g_nNow = 1500;  // the clock's difference is modulo 2^32
    EXPECT_NEAR(4294967.0f, meter->elapsedSeconds(), 1.0f);

    const float pairs[] = {1.0f, 1.0f, 0.5f, 0.1f, 0.0f, 0.0f};
    meter->setMapTable(pairs, 0);
    meter->setValue(0.55f);
    EXPECT_FLOAT_EQ(0.55f, meter->getValue());  // no map yet
    meter->setMapTable(pairs, 101);             // more pairs than LEDs: ignored
    meter->setMapTable(pairs, 3);
    meter->setValue(0.55f);
    EXPECT_FLOAT_EQ(0.75f, meter->getValue());
    EXPECT_TRUE(meter->isTypeOf("CVuMeterPH"));
    EXPECT_FALSE(meter->isTypeOf("CVuMeter"));
}

TEST(AboutBox, HitsItsBoxOrEverythingWhileShownAndCutsLongLines)
{
    auto box = makeOwned<CAboutBox>(CRect(10, 10, 20, 20), nullptr, 0, nullptr, CRect(0, 0, 45, 51), CPoint(0, 0));
    EXPECT_TRUE(box->hitTest(CPoint(20, 20), kLButton));  // edges included
    EXPECT_FALSE(box->hitTest(CPoint(21, 20), kLButton));
    EXPECT_FALSE(box->hitTest(CPoint(15, 15), kRButton));
    box->setValue(1.0f);
    EXPECT_TRUE(box->hitTest(CPoint(40, 40), kRButton));

    const std::string ascii(200, 'a');
    box->setTextLine(0, ascii.c_str(), CRect(0, 0, 40, 10), CColor{}, 1);
    EXPECT_EQ(127u, std::strlen(box->getTextLine(0).text));
    std::string accents;
    for (int i = 0; i < 70; ++i)
        accents += "\xC3\xA9";  // 140 bytes: cut before a letter, not inside it
    box->setTextLine(1, accents.c_str(), CRect(0, 0, 40, 10), CColor{}, 0);
    EXPECT_EQ(126u, std::strlen(box->getTextLine(1).text));
    EXPECT_FALSE(box->getTextLine(1).enabled);
}
