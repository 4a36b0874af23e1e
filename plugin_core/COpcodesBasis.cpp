/*
 * Keeps a table of parameters, each with an atomic value and, for larger entries, a block of
 * bytes. Values are stored in natural units and converted to and from the normalised range on
 * request. Writers store first and then mark a tracked entry as changed; the reading calls that
 * clear do so before they read, so a change made meanwhile is not missed. m_nChanged counts the
 * marked entries, and two more counters track nested busy periods of the editor and of program
 * loading.
 */
#include "plugin_core/COpcodesBasis.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// An entry of this size holds just its float value; addOpcode gives a byte buffer only to larger
// ones.
constexpr int kPlainSize = 4;
constexpr int kCopiedTextBytes = 62;
constexpr float kZeroSnap = -1e-6f;

void copyText(char (&field)[OpcodeDesc::kTextSize], const char* text)
{
    // Zeroed first because strncpy adds no terminator when the text fills all the bytes it may
    // copy.
    std::memset(field, 0, sizeof field);
    if (text)
        std::strncpy(field, text, kCopiedTextBytes);
}

// Lowers a counter by one but not below zero, which a plain fetch_sub could do when calls are
// unmatched. A failed exchange reloads current, so the test is repeated on the new count.
template <typename T>
void lowerToZero(std::atomic<T>& count) noexcept
{
    T current = count.load(std::memory_order_relaxed);
    while (current > 0 && !count.compare_exchange_weak(current, T(current - 1), std::memory_order_acq_rel))
    {
    }
}
}  // namespace

// A negative count gives an empty table, in which every index is invalid.
COpcodesBasis::COpcodesBasis(int count)
    : m_ppData(std::size_t(std::max(count, 0))), m_nOpcodes(std::max(count, 0)), m_pOpcodes(std::size_t(m_nOpcodes))
{
}

COpcodesBasis::~COpcodesBasis() = default;

void COpcodesBasis::setValue(int index, float natural)
{
    if (!isValidIndex(index))
        return;
    OpcodeDesc& entry = m_pOpcodes[std::size_t(index)];
    entry.value.store(natural);
    if (entry.tracked)
        markChanged(index);
}

float COpcodesBasis::getValue(int index) const
{
    return isValidIndex(index) ? m_pOpcodes[std::size_t(index)].value.load() : 0.0f;
}

float COpcodesBasis::getValueAndClear(int index)
{
    if (!isValidIndex(index))
        return 0.0f;
    // Cleared before the read: a value stored meanwhile keeps its flag or is the one read.
    if (m_pOpcodes[std::size_t(index)].tracked)
        clearChanged(index);
    return getValue(index);
}

// The result is not clamped. With min 20 and max 120, invRange is 0.01 and 70 gives 0.5; 130 gives
// 1.1.
float COpcodesBasis::normalize(int index, float natural) const
{
    if (!isValidIndex(index))
        return 0.0f;
    const OpcodeDesc& entry = m_pOpcodes[std::size_t(index)];
    return (natural - entry.min) * entry.invRange;
}

float COpcodesBasis::denormalize(int index, float normalized) const
{
    if (!isValidIndex(index))
        return 0.0f;
    const OpcodeDesc& entry = m_pOpcodes[std::size_t(index)];
    // A stepped entry is rounded to the nearest step: with min 0, max 10 and step 2 there are 5
    // steps, so 0.5 gives 2.5, rounds to 3 and returns 6. Reading it back normalised then gives
    // 0.6.
    if (entry.numSteps > 0.0f)
    {
        const float scaled = entry.numSteps * normalized;
        const double steps = std::floor(double(scaled) + 0.5);
        const float result = float(steps) * entry.step + entry.min;
        if (entry.min == 0.0f && std::fabs(result) - entry.step < kZeroSnap)
            return 0.0f;
        return result;
    }
    return entry.min + (entry.max - entry.min) * normalized;
}

void COpcodesBasis::setNormalized(int index, float normalized)
{
    if (isValidIndex(index))
        setValue(index, denormalize(index, normalized));
}

float COpcodesBasis::getNormalized(int index) const
{
    return isValidIndex(index) ? normalize(index, getValue(index)) : 0.0f;
}

