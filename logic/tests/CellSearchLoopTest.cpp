// The packed cell search loop against the plain one: whole crowds run tick
// by tick with either loop must stay the same in every settler's position,
// activity and walker state, and in the ring's sync value.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "Main/HeadlessGraphics.h"
#include "WorldCore/MovingEntity.h"
#include "Pathing/AStar64.h"
#include "Pathing/WalkingBase.h"
#include "logic/tests/WalkingCrowds.h"

namespace
{
constexpr int TICKS = 600;

// One tick's view of a crowd: the sync value and a digest of every
// settler's position, activity, walk state and next cell, in id order, and
// the number of settlers whose activity the manager's table (which the
// search reads) does not hold.
struct STickState
{
    uint32_t m_uSync;
    uint64_t m_uDigest;
    int m_iStaleActivities;
    bool operator==(const STickState&) const = default;
};

uint64_t Fold(uint64_t digest, uint64_t value) { return (digest ^ value) * 0x100000001B3ull; }

STickState Observe(const std::vector<int>& ids)
{
    uint64_t digest = 0xCBF29CE484222325ull;
    int stale = 0;
    for (const int id : ids)
    {
        IEntity* entity = g_pMapObjectMgr->GetEntity(id);
        const IMovingEntity* moving = entity ? entity->AsMovingEntity() : nullptr;
        if (moving == nullptr)
        {
            digest = Fold(digest, 0xFFFFFFFFu);
            continue;
        }
        digest = Fold(digest, uint32_t(moving->GetPosition()));
        digest = Fold(digest, moving->GetActivity());
        stale += g_pMapObjectMgr->GetMovingActivity(id) == moving->GetActivity() ? 0 : 1;
        CWalking* walker = moving->GetWalker();
        const CWalkingBase* base = walker ? walker->AsWalkingBase() : nullptr;
        if (base != nullptr)
            digest = Fold(digest, uint64_t(uint32_t(base->GetWalkState())) << 32 | uint32_t(base->GetNextCell()));
    }
    return STickState{g_pMapObjectMgr->GetSyncValue(), digest, stale};
}

// The states of a crowd made by `make`, tick by tick, with the chosen loop.
template <class TMake>
std::vector<STickState> RunCrowd(bool plain, TMake make)
{
    CAStar64::UsePlainLoop(plain);
    std::vector<STickState> states;
    {
        auto crowd = make();
        for (int tick = 0; tick < TICKS; ++tick)
        {
            crowd->Tick();
            states.push_back(Observe(crowd->m_Ids));
        }
    }
    CAStar64::UsePlainLoop(false);
    return states;
}

// The first tick on which the runs part, or -1.
int FirstDifference(const std::vector<STickState>& a, const std::vector<STickState>& b)
{
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (!(a[i] == b[i]))
            return int(i);
    return a.size() == b.size() ? -1 : int(a.size() < b.size() ? a.size() : b.size());
}

class CellSearchLoopTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!m_Graphics.IsReady())
            GTEST_SKIP() << m_Graphics.GetError();
    }

    template <class TMake>
    static void ExpectAlike(TMake make)
    {
        const std::vector<STickState> plain = RunCrowd(true, make);
        const std::vector<STickState> packed = RunCrowd(false, make);
        EXPECT_EQ(FirstDifference(plain, packed), -1);
        for (size_t tick = 0; tick < packed.size(); ++tick)
            ASSERT_EQ(packed[tick].m_iStaleActivities, 0) << "tick " << tick;
        // The crowd did walk: the runs are not two empty rings.
        EXPECT_NE(plain.front().m_uDigest, plain.back().m_uDigest);
    }

    static void ExpectFleeingCrowdAlike(int count)
    {
        ExpectAlike([count] {
            auto crowd = std::make_unique<WalkingCrowds::SFleeingCrowd>();
            crowd->Populate(count, 1);
            return crowd;
        });
    }

    CHeadlessGraphics m_Graphics{KS_GAME_DIR};
};

TEST_F(CellSearchLoopTest, FleeingCrowdOf3000WalksAlike) { ExpectFleeingCrowdAlike(3000); }

TEST_F(CellSearchLoopTest, FleeingCrowdOf30000WalksAlike)
{
#ifndef NDEBUG
    GTEST_SKIP() << "30,000 walkers for 600 ticks twice: run in optimised builds";
#endif
    ExpectFleeingCrowdAlike(30000);
}

TEST_F(CellSearchLoopTest, CarriersAtWorkWalkAlike)
{
    ExpectAlike([] { return std::make_unique<WalkingCrowds::SCarrierCrowd>(625); });
}
}  // namespace
