/*
 * Keeps a bank of programs as one block of bytes and moves the parameter table's values between
 * it, the live plug-in and the host. A record holds one slot per table entry, in table order and
 * big-endian, with the program name in its last bytes. buildPrograms lays out the slots and must
 * run first, since no record is found while the bank is empty. Switching programs saves the old
 * record and loads the new one; the chunk calls exchange the same bytes with the host.
 */
#include "plugin_core/CPluginBasis.h"

#include "plugin_core/CEditorLink.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
constexpr bool kLittleEndian = std::endian::native == std::endian::little;
// The built-in factory bank as hexadecimal text; empty: the initial programs stay.
constexpr const char* kFactoryBankText = "";

// Swaps end for end: 0x11223344 becomes 0x44332211. Applying it twice gives the word back, so
// saving and loading share it.
constexpr std::uint32_t reversed(std::uint32_t word) noexcept
{
    return (word >> 24) | ((word >> 8) & 0x0000FF00u) | ((word << 8) & 0x00FF0000u) | (word << 24);
}

// Keeps a program load visible to the audio side, also when a setter throws.
class CProgramBusyScope
{
public:
    explicit CProgramBusyScope(COpcodesBasis& table) noexcept : m_table(table) { m_table.raiseProgramBusy(); }
    ~CProgramBusyScope() { m_table.lowerProgramBusy(); }
    // A copy would lower the busy mark a second time when it is destroyed.
    CProgramBusyScope(const CProgramBusyScope&) = delete;
    CProgramBusyScope& operator=(const CProgramBusyScope&) = delete;

private:
    COpcodesBasis& m_table;
};
}  // namespace

void CPluginBasis::swapBytes32(std::uint32_t* word) noexcept
{
    if (word)
        *word = reversed(*word);
}

void CPluginBasis::swapBytes32Array(void* data, int byteSize) noexcept
{
    // A size that is not a multiple of 4 leaves the bytes as they are; saving and loading skip the
    // swap alike, so such data still matches.
    if (!data || byteSize <= 0 || byteSize % 4 != 0)
        return;
    auto* bytes = static_cast<std::uint8_t*>(data);
    for (int i = 0; i < byteSize; i += 4)
    {
        std::uint32_t word;
        std::memcpy(&word, bytes + i, 4);
        word = reversed(word);
        std::memcpy(bytes + i, &word, 4);
    }
}

std::uint8_t* CPluginBasis::programRecord(int program) noexcept
{
    if (m_pBank.empty() || program < 0 || program >= m_nPrograms)
        return nullptr;
    return m_pBank.data() + std::size_t(program) * std::size_t(m_nProgramSize);
}

char* CPluginBasis::programName(int program) noexcept
{
    std::uint8_t* record = programRecord(program);
    return record ? reinterpret_cast<char*>(record + m_nProgramSize - m_nProgramNameSize) : nullptr;
}

void CPluginBasis::buildPrograms()
{
    const int entries = std::max(m_nStoredOpcodes, 0);
    m_vEntryOffsets.assign(std::size_t(entries), 0);
    m_vEntrySizes.assign(std::size_t(entries), 0);
    int offset = 0;
    // Slots follow each other without gaps: sizes 4, 4 and 16 give offsets 0, 4 and 8, and the
    // name starts at byte 24.
    for (int i = 0; i < entries; ++i)
    {
        m_vEntryOffsets[std::size_t(i)] = offset;
        m_vEntrySizes[std::size_t(i)] = m_pOpcodes ? m_pOpcodes->getDataSize(i) : 0;
        offset += m_vEntrySizes[std::size_t(i)];
    }
    m_nProgramSize = offset + m_nProgramNameSize;
    m_pBank.assign(std::size_t(std::max(m_nPrograms, 0)) * std::size_t(m_nProgramSize), 0);

    for (int p = 0; p < m_nPrograms; ++p)
    {
        // Each record receives the values live at this moment, so the programs start out alike
        // except for their names.
        saveProgram(p);
        std::snprintf(programName(p), std::size_t(m_nProgramNameSize), "Init %d", p + 1);
    }
    loadFactoryBank();
    if (editor)
        setProgram(0);
}

// A table entry redeclared after the bank was built keeps its slot: at most the slot's bytes are
// copied, and a slot too small for a value stays unused.
void CPluginBasis::saveProgram(int program)
{
    std::uint8_t* record = programRecord(program);
    if (!record || !m_pOpcodes)
        return;
    for (int i = 0; i < int(m_vEntryOffsets.size()); ++i)
    {
        std::uint8_t* slot = record + m_vEntryOffsets[std::size_t(i)];
        const int size = m_vEntrySizes[std::size_t(i)];
        if (m_pOpcodes->isData(i))
        {
            if (size == 0)
                continue;
            m_pOpcodes->getData(i, slot, size, 0);
            if (kLittleEndian)
                swapBytes32Array(slot, size);
            continue;
        }
        if (size < int(sizeof(std::uint32_t)))
            continue;
        std::uint32_t word = std::bit_cast<std::uint32_t>(getParameter(i));
        if (kLittleEndian)
            swapBytes32(&word);
        std::memcpy(slot, &word, sizeof word);
    }
}

