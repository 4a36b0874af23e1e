/*
 * Hands the entry count to the base table and adds nothing.
 */
#include "effect/QDKorrinOpcodes.h"

QDKorrinOpcodes::QDKorrinOpcodes(int count) : COpcodesBasis(count) {}

QDKorrinOpcodes::~QDKorrinOpcodes() = default;
