#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Pathing/SearchHeap.h"

namespace
{
using CHeap = TSearchHeap<64>;

std::vector<uint32_t> Drain(CHeap& heap)
{
    std::vector<uint32_t> order;
    while (!heap.IsEmpty())
        order.push_back(heap.Pop().m_uNode);
    return order;
}
}  // namespace

TEST(SearchHeapTest, OrdersByKeysBeyondThirtyTwoBits)
{
    auto heap = std::make_unique<CHeap>();
    // f above 65535 would wrap a (f << 16) | g key; here it must not.
    heap->Push(uint64_t(70000) << 32 | 5, 1);
    heap->Push(uint64_t(3) << 32 | 2, 2);
    heap->Push(uint64_t(70000) << 32 | 4, 3);
    heap->Push(uint64_t(65535) << 32 | 9, 4);
    EXPECT_EQ(Drain(*heap), (std::vector<uint32_t>{2, 4, 3, 1}));
}

TEST(SearchHeapTest, RemovingAnEntryRestoresTheOrderInBothDirections)
{
    auto heap = std::make_unique<CHeap>();
    // Heap array: 1:10 2:50 3:20 4:60 5:70 6:30 7:40. Removing node 4 (key
    // 60) puts the last entry (key 40) under key 50, where it must move up.
    const uint64_t keys[] = {10, 50, 20, 60, 70, 30, 40};
    for (uint32_t i = 0; i < 7; ++i)
        heap->Push(keys[i], i + 1);
    heap->Remove(4);
    EXPECT_FALSE(heap->Contains(4));
    EXPECT_EQ(Drain(*heap), (std::vector<uint32_t>{1, 3, 6, 7, 2, 5}));

    for (uint32_t i = 0; i < 7; ++i)
        heap->Push(keys[i], i + 1);
    heap->Remove(1);  // the root: the last entry moves down
    heap->Remove(7);  // the last entry itself
    EXPECT_EQ(Drain(*heap), (std::vector<uint32_t>{3, 6, 2, 4, 5}));
}

TEST(SearchHeapTest, EqualKeysPreferTheLeftChild)
{
    auto heap = std::make_unique<CHeap>();
    heap->Push(1, 1);
    heap->Push(5, 2);
    heap->Push(5, 3);
    heap->Push(9, 4);
    EXPECT_EQ(Drain(*heap), (std::vector<uint32_t>{1, 2, 3, 4}));
}
