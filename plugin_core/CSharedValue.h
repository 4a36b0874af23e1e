#pragma once

#include <atomic>

// A value that one thread writes and another reads without a lock, inside records that are
// copied as a whole. Copying loads and stores the value; nothing else is synchronised by it.
// Thread: either. Lock-free for the 32-bit types it is used with; never allocates.
template <typename T>
class CSharedValue
{
public:
    constexpr CSharedValue(T value = T()) noexcept : m_value(value) {}
    CSharedValue(const CSharedValue& other) noexcept : m_value(other.load()) {}
    CSharedValue& operator=(const CSharedValue& other) noexcept
    {
        store(other.load());
        return *this;
    }
    CSharedValue& operator=(T value) noexcept
    {
        store(value);
        return *this;
    }
    operator T() const noexcept { return load(); }

    T load(std::memory_order order = std::memory_order_relaxed) const noexcept { return m_value.load(order); }
    void store(T value, std::memory_order order = std::memory_order_relaxed) noexcept { m_value.store(value, order); }
    T exchange(T value, std::memory_order order) noexcept { return m_value.exchange(value, order); }

private:
    static_assert(std::atomic<T>::is_always_lock_free);
    std::atomic<T> m_value;
};
