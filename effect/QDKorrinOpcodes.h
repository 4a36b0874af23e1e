#pragma once

#include "plugin_core/COpcodesBasis.h"

// The effect's parameter table: kNumOpcodes entries, filled from the description.
class QDKorrinOpcodes : public COpcodesBasis
{
public:
    explicit QDKorrinOpcodes(int count);
    ~QDKorrinOpcodes() override;
};
