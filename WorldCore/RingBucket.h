#pragma once
// One bucket of the scheduling ring: ids in the order they are woken, the
// id put in last at the front. It is kept as a stack, its front at the back
// of a vector, so that putting an id in and taking one out move nothing
// and the ids due next lie in one run of memory; iteration, the index and
// comparison go front to back.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

class CRingBucket
{
public:
    using value_type = uint16_t;
    using const_iterator = std::vector<uint16_t>::const_reverse_iterator;

    CRingBucket() = default;
    CRingBucket(std::initializer_list<uint16_t> frontToBack) : m_awStack(frontToBack.begin(), frontToBack.end())
    {
        std::reverse(m_awStack.begin(), m_awStack.end());
    }
    // Replaces the ids by the given ones, front to back.
    void Assign(const std::vector<uint16_t>& frontToBack) { m_awStack.assign(frontToBack.rbegin(), frontToBack.rend()); }

    bool empty() const { return m_awStack.empty(); }
    std::size_t size() const { return m_awStack.size(); }
    const_iterator begin() const { return m_awStack.rbegin(); }
    const_iterator end() const { return m_awStack.rend(); }
    // The id i places behind the front (i < size()).
    uint16_t operator[](std::size_t i) const { return m_awStack[m_awStack.size() - 1 - i]; }
    bool operator==(const CRingBucket&) const = default;

    uint16_t GetFront() const { return m_awStack.back(); }
    void PushFront(uint16_t id) { m_awStack.push_back(id); }
    void PopFront() { m_awStack.pop_back(); }
    // Removes the occurrence of the id nearest the front; false when there
    // is none.
    bool RemoveFirst(uint16_t id)
    {
        const auto it = std::find(m_awStack.rbegin(), m_awStack.rend(), id);
        if (it == m_awStack.rend())
            return false;
        m_awStack.erase(std::next(it).base());
        return true;
    }
    // Empties the bucket and gives its memory back.
    void Release() { std::vector<uint16_t>().swap(m_awStack); }

private:
    std::vector<uint16_t> m_awStack;
};
