#pragma once
// Base of the toolkit's shared objects (bitmaps, views): created with one reference, deleted
// when the last one is given back with forget. Thread: the GUI thread; counts are not atomic.

class CReferenceCounter
{
public:
    CReferenceCounter() noexcept = default;
    virtual ~CReferenceCounter() = default;
    CReferenceCounter(const CReferenceCounter&) = delete;
    CReferenceCounter& operator=(const CReferenceCounter&) = delete;

    void remember() noexcept { ++m_nReferences; }
    void forget() noexcept
    {
        if (--m_nReferences == 0)
            delete this;
    }
    int getNbReference() const noexcept { return m_nReferences; }

private:
    int m_nReferences = 1;
};
