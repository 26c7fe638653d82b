// Tables read by a number that comes from elsewhere: the selection category
// of every settler category, and the team of every player number up to one
// past the alliance table.

#include <gtest/gtest.h>

#include <memory>

#include "WorldCore/Entity.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/PlayerTables.h"
#include "WorldCore/SelectionCategory.h"
#include "logic/GameWorld.h"

namespace
{
class CCategoryEntity : public IEntity
{
public:
    explicit CCategoryEntity(int id) : IEntity(id) {}
    uint32_t GetClassID() const override { return 0; }
    SGfxObjectInfo* GetDrawInfo() override { return nullptr; }
};

class SelectionCategoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CGameWorld::Create(SWorldMap::Data(WORLD_DATA_NONE));
        m_pMgr = g_pMapObjectMgr;
    }
    void TearDown() override
    {
        CGameWorld::Destroy();
        m_pMgr = nullptr;
    }

    uint32_t CategoryOf(uint8_t kind, uint32_t category, uint8_t type)
    {
        auto* entity = new CCategoryEntity(m_pMgr->GetFreeEntityId());
        entity->SetKind(kind);
        entity->SetType(type);
        entity->SetStateFlags(category);
        const uint32_t value = GetSelectionCategory(entity);
        m_pMgr->DeleteEntity(entity->GetId());
        return value;
    }

    CMapObjectMgr* m_pMgr = nullptr;
};

TEST_F(SelectionCategoryTest, EverySettlerCategoryGivesItsGroupValue)
{
    constexpr uint8_t TYPE = 45;
    const uint32_t expected[16] = {
        0,                                  // no category
        0x30001, 0x30002, 0x30003, 0x30004, 0x30005,  // soldiers by category
        0x30000,                            // priests
        0x20000 + (uint32_t(TYPE) << 8),    // specialists, by type
        0x40000, 0x40000,                   // 8 and 9
        0x50000, 0x50000,                   // 10 and 11
        0, 0, 0, 0,                         // 12 to 15
    };
    for (uint32_t category = 0; category < 16; ++category)
        EXPECT_EQ(CategoryOf(EntityKind::SETTLER, category, TYPE), expected[category]) << "category " << category;
    // A specialist's value carries its own type.
    EXPECT_EQ(CategoryOf(EntityKind::SETTLER, 7, 3), 0x20300u);
    // A building is a building whatever its state bits say.
    EXPECT_EQ(CategoryOf(EntityKind::BUILDING, 6, TYPE), 0x10000u);
    EXPECT_EQ(GetSelectionCategory(nullptr), 0u);
}

TEST(PlayerTeamTest, EveryPlayerNumberUpToOnePastTheTable)
{
    ResetPlayerTables();
    const int32_t teams[PLAYER_TABLE_SIZE] = {0, 11, 12, 13, 14, 15, 16, 17, 18};
    SetPlayerAlliances(teams);
    // The word behind the alliance numbers is not 0, so reading one past the
    // table would show.
    PlayerAllianceTables.m_auAlliesMask[0] = 0x5A5A;
    EXPECT_EQ(GetPlayerTeam(-1), 0);
    EXPECT_EQ(GetPlayerTeam(0), 0);
    for (int player = 1; player <= MAX_PLAYERS; ++player)
        EXPECT_EQ(GetPlayerTeam(player), 10 + player) << player;
    EXPECT_EQ(GetPlayerTeam(PLAYER_TABLE_SIZE), 0);
    EXPECT_EQ(GetPlayerTeam(PLAYER_TABLE_SIZE + 1), 0);
    ResetPlayerTables();
}
}  // namespace
