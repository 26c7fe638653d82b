#include <gtest/gtest.h>

#include <cstring>

#include "BaseLib/LittleEndian.h"
#include "Units/Building/BuildingSiteRole.h"
#include "Units/Building/tests/BuildingTestFixture.h"

namespace
{
constexpr int ROMAN = 1;
constexpr int SAWMILL = 3;
constexpr int WOODCUTTER = 1;

class BuildingMgrTest : public BuildingTestFixture
{
protected:
    CBuildingMgr& Mgr() { return GetBuildingMgr(); }

    // Stores both chunks, builds a fresh entity table and loads them back.
    std::string RoundTrip()
    {
        const std::string text = Mgr().StoreBuildingsText();
        const std::vector<uint8_t> digger = Mgr().StoreDiggerBytes();
        FreshEntityTable();
        Mgr().LoadChunks(text.data(), text.size(), digger.data(), digger.size());
        return text;
    }

    // A new world from the same map: the same life cycle a loaded game takes.
    void FreshEntityTable()
    {
        CGameWorld::Destroy();
        m_bWorld = false;
        m_Towers.m_Towers.clear();
        BuildWorld(m_sSource);
    }

    static std::vector<uint8_t> MapRecord(int x, int y, int type, int player)
    {
        std::vector<uint8_t> r(CBuildingMgr::MAP_RECORD_SIZE);
        LittleEndian::Store16(&r[0], uint16_t(x));
        LittleEndian::Store16(&r[2], uint16_t(y));
        r[4] = uint8_t(type);
        r[5] = uint8_t(player);
        return r;
    }
};
}  // namespace

TEST_F(BuildingMgrTest, ListsAmountsAndTheNextBuildingCursor)
{
    const int a = Mgr().AddBuilding(50, 50, ROMAN, SAWMILL, false);
    const int b = Mgr().AddBuilding(60, 50, ROMAN, SAWMILL, false);
    const int c = Mgr().AddBuilding(70, 50, ROMAN, SAWMILL, true);
    // New buildings go to the front.
    EXPECT_EQ(Mgr().GetFirstBuildingId(ROMAN, SAWMILL), c);
    EXPECT_EQ(GetBuilding(c)->GetNextInList(), b);
    EXPECT_EQ(GetBuilding(b)->GetNextInList(), a);
    EXPECT_EQ(GetBuilding(a)->GetPrevInList(), b);
    EXPECT_EQ(Mgr().GetBuildingAmount(ROMAN, SAWMILL, 0), 1);
    EXPECT_EQ(Mgr().GetBuildingAmount(ROMAN, SAWMILL, 1), 2);
    EXPECT_EQ(Mgr().GetBuildingAmount(ROMAN, SAWMILL, 2), 3);
    EXPECT_EQ(Mgr().GetBuildingAmount(ROMAN, SAWMILL, 3), 0);
    EXPECT_EQ(Mgr().GetNextBuilding(ROMAN, SAWMILL)->GetId(), c);
    EXPECT_EQ(Mgr().GetNextBuilding(ROMAN, SAWMILL)->GetId(), b);
    // Removing the building the cursor names moves it to the successor.
    GetBuilding(b)->Crush();
    EXPECT_EQ(Mgr().GetNextBuilding(ROMAN, SAWMILL)->GetId(), c);  // a was the cursor; now wraps from a
    EXPECT_EQ(GetBuilding(c)->GetNextInList(), a);
    EXPECT_EQ(Mgr().GetBuildingAmount(ROMAN, SAWMILL, 1), 1);
    EXPECT_EQ(Mgr().GetBuildingAmount(ROMAN, SAWMILL, 0), 1);
    EXPECT_EQ(m_Game.m_iRemoved, 1);
}

TEST_F(BuildingMgrTest, TheFourThousandFirstBuildingIsRefused)
{
    for (int i = 0; i < CBuildingMgr::MAX_BUILDINGS; ++i)
        ASSERT_NE(Mgr().AddBuilding(20, 20, ROMAN, WOODCUTTER, true), 0) << i;
    const int before = g_pMapObjectMgr->GetFreeEntityId();
    EXPECT_EQ(Mgr().AddBuilding(20, 20, ROMAN, WOODCUTTER, true), 0);
    EXPECT_EQ(g_pMapObjectMgr->GetFreeEntityId(), before);
    EXPECT_EQ(Mgr().GetBuildingCount(), CBuildingMgr::MAX_BUILDINGS);
    g_pMapObjectMgr->KillEntity(Mgr().GetFirstBuildingId(ROMAN, WOODCUTTER), 0);
    EXPECT_NE(Mgr().AddBuilding(20, 20, ROMAN, WOODCUTTER, true), 0);
}

