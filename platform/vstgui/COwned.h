#pragma once
// Owning handle of a reference-counted toolkit object: holds one reference and gives it back
// when it goes, so nobody pairs remember and forget by hand. It reads as the plain pointer it
// holds (compared, tested, passed on); taking a reference from a plain pointer is always
// explicit: COwned(p) shares, adopt(p) takes over. Thread: that of the object.

#include <utility>

template <class T>
class COwned
{
public:
    COwned() noexcept = default;
    // Shares: takes a reference of its own.
    explicit COwned(T* object) noexcept : m_pObject(object)
    {
        if (m_pObject != nullptr)
            m_pObject->remember();
    }
    COwned(const COwned& other) noexcept : COwned(other.m_pObject) {}
    COwned(COwned&& other) noexcept : m_pObject(std::exchange(other.m_pObject, nullptr)) {}
    ~COwned() { reset(); }
    COwned& operator=(COwned other) noexcept
    {
        std::swap(m_pObject, other.m_pObject);
        return *this;
    }

    // Takes over the reference the caller holds (that of a fresh object).
    static COwned adopt(T* object) noexcept
    {
        COwned owned;
        owned.m_pObject = object;
        return owned;
    }
    // Hands the reference to the caller (for an owner that takes references over).
    T* release() noexcept { return std::exchange(m_pObject, nullptr); }
    void reset() noexcept
    {
        if (T* object = std::exchange(m_pObject, nullptr))
            object->forget();
    }

    T* get() const noexcept { return m_pObject; }
    operator T*() const noexcept { return m_pObject; }
    T* operator->() const noexcept { return m_pObject; }
    T& operator*() const noexcept { return *m_pObject; }

private:
    T* m_pObject = nullptr;
};

// A new object, owned by the handle (its first reference).
template <class T, class... Args>
COwned<T> makeOwned(Args&&... args)
{
    return COwned<T>::adopt(new T(std::forward<Args>(args)...));
}
