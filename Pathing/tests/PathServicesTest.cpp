/*
 * Checks that activity and walker can be looked up by entity id alone, for a moving entity with a
 * walker, one without, an entity that cannot walk and an id nobody has.
 */
#include "Pathing/PathServices.h"

#include <gtest/gtest.h>

#include "WorldCore/AnimatedEntity.h"
#include "PathEntityFixture.h"

namespace
{
// Scheduled but never walks: neither the activity nor a walker exists for it.
class CStillEntity : public IAnimatedEntity
{
public:
    explicit CStillEntity(int id) : IAnimatedEntity(id) { m_byKind = EntityKind::BUILDING; }
    SGfxObjectInfo* GetDrawInfo() override { return nullptr; }
    void LogicUpdate() override {}
};
}  // namespace

TEST(PathServicesTest, ActivityAndWalkerAreAnsweredOnlyForWalkingEntities)
{
    CPathGame game;
    auto* walker = new CPathUnit(g_pMapObjectMgr->GetFreeEntityId(), EntityKind::SETTLER, 1, 0);
    walker->SetWalker(CreateWalking(WalkKind::NORMAL, 1).release(), true);
    walker->SetActivity(Activity::WORKING);
    auto* bare = new CPathUnit(g_pMapObjectMgr->GetFreeEntityId(), EntityKind::SETTLER, 1, 0);
    auto* still = new CStillEntity(g_pMapObjectMgr->GetFreeEntityId());
    // Asked for after the three entities took their ids, so it belongs to none of them.
    const int freeId = g_pMapObjectMgr->GetFreeEntityId();

    EXPECT_EQ(GetMovingEntityActivity(walker->GetId()), Activity::WORKING);
    EXPECT_EQ(GetWalkerOfEntity(walker->GetId()), walker->GetWalker());
    // A moving entity without a walker still has an activity.
    EXPECT_EQ(GetMovingEntityActivity(bare->GetId()), Activity::IDLE);
    EXPECT_EQ(GetWalkerOfEntity(bare->GetId()), nullptr);
    // -1 keeps an entity that has no activity at all apart from one that is idle.
    EXPECT_EQ(GetMovingEntityActivity(still->GetId()), -1);
    EXPECT_EQ(GetWalkerOfEntity(still->GetId()), nullptr);
    EXPECT_EQ(GetMovingEntityActivity(uint16_t(freeId)), -1);
    EXPECT_EQ(GetWalkerOfEntity(uint16_t(freeId)), nullptr);
}