void CPluginBasis::loadProgram(int program)
{
    std::uint8_t* record = programRecord(program);
    if (!record || !m_pOpcodes)
        return;
    // The record stays in big-endian order; values are converted on the way out.
    CProgramBusyScope busy(*m_pOpcodes);
    std::vector<std::uint8_t> data;
    for (int i = 0; i < int(m_vEntryOffsets.size()); ++i)
    {
        const std::uint8_t* slot = record + m_vEntryOffsets[std::size_t(i)];
        const int size = m_vEntrySizes[std::size_t(i)];
        if (m_pOpcodes->isData(i))
        {
            if (size == 0)
                continue;
            data.assign(slot, slot + size);
            if (kLittleEndian)
                swapBytes32Array(data.data(), size);
            m_pOpcodes->setData(i, data.data(), size, 0);
            if (editorLink())
                editorLink()->onPluginMessage(i, data.data(), size);
            continue;
        }
        if (size < int(sizeof(std::uint32_t)))
            continue;
        std::uint32_t word;
        std::memcpy(&word, slot, sizeof word);
        if (kLittleEndian)
            swapBytes32(&word);
        float value = std::bit_cast<float>(word);
        // A NaN compares false with both limits and would slip through the clamp below, so
        // non-finite values are dropped here and the entry keeps its present value.
        if (!std::isfinite(value))
            continue;
        if (i >= m_nVstParameters)
        {
            // Host parameters are kept in 0..1 by setParameter; natural values in the range.
            const OpcodeDesc& entry = m_pOpcodes->m_pOpcodes[std::size_t(i)];
            value = value < entry.min ? entry.min : value > entry.max ? entry.max : value;
        }
        setParameter(i, value);
    }
}

void CPluginBasis::setProgram(VstInt32 program)
{
    if (program < 0 || program >= m_nPrograms)
        return;
    // The outgoing program is saved before the load overwrites the live values, otherwise edits
    // made since the last save would be lost. curProgram moves on last, so it still names the old
    // program if the load throws.
    saveProgram(curProgram);
    loadProgram(program);
    curProgram = program;
}

void CPluginBasis::setProgramName(char* name)
{
    char* field = programName(curProgram);
    if (!name || !field)
        return;
    const std::size_t length = strnlen(name, std::size_t(m_nProgramNameSize - 1));
    std::memcpy(field, name, length);
    field[length] = '\0';
}

void CPluginBasis::getProgramNameAt(char* name, int program)
{
    if (!name)
        return;
    *name = '\0';
    const char* field = programName(program);
    if (!field)
        return;
    // The caller's buffer must hold kVstMaxProgNameLen bytes, zero included; a longer stored name
    // is cut to fit.
    const std::size_t length = strnlen(field, std::size_t(kVstMaxProgNameLen - 1));
    std::memcpy(name, field, length);
    name[length] = '\0';
}

void CPluginBasis::getProgramName(char* name)
{
    getProgramNameAt(name, curProgram);
}

bool CPluginBasis::getProgramNameIndexed(VstInt32 /*category*/, VstInt32 index, char* text)
{
    if (!text || !programName(index))
        return false;
    getProgramNameAt(text, index);
    return true;
}

VstInt32 CPluginBasis::getChunk(void** data, bool isPreset)
{
    if (!data)
        return 0;
    *data = nullptr;
    std::uint8_t* record = programRecord(curProgram);
    if (!record)
        return 0;
    // Changes made since the last save exist only in the live table, so they are written to the
    // record first. The host gets a pointer into the bank itself, not a copy, and buildPrograms
    // may invalidate it by reassigning the bank.
    saveProgram(curProgram);
    if (isPreset)
    {
        *data = record;
        return m_nProgramSize;
    }
    *data = m_pBank.data();
    return VstInt32(m_pBank.size());
}

VstInt32 CPluginBasis::setChunk(void* data, VstInt32 byteSize, bool isPreset)
{
    std::uint8_t* record = programRecord(curProgram);
    if (!data || !record)
        return 0;
    // The size must match exactly: with 16 programs of 52 bytes, 52 for a preset and 832 for the
    // bank. A chunk of another size is ignored, and the result is 0 either way.
    const std::size_t expected = isPreset ? std::size_t(m_nProgramSize) : m_pBank.size();
    if (byteSize < 0 || std::size_t(byteSize) != expected)
        return 0;
    // The host may hand back the very block getChunk gave it.
    std::memmove(isPreset ? record : m_pBank.data(), data, expected);
    // A name from outside may lack its zero.
    for (int p = isPreset ? curProgram : 0; p < (isPreset ? curProgram + 1 : m_nPrograms); ++p)
        programName(p)[m_nProgramNameSize - 1] = '\0';
    // loadProgram is called directly because setProgram would first save the live values over the
    // record that has just arrived.
    loadProgram(curProgram);
    return 0;
}

void CPluginBasis::loadFactoryBank()
{
    applyFactoryText(kFactoryBankText);
}

void CPluginBasis::applyFactoryText(const char* text)
{
    if (!text || m_pBank.empty() || std::strlen(text) != 2 * m_pBank.size())
        return;
    // Decoding goes to a separate buffer, so a bad digit halfway leaves the programs untouched.
    std::vector<std::uint8_t> bank(m_pBank.size());
    for (std::size_t i = 0; i < bank.size(); ++i)
    {
        const char* pair = text + 2 * i;
        const auto [end, error] = std::from_chars(pair, pair + 2, bank[i], 16);
        // The pair 3F gives 63; 3G parses as 3 but stops after one character, which the test on
        // end catches.
        if (error != std::errc() || end != pair + 2)
            return;
    }
    setChunk(bank.data(), VstInt32(bank.size()), false);
}
