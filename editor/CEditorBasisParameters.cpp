// Parameter traffic of the editor base: the host's values into the controls, the controls'
// changes to the plug-in, edit gestures, the track offset, value texts and the key hook.

#include "editor/CEditorBasis.h"

#include "editor/EditorText.h"
#include "editor/description/DescriptionValues.h"
#include "platform/vst/AudioEffectX.h"
#include "platform/vstgui/CControl.h"
#include "platform/vstgui/CFrame.h"
#include "platform/win32/message_box.h"
#include "platform/win32/win32_api.h"
#include "plugin_core/CPluginBasis.h"

#include <cstring>

namespace
{
constexpr char kVstParametersNotSet[] =
    "m_nVstParameters not set. \n Please set m_nVstParameters = kNumControlsVST in Editor\n or call 20 ;)";
constexpr char kWarningTitle[] = "Warning!";
constexpr int kValueTextDecimals = 1;

// The editor of the frame a control lives in, when it is one of ours.
CEditorBasis* editorOf(void* userData)
{
    // The cast checks nothing, so the pointer must have been a CView* when it was registered as
    // user data. A view that is not in a frame yields null.
    auto* view = static_cast<CView*>(userData);
    if (view == nullptr || view->getFrame() == nullptr)
        return nullptr;
    // An editor of another class also ends up as null here, so the callbacks below simply do
    // nothing for it.
    return dynamic_cast<CEditorBasis*>(view->getFrame()->getEditor());
}
}  // namespace

CEditorBasis::CInsideEditor::CInsideEditor(const CEditorBasis& editor) noexcept : m_editor(editor)
{
    // Raised before the flag is read: close clears the flag before it reads the count, so
    // either this entry sees the flag cleared or close sees it inside.
    m_editor.m_nInsideEditor.fetch_add(1);
    // Read once and kept for the guard's lifetime: a method that entered while the controls were
    // built goes on working with them until it returns.
    m_bBuilt = m_editor.m_bControlsBuilt.load();
}

CEditorBasis::CInsideEditor::~CInsideEditor()
{
    // Runs on every way out of the guarded method, early returns included, so the count cannot
    // stay raised.
    m_editor.m_nInsideEditor.fetch_sub(1);
}

CControl* CEditorBasis::controlAt(int index) const noexcept
{
    // The type name is asked before the static_cast, because the view at an index may be a plain
    // view with no value; such a view counts as null.
    CView* view = getControlView(index);
    return view != nullptr && view->isTypeOf("CControl") ? static_cast<CControl*>(view) : nullptr;
}

int CEditorBasis::effectiveParameter(const ControlDesc& record) const noexcept
{
    // Only parameters that exist per track move with the offset: with an offset of 2, parameter 5
    // becomes 7 if it has tracks and stays 5 if not. A negative number passes through unchanged.
    const int parameter = record.parameter;
    if (parameter >= 0 && m_pOpcodes != nullptr && m_pOpcodes->getNumTracks(parameter) > 0)
        return parameter + m_nTrackOffset.load();
    return parameter;
}

void CEditorBasis::setParameter(VstInt32 index, float value)
{
    // Must come before the records and views are touched and stay alive for the whole loop.
    const CInsideEditor inside(*this);
    if (!inside || m_pOpcodes == nullptr)
        return;
    // The loop does not stop at the first match, since several controls can show one parameter, as
    // the buttons of a group do.
    for (int i = 0; i < m_nControlDescs; ++i)
    {
        const ControlDesc& record = m_vControlDescs[std::size_t(i)];
        CControl* control = controlAt(i);
        if (control == nullptr || effectiveParameter(record) != index)
            continue;
        // A group button ignores the value passed in and compares the parameter's current natural
        // value with its own position, so that value must be stored before this call. At 2.0 the
        // button with position 2 gets 1 and its neighbours get 0.
        if (record.groupPosition >= 0)
            control->setValue(m_pOpcodes->getValue(index) == float(record.groupPosition) ? 1.0f : 0.0f);
        else if (!record.normalised)
            control->setValue(m_pOpcodes->denormalize(index, value));
        else
            control->setValue(value);
        control->setDirty();
    }
}

void CEditorBasis::onPluginMessage(int, void*, int) {}

void CEditorBasis::setSampleRate(float) {}

void CEditorBasis::valueChanged(CControl* control)
{
    if (control == nullptr || effect == nullptr || m_pOpcodes == nullptr)
        return;
    // A control's tag is its index in the record table, not a parameter number; the parameter
    // comes from the record found with it.
    const int tag = control->getTag();
    float value = control->getValue();
    if (tag < 0 || tag >= m_nControlDescs)
        return;
    const ControlDesc& record = m_vControlDescs[std::size_t(tag)];
    const int parameter = effectiveParameter(record);
    if (parameter < 0)
        return;
    // A table-only entry takes its natural value: a group stores its button's position as is.
    if (record.groupPosition >= 0)
        value = parameter < m_nVstParameters ? m_pOpcodes->normalize(parameter, float(record.groupPosition))
                                             : float(record.groupPosition);
    else if (!record.normalised)
        value = m_pOpcodes->normalize(parameter, value);
    // Parameters below m_nVstParameters are known to the host and go through it, so that it can
    // record the change. Higher ones exist only in the plug-in's own table and are set directly:
    // with a count of 10, parameter 12 takes the second path.
    if (parameter < m_nVstParameters)
        effect->setParameterAutomated(parameter, value);
    else
        effect->setParameter(parameter, value);
    if (m_nVstParameters == 0)
        platform::messageBox(kVstParametersNotSet, kWarningTitle, MB_ICONERROR | MB_TOPMOST);
}

