/*
 * Exercises the fixed-size block pools through their public calls: block size, growth, order of
 * reuse, the size check and the guard bytes around a block. The pool reports misuse by throwing C
 * strings, so ThrownText runs a call and hands back the text for comparison.
 */
#include "BaseLib/BlockPool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <new>
#include <set>
#include <string>
#include <vector>

namespace
{
// Only a C string is caught; another exception type passes through and fails the test.
std::string ThrownText(const std::function<void()>& action)
{
    try
    {
        action();
    }
    catch (const char* pszText)
    {
        return pszText;
    }
    return "";
}

TEST(BlockPoolTest, SmallRequestsGetALinkSizedBlock)
{
    CBlockPool pool(2, 16);
    // The requested 2 bytes are raised to the size of a pointer, and the size check then allows
    // the raised size too.
    EXPECT_EQ(pool.GetBlockSize(), sizeof(void*));
    void* p = pool.Alloc(2);
    EXPECT_NE(p, nullptr);
    EXPECT_EQ(ThrownText([&] { pool.Alloc(sizeof(void*)); }), "");
    pool.Free(p);
}

TEST(BlockPoolTest, ChunksGrowAndTheBlockFreedLastComesBackFirst)
{
    CBlockPool pool(12, 16);
    std::vector<void*> vecBlocks;
    // One block more than the 16 given to the constructor.
    for (int i = 0; i < 17; ++i)
        vecBlocks.push_back(pool.Alloc(12));
    EXPECT_EQ(std::set<void*>(vecBlocks.begin(), vecBlocks.end()).size(), 17u) << "every block is distinct";
    for (void* p : vecBlocks)
        std::memset(p, 0x5A, 12); // each block holds its 12 bytes without touching another
    pool.Free(vecBlocks[5]);
    EXPECT_EQ(pool.Alloc(12), vecBlocks[5]);
    // Freed as 1, 2 and handed out as 2, 1.
    pool.Free(vecBlocks[1]);
    pool.Free(vecBlocks[2]);
    EXPECT_EQ(pool.Alloc(0), vecBlocks[2]);
    EXPECT_EQ(pool.Alloc(0), vecBlocks[1]);
    pool.FreeAll();
    EXPECT_NE(pool.Alloc(12), nullptr) << "a freed pool starts again";
}

TEST(BlockPoolTest, RequestsThatDoNotFitThrowSizesMismatch)
{
    CBlockPool pool(12, 16);
    EXPECT_EQ(ThrownText([&] { pool.Alloc(13); }), "Sizes mismatch.");
    EXPECT_EQ(ThrownText([&] { pool.Free(pool.Alloc(0)); }), "") << "0 skips the check";

    CBlockPool guarded(12, 16, true);
    EXPECT_EQ(ThrownText([&] { guarded.Alloc(13); }), "Sizes mismatch.")
        << "a guarded pool never hands out more than fits between its guards";
    EXPECT_EQ(ThrownText([&] { guarded.Alloc(20); }), "Sizes mismatch.");
}

TEST(BlockPoolTest, GuardsCatchWritesPastEitherEnd)
{
    CBlockPool pool(12, 4, true);
    auto* pBlock = static_cast<uint8_t*>(pool.Alloc(12));
    std::memset(pBlock, 0xFF, 12);
    EXPECT_EQ(ThrownText([&] { pool.Free(pBlock); }), "");

    auto* pAfter = static_cast<uint8_t*>(pool.Alloc(12));
    // Index 12 is the first byte behind the 12 usable ones. The write stays inside the block's
    // guard, so the damage shows up at Free.
    pAfter[12] = 0;
    EXPECT_EQ(ThrownText([&] { pool.Free(pAfter); }), CBlockPool::TRAILING_GUARD_DAMAGED);

    auto* pBefore = static_cast<uint8_t*>(pool.Alloc(12));
    pBefore[-1] = 0;
    EXPECT_EQ(ThrownText([&] { pool.Free(pBefore); }), CBlockPool::LEADING_GUARD_DAMAGED);
    // The address is only compared here, not written through.
    EXPECT_NE(pool.Alloc(12), pBefore) << "a block with a damaged guard is not reused";
}

struct SSmall
{
    int32_t a;
};
struct SLarge
{
    double d[5];
};

TEST(BlockPoolTest, ClassPoolsTakeTheirSizeFromTheClass)
{
    TBlockPool<SLarge> pool;
    EXPECT_EQ(pool.GetBlockSize(), sizeof(SLarge));
    // A smaller class may take a block from a pool sized for a larger one.
    void* p = pool.AllocFor<SSmall>();
    // Alloc gives raw memory, hence the placement new. SLarge has nothing to destroy, so the block
    // goes back without a destructor call.
    auto* pLarge = new (pool.Alloc()) SLarge{};
    EXPECT_EQ(reinterpret_cast<uintptr_t>(pLarge) % alignof(SLarge), 0u);
    pool.Free(pLarge);
    pool.Free(p);
}
} // namespace
