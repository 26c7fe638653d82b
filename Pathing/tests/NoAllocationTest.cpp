// The searches and the walk step run thousands of times a tick: they work
// in fixed tables and must not touch the heap. The global allocation
// functions of this test program count the allocations made while a
// counting scope is open.

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "Pathing/AStar64.h"
#include "Pathing/AStarTiling.h"
#include "Pathing/BlockQueries.h"
#include "Pathing/PathServices.h"
#include "Pathing/WalkingBase.h"
#include "PathEntityFixture.h"
#include "PathMapFixture.h"

namespace
{
// Shared by the counting scope and the operator new below, which the default array form also ends
// up calling. No lock guards the two variables, so the counted code must stay on one thread.
bool g_bCounting = false;
int g_iAllocations = 0;

// Counts the allocations made during its lifetime.
class CAllocationCount
{
public:
    CAllocationCount()
    {
        // Starts from zero each time, so scopes must not be nested: an inner one would drop the
        // outer count and end its counting.
        g_iAllocations = 0;
        g_bCounting = true;
    }
    ~CAllocationCount() { g_bCounting = false; }
    int Get() const { return g_iAllocations; }
};
}  // namespace

__attribute__((noinline)) void* operator new(std::size_t size)
{
    if (g_bCounting)
        ++g_iAllocations;
    // malloc(0) may return null, which would look like a failure here, so an empty request asks
    // for one byte.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { ::operator delete(p); }

namespace
{
using P = CPathMap;
}

TEST(NoAllocationTest, SearchesAndWalkStepsUseOnlyTheirFixedTables)
{
    // The wall in column 128 spans rows 20 to 239, so a route along row 128 has to go round one of
    // its ends.
    std::vector<std::string> rows(256, std::string(256, '.'));
    for (int y = 20; y < 240; ++y)
        rows[size_t(y)][128] = '#';
    for (int x = 40; x < 70; ++x)
        rows[100][size_t(x)] = 's';
    P map(256, rows);
    CPathGame game;
    game.Place(60, 60, EntityKind::SETTLER, 2, 2);
    auto walker = CreateWalking(WalkKind::NORMAL, 1);

    SAStarPath route;
    SDirPath steps;
    int found[4];
    int32_t enemy = -1;
    int counts[6];
    int32_t position = P::Pos(10, 128);
    bool arrived = false;
    int allocations = 0;
    {
        const CAllocationCount count;
        found[0] = AStarTiling::FindPath(P::Pos(5, 250), P::Pos(250, 5), route, 0);
        found[1] = AStarTiling::FindPath(P::Pos(5, 128), P::Pos(200, 128), route, TileSearch::SPARSE);
        // The target cell (128, 128) is in the wall, so -1 is expected instead of 1.
        found[2] = AStarTiling::FindPath(P::Pos(5, 128), P::Pos(128, 128), route, TileSearch::NEAREST);
        found[3] = CAStar64Normal::s_Instance.FindPath(P::Pos(100, 100), P::Pos(120, 60), steps) ? 1 : 0;
        enemy = FindNearestEnemySoldierPos(50, 50, 20, 1);
        CountSoldiersInRadius(counts, 50, 50, 20, 2);
        walker->SetTarget(P::Pos(220, 128), 0);
        // The cap turns a walker that never arrives into a failed check instead of an endless
        // loop.
        for (int call = 0; call < 2000 && !arrived; ++call)
        {
            const uint8_t r = walker->Walk(position);
            arrived = (r & WalkResult::ARRIVED) != 0;
            // The low four bits are the direction; 6 and above mean no step in this call.
            if ((r & 0x0F) < 6)
                position = StepPosition(position, r & 0x0F);
        }
        // Read inside the scope; the checks come after it, since they may allocate themselves.
        allocations = count.Get();
    }
    EXPECT_EQ(found[0], 1);
    EXPECT_EQ(found[1], 1);
    EXPECT_EQ(found[2], -1);
    EXPECT_EQ(found[3], 1);
    EXPECT_EQ(enemy, P::Pos(60, 60));
    EXPECT_EQ(counts[1], 1);
    EXPECT_TRUE(arrived);
    EXPECT_EQ(position, P::Pos(220, 128));
    EXPECT_EQ(allocations, 0);
}
