#pragma once
// A fixed ring of events between two logic ticks: pushed in arrival order,
// taken out in the same order, and walked without taking out (to save the
// events in between). One slot always stays free, so a ring of n slots
// holds n - 1 events.

#include <cstdint>
#include <memory>

template <class TElement>
class CRingBuffer
{
public:
    explicit CRingBuffer(int32_t capacity)
        : m_iCapacity(capacity), m_pElements(std::make_unique<TElement[]>(size_t(capacity)))
    {
    }
    virtual ~CRingBuffer() = default;
    CRingBuffer(const CRingBuffer&) = delete;
    CRingBuffer& operator=(const CRingBuffer&) = delete;

    // False when full; the element is not stored then.
    virtual bool Push(const TElement& element)
    {
        if (IsFull())
            return false;
        m_pElements[m_iWrite] = element;
        m_iWrite = (m_iWrite + 1) % m_iCapacity;
        return true;
    }
    // The caller has checked NotEmpty.
    virtual TElement Pop()
    {
        const TElement element = m_pElements[m_iRead];
        m_pElements[m_iRead] = TElement{};
        m_iRead = (m_iRead + 1) % m_iCapacity;
        return element;
    }
    virtual bool NotEmpty() const { return m_iRead != m_iWrite; }
    virtual void BeginIterate() { m_iCursor = m_iRead; }
    virtual bool HasNext() const { return m_iCursor != m_iWrite; }
    virtual const TElement& Next()
    {
        const TElement& element = m_pElements[m_iCursor];
        m_iCursor = (m_iCursor + 1) % m_iCapacity;
        return element;
    }

    bool IsFull() const { return (m_iWrite + 1) % m_iCapacity == m_iRead; }
    int32_t GetCapacity() const { return m_iCapacity; }
    int32_t GetCount() const { return (m_iWrite - m_iRead + m_iCapacity) % m_iCapacity; }

private:
    int32_t m_iCapacity;
    int32_t m_iRead = 0;
    int32_t m_iWrite = 0;
    int32_t m_iCursor = 0;
    std::unique_ptr<TElement[]> m_pElements;
};
