#pragma once
// The control surface as the editor description places it: controls by name with their bound
// parameters, read once from the plain description text through the editor's own reader.
// Thread: the painter's single thread. Lookups of names the text lacks throw.

#include "editor/description/ControlDesc.h"
#include "plugin_core/OpcodeDesc.h"

#include <string>
#include <vector>

class CDescriptionLayout
{
public:
    explicit CDescriptionLayout(const std::string& path);

    const ControlDesc& control(const std::string& name) const;
    // The parameter the control is bound to.
    const OpcodeDesc& parameterOf(const ControlDesc& control) const;

private:
    std::vector<ControlDesc> m_vControls;
    std::vector<OpcodeDesc> m_vOpcodes;
};