float COpcodesBasis::getNormalizedAndClear(int index)
{
    return isValidIndex(index) ? normalize(index, getValueAndClear(index)) : 0.0f;
}

float COpcodesBasis::getDefaultNormalized(int index) const
{
    return isValidIndex(index) ? normalize(index, m_pOpcodes[std::size_t(index)].defaultValue) : 0.0f;
}

// The bytes a copy may touch, or 0 if the request is invalid. Size 0 asks for the whole entry, and
// the rest of the buffer is the limit: 8 bytes at offset 12 of a 16-byte entry give 4.
int COpcodesBasis::dataBytes(int index, int size, int offset) const
{
    if (!isValidIndex(index) || offset < 0 || size < 0)
        return 0;
    const int buffer = int(m_ppData[std::size_t(index)].size());
    if (offset >= buffer)
        return 0;
    const int wanted = size == 0 ? getDataSize(index) : size;
    return std::min(wanted, buffer - offset);
}

void COpcodesBasis::setData(int index, const void* source, int size, int offset)
{
    const int bytes = dataBytes(index, size, offset);
    if (bytes <= 0 || !source)
        return;
    std::memcpy(m_ppData[std::size_t(index)].data() + offset, source, std::size_t(bytes));
    // Marked after the copy, so a reader that sees the flag finds the new bytes. A refused copy
    // marks nothing.
    if (m_pOpcodes[std::size_t(index)].tracked)
        markChanged(index);
}

void COpcodesBasis::getData(int index, void* destination, int size, int offset) const
{
    const int bytes = dataBytes(index, size, offset);
    if (bytes <= 0 || !destination)
        return;
    std::memcpy(destination, m_ppData[std::size_t(index)].data() + offset, std::size_t(bytes));
}

void COpcodesBasis::getDataAndClear(int index, void* destination, int size, int offset)
{
    if (!isValidIndex(index))
        return;
    // Cleared before the copy, so data written later sets the flag again and is read next time.
    if (m_pOpcodes[std::size_t(index)].tracked)
        clearChanged(index);
    getData(index, destination, size, offset);
}

// Any size other than 4 counts as data, even 0, for which there is no buffer and the data calls
// copy nothing.
bool COpcodesBasis::isData(int index) const
{
    return isValidIndex(index) && m_pOpcodes[std::size_t(index)].size != kPlainSize;
}

int COpcodesBasis::getDataSize(int index) const
{
    return isValidIndex(index) ? std::max(m_pOpcodes[std::size_t(index)].size, 0) : 0;
}

void COpcodesBasis::markChanged(int index)
{
    if (!isValidIndex(index))
        return;
    // Counted before the flag is set, so a reader that clears the flag always finds the count.
    m_nChanged.fetch_add(1, std::memory_order_acq_rel);
    // If the flag was already set, the extra count is taken back: marking an entry twice moves the
    // count from 0 to 1, then to 2 and back to 1.
    if (m_pOpcodes[std::size_t(index)].changed.exchange(1, std::memory_order_acq_rel) != 0)
        m_nChanged.fetch_sub(1, std::memory_order_acq_rel);
}

void COpcodesBasis::clearChanged(int index)
{
    if (!isValidIndex(index))
        return;
    // Of several threads clearing the same flag, only the one that finds it set lowers the count.
    if (m_pOpcodes[std::size_t(index)].changed.exchange(0, std::memory_order_acq_rel) == 1)
        lowerToZero(m_nChanged);
}

bool COpcodesBasis::isChanged(int index) const
{
    return isValidIndex(index) && m_pOpcodes[std::size_t(index)].changed.load(std::memory_order_acquire) != 0;
}

void COpcodesBasis::markAllChanged()
{
    // Each flag changes with its own count (untracked flags are never counted), so a change
    // another thread makes meanwhile is always counted; the count can only run over, which
    // costs the audio side one look at the flags.
    for (int i = 0; i < m_nOpcodes; ++i)
    {
        if (m_pOpcodes[std::size_t(i)].tracked)
            markChanged(i);
        else
            m_pOpcodes[std::size_t(i)].changed.store(0, std::memory_order_release);
    }
}

