#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "Pathing/CellSearchHeap.h"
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

// The window search's packed open list against the plain heap: the same
// pushes, pops and removals, with keys from a small range so that ties are
// everywhere, must take the ids out in the same order.
TEST(CellSearchHeapTest, PopsInThePlainHeapsOrder)
{
    auto plain = std::make_unique<TSearchHeap<CCellSearchHeap::NODE_COUNT>>();
    auto packed = std::make_unique<CCellSearchHeap>();
    std::mt19937 random(49);
    std::vector<uint32_t> open;  // ids in the heaps
    std::vector<bool> isOpen(CCellSearchHeap::NODE_COUNT, false);
    int pops = 0, removals = 0;
    for (int step = 0; step < 20000; ++step)
    {
        const uint32_t what = random() % 8;
        if (what < 4 || open.empty())
        {
            const uint32_t id = random() % CCellSearchHeap::NODE_COUNT;
            if (isOpen[id])
                continue;
            const uint64_t key = random() % 24;
            plain->Push(key, id);
            packed->Push(key, id);
            isOpen[id] = true;
            open.push_back(id);
        }
        else if (what < 7)
        {
            const uint32_t id = plain->Pop().m_uNode;
            ASSERT_EQ(packed->Pop(), id) << "pop " << pops;
            isOpen[id] = false;
            open.erase(std::find(open.begin(), open.end(), id));
            ++pops;
        }
        else
        {
            const size_t at = random() % open.size();
            plain->Remove(open[at]);
            packed->Remove(open[at]);
            isOpen[open[at]] = false;
            open.erase(open.begin() + std::ptrdiff_t(at));
            ++removals;
        }
    }
    while (!plain->IsEmpty())
        ASSERT_EQ(packed->Pop(), plain->Pop().m_uNode);
    EXPECT_TRUE(packed->IsEmpty());
    EXPECT_GT(pops, 1000);
    EXPECT_GT(removals, 1000);
}
