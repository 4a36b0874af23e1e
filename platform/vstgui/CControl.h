#pragma once
// A view with a value (minimum 0 and maximum 1 unless set) that tells its listener of the
// user's changes and brackets them with beginEdit and endEdit, which reach the host through the
// frame's editor. Thread: GUI; setValue and setDirty may come from the host's parameter thread
// and only store. The control is dirty while its value differs from its old value.

#include "platform/vstgui/CControlListener.h"
#include "platform/vstgui/CView.h"

class CControl : public CView
{
public:
    static constexpr float kDefaultWheelInc = 0.1f;

    CControl(const CRect& size, CControlListener* listener = nullptr, int32_t tag = 0, CBitmap* background = nullptr);

    void draw(CDrawContext* context) override;
    bool isDirty() const override;
    // With false the old value takes the value, so the control is clean.
    void setDirty(bool dirty = true) override;
    bool isTypeOf(const char* name) const override;
    CView* newCopy() const override;

    virtual void setValue(float value) { m_fValue = value; }
    virtual float getValue() const { return m_fValue; }
    virtual void setMin(float minimum) { m_fMin = minimum; }
    virtual float getMin() const { return m_fMin; }
    virtual void setMax(float maximum) { m_fMax = maximum; }
    virtual float getMax() const { return m_fMax; }
    virtual void setOldValue(float value) { m_fOldValue = value; }
    virtual float getOldValue() const { return m_fOldValue; }
    virtual void setDefaultValue(float value) { m_fDefaultValue = value; }
    virtual float getDefaultValue() const { return m_fDefaultValue; }
    virtual void setTag(int32_t tag) { m_nTag = tag; }
    virtual int32_t getTag() const { return m_nTag; }
    // Clamps the value to [min, max].
    virtual void bounceValue();
    // The user starts and ends a change: the listener, then the frame's editor (the host).
    virtual void beginEdit();
    virtual void endEdit();
    virtual void setBackOffset(const CPoint& offset) { m_backOffset = offset; }
    virtual void setListener(CControlListener* listener) { m_pListener = listener; }
    virtual CControlListener* getListener() const { return m_pListener; }
    virtual void setWheelInc(float increment) { m_fWheelInc = increment; }
    virtual float getWheelInc() const { return m_fWheelInc; }

    bool isEditing() const noexcept { return m_nEditing > 0; }

protected:
    // The listener's valueChanged when the control is dirty.
    void notifyIfDirty();
    // After a wheel or key step: clamps the value and, when it changed, tells the listener inside
    // one beginEdit/endEdit gesture.
    void finishStep();
    // +1 for the up and right arrows, -1 for down and left, 0 for any other key.
    static float arrowKeyDirection(const VstKeyCode& keyCode) noexcept;
    // Range, value (as stored), default, wheel increment and transparency, for newCopy.
    void copyControlState(CControl& copy) const;

    CControlListener* m_pListener;
    int32_t m_nTag;
    std::atomic<float> m_fValue{0.0f};  // the parameter thread may store it
    std::atomic<float> m_fOldValue{1.0f};
    float m_fDefaultValue = 0.5f;
    float m_fMin = 0.0f;
    float m_fMax = 1.0f;
    float m_fWheelInc = kDefaultWheelInc;
    CPoint m_backOffset;
    int32_t m_nEditing = 0;
};