void COpcodesBasis::addOpcode(const OpcodeDesc& record)
{
    if (!isValidIndex(record.index))
        return;
    const std::size_t slot = std::size_t(record.index);
    OpcodeDesc& entry = m_pOpcodes[slot];
    entry = record;
    // The buffer is made anew and zero-filled, so earlier data in this slot is lost unless the
    // caller saved it, as loadOpcodes does.
    m_ppData[slot].assign(record.size > kPlainSize ? std::size_t(record.size) : 0, std::byte{0});
    const float range = entry.max - entry.min;
    entry.invRange = range == 1.0f ? 1.0f : 1.0f / range;
    // Zero steps marks a continuous entry, which denormalize scales without rounding.
    entry.numSteps = entry.step > 0.0f ? range / entry.step : 0.0f;
    // addOpcodeFields passes entries with their flag already set, so the count is raised here to
    // match.
    if (entry.tracked)
        m_nChanged.fetch_add(1, std::memory_order_acq_rel);
    entry.name[OpcodeDesc::kTextSize - 1] = '\0';
    entry.friendlyName[OpcodeDesc::kTextSize - 1] = '\0';
    entry.label[OpcodeDesc::kTextSize - 1] = '\0';
}

void COpcodesBasis::addOpcodeFields(int index, float value, float min, float max, float step, const char* label,
                                    const char* name, const char* friendlyName, int style, int tracked, int size)
{
    OpcodeDesc record;
    record.index = index;
    record.value = value;
    record.defaultValue = value;
    record.min = min;
    record.max = max;
    record.step = step;
    record.style = style;
    record.tracked = tracked;
    record.size = size;
    // A new entry starts as changed, so a reader that looks for changes picks up its initial
    // value.
    record.changed = 1;
    copyText(record.label, label);
    copyText(record.name, name);
    // A null or empty friendly name falls back to the name.
    copyText(record.friendlyName, friendlyName && *friendlyName ? friendlyName : name);
    addOpcode(record);
}

void COpcodesBasis::loadOpcodes(const OpcodeDesc* records, int n, bool keepValues)
{
    if (!records)
        return;
    // Records beyond the table's size are ignored, and a count of zero or less loads nothing.
    const int count = std::min(n, m_nOpcodes);
    for (int i = 0; i < count; ++i)
    {
        if (!keepValues)
        {
            addOpcode(records[i]);
            continue;
        }
        OpcodeDesc record = records[i];
        record.value = getValueAndClear(i);
        if (!isData(i))
            continue;
        // Saved before addOpcode, which replaces the buffer. If the entry grows from 8 to 16
        // bytes, the first 8 are kept and the rest are zero.
        std::vector<std::byte> old(std::size_t(std::max(record.size, 0)));
        if (!old.empty())
            getDataAndClear(i, old.data(), int(old.size()), 0);
        addOpcode(record);
        if (!old.empty())
            setData(i, old.data(), int(old.size()), 0);
    }
}

void COpcodesBasis::setControlIndex(int index, int control)
{
    if (isValidIndex(index))
        m_pOpcodes[std::size_t(index)].controlIndex = control;
}

int COpcodesBasis::getNumTracks(int index) const
{
    return isValidIndex(index) ? m_pOpcodes[std::size_t(index)].nTracks : -1;
}

int COpcodesBasis::getStyle(int index) const
{
    return isValidIndex(index) ? m_pOpcodes[std::size_t(index)].style : -1;
}

// Returns 0 for an invalid index as well as for a continuous entry.
float COpcodesBasis::getNumSteps(int index) const
{
    return isValidIndex(index) ? m_pOpcodes[std::size_t(index)].numSteps : 0.0f;
}

// A counter rather than a flag, so overlapping busy periods end only with the last
// lowerEditorBusy.
void COpcodesBasis::raiseEditorBusy() noexcept
{
    m_nEditorBusy.fetch_add(1, std::memory_order_acq_rel);
}

void COpcodesBasis::lowerEditorBusy() noexcept
{
    lowerToZero(m_nEditorBusy);
}

void COpcodesBasis::raiseProgramBusy() noexcept
{
    m_nProgramBusy.fetch_add(1, std::memory_order_acq_rel);
}

// An unmatched call leaves the count at 0, so the next raiseProgramBusy still shows as busy.
void COpcodesBasis::lowerProgramBusy() noexcept
{
    lowerToZero(m_nProgramBusy);
}