TEST_F(BuildingMgrTest, AFailedCreationChangesNothing)
{
    // Roman type 49 has no record and so no role: nothing is counted or taken.
    const int freeId = g_pMapObjectMgr->GetFreeEntityId();
    EXPECT_EQ(Mgr().AddBuilding(50, 50, ROMAN, 49, false), 0);
    EXPECT_EQ(Mgr().GetBuildingCount(), 0);
    EXPECT_EQ(g_pMapObjectMgr->GetFreeEntityId(), freeId);
    EXPECT_EQ(Mgr().AddBuilding(50, 50, ROMAN, 0, false), 0);
    EXPECT_EQ(Mgr().AddBuilding(50, 50, ROMAN, 80, false), 0);
    EXPECT_EQ(Mgr().GetBuildingCount(), 0);
}

TEST_F(BuildingMgrTest, ChunksRoundTripByteForByte)
{
    Mgr().AddBuilding(50, 50, ROMAN, SAWMILL, false);
    SetHeight(CX, CY, 40);
    ASSERT_GT(Mgr().CanPlaceBuilding(CX, CY, ROMAN, WOODCUTTER, 1), 1);
    Mgr().AddBuilding(70, 50, ROMAN, SAWMILL, true);
    const int killed = Mgr().AddBuilding(80, 50, ROMAN, SAWMILL, false);
    g_pMapObjectMgr->KillEntity(killed, 0);  // waits for deletion: not stored
    const std::vector<uint8_t> digger = Mgr().StoreDiggerBytes();
    ASSERT_EQ(digger.size(), CBuildingMgr::DIGGER_CHUNK_SIZE);
    EXPECT_EQ(LittleEndian::Load16(&digger[0]), 0x3443);
    EXPECT_EQ(LittleEndian::Load16(&digger[278800]), 0x5115);
    const std::string first = RoundTrip();
    EXPECT_EQ(Mgr().GetBuildingCount(), 3);
    EXPECT_EQ(Mgr().GetBuildingAmount(ROMAN, SAWMILL, 1), 1);
    EXPECT_EQ(Mgr().GetBuildingAmount(ROMAN, SAWMILL, 0), 1);
    EXPECT_EQ(Mgr().GetBuildingAmount(ROMAN, WOODCUTTER, 0), 1);
    EXPECT_EQ(Mgr().GetDiggerTable(ROMAN, 0).m_byInUse, 1);
    EXPECT_EQ(Mgr().StoreBuildingsText(), first);
    EXPECT_EQ(Mgr().StoreDiggerBytes(), digger);
}

TEST_F(BuildingMgrTest, AnEmptyGameStoresNoBuilding)
{
    const std::string text = RoundTrip();
    EXPECT_EQ(Mgr().GetBuildingCount(), 0);
    EXPECT_EQ(Mgr().StoreBuildingsText(), text);
}

TEST_F(BuildingMgrTest, DamagedChunksAreRefusedBeforeAnythingChanges)
{
    const int id = Mgr().AddBuilding(50, 50, ROMAN, SAWMILL, false);
    const std::string text = Mgr().StoreBuildingsText();
    const std::vector<uint8_t> digger = Mgr().StoreDiggerBytes();
    FreshEntityTable();
    auto refused = [&](const std::string& t, std::vector<uint8_t> d) {
        EXPECT_THROW(Mgr().LoadChunks(t.data(), t.size(), d.data(), d.size()), CKZInvalidMapException);
        EXPECT_EQ(Mgr().GetBuildingCount(), 0);
        EXPECT_EQ(g_pMapObjectMgr->GetEntity(id), nullptr);
    };
    std::vector<uint8_t> shorter(digger.begin(), digger.end() - 1);
    refused(text, shorter);
    std::vector<uint8_t> longer = digger;
    longer.push_back(0);
    refused(text, longer);
    std::vector<uint8_t> badBegin = digger;
    badBegin[0] ^= 1;
    refused(text, badBegin);
    std::vector<uint8_t> badEnd = digger;
    badEnd[278801] ^= 1;
    refused(text, badEnd);
    std::string badVersion = text;
    badVersion.replace(badVersion.find(" 1 "), 3, " 2 ");
    refused(badVersion, digger);
    // The count of buildings and of stored objects must agree.
    std::string badCount = text;
    const size_t countAt = badCount.find(" 1 ", 2);
    badCount.replace(countAt, 3, " 2 ");
    refused(badCount, digger);
    // A list head that names no loaded building of its list.
    std::string badHead = text;
    const size_t headAt = badHead.find(" " + std::to_string(id) + " ", 4);
    badHead.replace(headAt, std::to_string(id).size() + 2, " 0 ");
    refused(badHead, digger);
    Mgr().LoadChunks(text.data(), text.size(), digger.data(), digger.size());
    EXPECT_EQ(Mgr().GetBuildingCount(), 1);
    EXPECT_EQ(Mgr().GetFirstBuildingId(ROMAN, SAWMILL), id);
}