int CEditorBasis::getControlParameter(int index) const
{
    // The number as written in the record, without the track offset; editedParameter gives the
    // shifted one.
    return index >= 0 && index < m_nControlDescs ? m_vControlDescs[std::size_t(index)].parameter : -1;
}

int CEditorBasis::editedParameter(int index) const noexcept
{
    if (index < 0 || index >= m_nControlDescs)
        return -1;
    // The limit is tested after the shift: with 10 host parameters, a per-track parameter 8 at
    // offset 3 becomes 11 and gives -1, so no gesture is sent for it.
    const int parameter = effectiveParameter(m_vControlDescs[std::size_t(index)]);
    return parameter >= 0 && parameter < m_nVstParameters ? parameter : -1;
}

void CEditorBasis::beginControlEdit(int index)
{
    auto* host = dynamic_cast<AudioEffectX*>(effect);
    // Worked out anew here and in endControlEdit, so the track offset has to stay the same between
    // the two for the host to see a matching pair.
    const int parameter = editedParameter(index);
    if (host != nullptr && parameter >= 0)
        host->beginEdit(parameter);
}

void CEditorBasis::endControlEdit(int index)
{
    auto* host = dynamic_cast<AudioEffectX*>(effect);
    const int parameter = editedParameter(index);
    if (host != nullptr && parameter >= 0)
        host->endEdit(parameter);
}

void CEditorBasis::automateGesture(int parameter, float value)
{
    // Sends begin, value and end in one go for a change that has no mouse press and release around
    // it. The parameter is used as given, with neither track offset nor range check, so the caller
    // passes the final number.
    if (effect == nullptr)
        return;
    auto* host = dynamic_cast<AudioEffectX*>(effect);
    if (host != nullptr)
        host->beginEdit(parameter);
    effect->setParameterAutomated(parameter, value);
    if (host != nullptr)
        host->endEdit(parameter);
}

void CEditorBasis::beginEdit(int32_t tag)
{
    beginControlEdit(tag);
}

void CEditorBasis::endEdit(int32_t tag)
{
    endControlEdit(tag);
}

void CEditorBasis::setTrackOffset(int offset)
{
    // Stored before the refresh, because setParameter finds its controls through
    // effectiveParameter: with offset 2, the call for parameter 7 matches the record holding 5
    // only once the new offset is in place.
    m_nTrackOffset.store(offset);
    if (m_pOpcodes == nullptr)
        return;
    for (int i = 0; i < m_nControlDescs; ++i)
    {
        const int parameter = m_vControlDescs[std::size_t(i)].parameter;
        // Parameters without tracks keep their number and need no refresh.
        if (getControlView(i) != nullptr && parameter >= 0 && m_pOpcodes->getNumTracks(parameter) > 0)
            setParameter(parameter + offset, m_pOpcodes->getNormalized(parameter + offset));
    }
}

void CEditorBasis::valueToText(float value, char* text, int)
{
    // The buffer must have room for kValueTextSize characters.
    if (text != nullptr)
        formatFixed(value, kValueTextDecimals, text, kValueTextSize);
}

void CEditorBasis::convertEditText(char* input, char* output, int)
{
    // When both pointers are the same buffer the text is already in place, and copying it onto
    // itself is avoided.
    if (input != nullptr && output != nullptr && input != output)
        copyText(output, kValueTextSize, input);
}

void CEditorBasis::displayConvertCallback(float value, char* text, void* control)
{
    // The user data is the control itself, and its frame leads to the editor. Without one the text
    // buffer is left untouched. A view that is no CControl has no tag and is reported as -1.
    if (CEditorBasis* editor = editorOf(control))
        editor->valueToText(
            value, text,
            static_cast<CView*>(control)->isTypeOf("CControl") ? static_cast<CControl*>(control)->getTag() : -1);
}

void CEditorBasis::textEditCallback(char* input, char* output, void* control)
{
    if (CEditorBasis* editor = editorOf(control))
        editor->convertEditText(
            input, output,
            static_cast<CView*>(control)->isTypeOf("CControl") ? static_cast<CControl*>(control)->getTag() : -1);
}

bool CEditorBasis::onKeyDown(VstKeyCode& keyCode)
{
    // A missing effect or one of another class gives false, the same as a key the plug-in did not
    // use.
    auto* plugin = dynamic_cast<CPluginBasis*>(effect);
    return plugin != nullptr && plugin->onKeyDown(keyCode);
}
