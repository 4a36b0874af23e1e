#pragma once
// A one-record pool for the stand-in's live sets: the last record released waits, with its
// set node, for the next one of its kind, so that records made and released in turn (a device
// context and a GDI+ graphics per paint) cost no heap call. With the stand-in's lock held.

#include <new>
#include <unordered_set>
#include <utility>

namespace platform::standin
{

template <class T>
class CRecordPool
{
public:
    explicit CRecordPool(std::unordered_set<const T*>& live) : m_live(live) {}
    ~CRecordPool()
    {
        if (!m_spare.empty())
            delete m_spare.value();
    }
    CRecordPool(const CRecordPool&) = delete;
    CRecordPool& operator=(const CRecordPool&) = delete;

    // A live record holding value; null when memory runs out (a call of the API fails by
    // answering null, never by throwing).
    T* make(T&& value) noexcept
    {
        if (m_spare.empty())
        {
            T* made = new (std::nothrow) T(std::move(value));
            if (made == nullptr)
                return nullptr;
            try
            {
                m_live.insert(made);
            }
            catch (const std::bad_alloc&)
            {
                delete made;
                return nullptr;
            }
            return made;
        }
        T* record = const_cast<T*>(m_spare.value());
        *record = std::move(value);
        m_live.insert(std::move(m_spare));
        return record;
    }

    // Takes the live record out of the set; it waits for the next make (or is deleted when one
    // waits already).
    void release(T* record)
    {
        auto node = m_live.extract(record);
        if (node.empty())
            return;
        if (m_spare.empty())
            m_spare = std::move(node);
        else
            delete record;
    }

private:
    std::unordered_set<const T*>& m_live;
    typename std::unordered_set<const T*>::node_type m_spare;
};

}  // namespace platform::standin