TEST_F(BuildingMgrTest, MapBuildingsSkipBadRecords)
{
    std::vector<uint8_t> chunk;
    auto add = [&](const std::vector<uint8_t>& r) { chunk.insert(chunk.end(), r.begin(), r.end()); };
    add(MapRecord(50, 50, SAWMILL, 1));
    add(MapRecord(60, 50, 0, 1));       // empty record
    add(MapRecord(60, 50, 80, 1));      // type above 79
    add(MapRecord(60, 50, SAWMILL, 9)); // player out of range
    add(MapRecord(60, 50, SAWMILL, 5)); // player not in the game
    add(MapRecord(60, 50, SAWMILL, 0));
    add(MapRecord(128, 50, SAWMILL, 1));  // off the map
    add(MapRecord(50, 127, SAWMILL, 1));  // on the map, but its cells are not
    add(MapRecord(13, 50, SAWMILL, 1));   // its cells would leave the map
    add(MapRecord(50, 114, SAWMILL, 1));
    add(MapRecord(14, 50, SAWMILL, 1));   // just inside
    add(MapRecord(50, 113, SAWMILL, 1));
    add(MapRecord(70, 50, WOODCUTTER, 2));
    chunk.resize(chunk.size() + 7);  // a torn record at the end is ignored
    Mgr().LoadMapBuildingRecords(chunk.data(), chunk.size());
    EXPECT_EQ(Mgr().GetBuildingCount(), 4);
    EXPECT_EQ(Mgr().GetBuildingAmount(1, SAWMILL, 1), 3);
    EXPECT_EQ(Mgr().GetBuildingAmount(2, WOODCUTTER, 1), 1);
    EXPECT_FALSE(Mgr().IsLoadingMapBuildings());
}

TEST_F(BuildingMgrTest, AMapBuildingOnTheCellsOfAnEarlierOneIsSkipped)
{
    // The sawmill at (50, 50) stands on x 48..52 of row 50; a woodcutter
    // on x - 1..x + 1 of its row.
    std::vector<uint8_t> chunk;
    auto add = [&](const std::vector<uint8_t>& r) { chunk.insert(chunk.end(), r.begin(), r.end()); };
    add(MapRecord(50, 50, SAWMILL, 5));     // refused: it claims no cells
    add(MapRecord(50, 50, SAWMILL, 1));
    add(MapRecord(50, 50, WOODCUTTER, 2));  // the same position
    add(MapRecord(53, 50, WOODCUTTER, 2));  // its cell (52, 50) is the sawmill's
    add(MapRecord(54, 50, WOODCUTTER, 2));  // beside it, no cell shared
    add(MapRecord(54, 50, WOODCUTTER, 1));  // on the woodcutter just placed
    Mgr().LoadMapBuildingRecords(chunk.data(), chunk.size());
    EXPECT_EQ(Mgr().GetBuildingCount(), 2);
    EXPECT_EQ(Mgr().GetBuildingAmount(1, SAWMILL, 1), 1);
    EXPECT_EQ(Mgr().GetBuildingAmount(1, WOODCUTTER, 1), 0);
    ASSERT_EQ(Mgr().GetBuildingAmount(2, WOODCUTTER, 1), 1);
    EXPECT_EQ(GetBuilding(Mgr().GetFirstBuildingId(2, WOODCUTTER))->GetX(), 54);
}

TEST_F(BuildingMgrTest, DamageDestroysAtExactlyTheRemainingHealth)
{
    const int id = Mgr().AddBuilding(50, 50, ROMAN, SAWMILL, false);
    CBuilding* b = GetBuilding(id);
    const int health = b->GetHealth();
    ASSERT_GT(health, 2);
    // Attack values pass through the role's adjustment: (value - 5) / 2, at least 1.
    const int cases[][2] = {{0, 0}, {5, 1}, {7, 1}, {9, 2}, {25, 10}};
    for (const auto& c : cases)
        EXPECT_EQ(b->GetRole()->AdjustDamage(c[0]), c[1]) << c[0];
    b->SetHealth(4);
    b->Damage(9);  // 2 points
    EXPECT_EQ(b->GetHealth(), 2);
    EXPECT_FALSE(b->IsKilled());
    b->Damage(9);
    EXPECT_TRUE(b->IsKilled());
    EXPECT_EQ(m_Game.m_Warnings, std::vector<int>{CBuilding::TEXT_DESTROYED});
    EXPECT_EQ(Mgr().GetBuildingCount(), 0);
}

TEST_F(BuildingMgrTest, OnKilledTellsOnlyALivingLinkedEntityThatNamesIt)
{
    const int id = Mgr().AddBuilding(50, 50, ROMAN, SAWMILL, false);
    const int other = Mgr().AddBuilding(70, 50, ROMAN, SAWMILL, false);
    GetBuilding(id)->SetLink(0, other);
    EXPECT_TRUE(GetBuilding(id)->HasStateFlags(BuildingFlag::LINKED));
    g_pMapObjectMgr->KillEntity(other, 0);
    for (int i = 0; i < 40; ++i)
        g_pMapObjectMgr->LogicUpdate();  // deleted; the id may be taken again
    EXPECT_EQ(GetBuilding(other), nullptr);
    GetBuilding(id)->Crush();
    EXPECT_EQ(Mgr().GetBuildingCount(), 0);
}
