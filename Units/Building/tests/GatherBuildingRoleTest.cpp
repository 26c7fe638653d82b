// The gathering buildings and the farms: the worker sent out for what the
// working area holds, to harvest or to sow, and the output pile that
// decides whether there is room.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Units/Building/FarmBuildingRole.h"
#include "Units/Building/GatherBuildingRole.h"
#include "Units/Building/tests/WorkerBuildingFixture.h"
#include "Units/Settler/SettlerTypeInfo.h"
#include "WorldObjects/Deco/DecoObjMgr.h"
#include "WorldObjects/Deco/DecoObjectTypes.h"

namespace
{
constexpr int WOODCUTTER_HUT = 1;
constexpr int GRAIN_FARM = 11;
constexpr int TREE = 9;
constexpr int FARMER_GRAIN = 7;

class GatherBuildingTest : public WorkerBuildingFixture
{
protected:
    // The plants' cells come from the object data.
    void SetUp() override
    {
        WorkerBuildingFixture::SetUp();
        static const CConfigManager* s_pSymbols = [] {
            auto* symbols = new CConfigManager();
            symbols->AddDefines(g_aObjectDefines, OBJECT_DEFINE_COUNT);
            return symbols;
        }();
        const std::string info = ReadSourceFile("data/GameData/ObjectInfo.xml");
        DecoObjMgr::Get().LoadObjectInfoText(info.data(), info.size(), *s_pSymbols);
        // The plants' shared instances of an earlier world are gone.
        DecoObjMgr::Get().Reset();
    }
    // The object data go with the test: the next test's world reads its own
    // (or none), as a new game does.
    void TearDown() override
    {
        DecoObjMgr::Get().Destroy();
        WorkerBuildingFixture::TearDown();
    }

    // The events the worker was sent since the last call.
    std::vector<CEntityEvent> Sent()
    {
        auto* settler = static_cast<CSettler*>(g_pMapObjectMgr->GetEntity(m_iWorker));
        std::vector<CEntityEvent> events;
        for (const CEntityEvent& event : settler->GetEvents())
            events.push_back(event);
        settler->ClearEvents();
        return events;
    }
    // Ready tests until the worker is sent (the search looks at a window of
    // the working area per test); the events it was sent.
    std::vector<CEntityEvent> SendOut(IWorkerBuildingRole& role)
    {
        for (int i = 0; i < 20; ++i)
        {
            RunToReady(role, *m_pBuilding);
            role.LogicUpdate(*m_pBuilding);
            if (std::vector<CEntityEvent> sent = Sent(); !sent.empty())
                return sent;
        }
        return {};
    }
    bool WorkerShown() const { return g_pMapObjectMgr->GetEntity(m_iWorker)->HasStateFlags(EntityFlag::VISIBLE); }
    // A grown tree on a cell of forest ground.
    static void PlantTree(int x, int y)
    {
        g_WorldManager.SetResource(Cell(x, y), 112);
        DecoObjMgr::Get().CreateObject(x, y, TREE, 0, true);
    }
    static int RipeGrain(int x, int y)
    {
        const int id = DecoObjMgr::Get().CreateObject(x, y, DecoType::GRAIN_A, 0, true);
        if (IEntity* grain = g_pMapObjectMgr->GetEntity(id))
            grain->SetStateFlags(DecoFlag::RIPE);
        return id;
    }

    CBuilding* m_pBuilding = nullptr;
    int m_iWorker = 0;
};
}  // namespace

// With trees in the working area the worker is sent for the nearest, shown
// again (the job steps hide it later), and the tree's cell is marked as
// taken; a full pile, or a pile that is gone, sends nobody.
TEST_F(GatherBuildingTest, TheWoodcutterGoesOutWhileThePileHasRoom)
{
    CGatherBuildingRole& role = AddManned<CGatherBuildingRole>(WOODCUTTER_HUT, m_pBuilding, m_iWorker);
    Sent();
    role.LogicUpdate(*m_pBuilding);
    EXPECT_TRUE(Sent().empty()) << "no tree: nobody goes";
    EXPECT_FALSE(WorkerShown());

    const uint32_t centre = uint32_t(m_pBuilding->GetWorkAreaPos());
    const int tx = MapPosX(centre) + 3, ty = MapPosY(centre);
    PlantTree(tx, ty);
    const std::vector<CEntityEvent> sent = SendOut(role);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].m_iType, SettlerEvent::GATHER);
    EXPECT_NE(sent[0].m_aiArgs[2], 0) << "the tree's own instance";
    EXPECT_EQ(sent[0].m_aiArgs[3], role.GetSearchTargetPos());
    EXPECT_TRUE(WorkerShown());
    const uint32_t target = uint32_t(role.GetSearchTargetPos());
    EXPECT_TRUE(g_WorldManager.GetFlags(Cell(MapPosX(target), MapPosY(target))) & 0x20);

    // Back with the log: a pile of 8 takes no more; with one taken off
    // the worker goes for the next tree.
    role.OnWorkerArrived(*m_pBuilding, m_iWorker);
    EXPECT_FALSE(WorkerShown());
    Put(role.GetOutputPile(), CGatherBuildingRole::PILE_LIMIT);
    PlantTree(tx - 6, ty);
    PlantTree(tx - 6, ty + 4);
    EXPECT_TRUE(SendOut(role).empty()) << "the pile is full";
    PileMgr::GetPile(role.GetOutputPile())->TakeGoods(1);
    EXPECT_EQ(SendOut(role).size(), 1u) << "room for one more";
    role.OnWorkerArrived(*m_pBuilding, m_iWorker);
    g_cPileMgr.DeletePile(role.GetOutputPile());
    g_pMapObjectMgr->LogicUpdate();
    EXPECT_TRUE(SendOut(role).empty()) << "a pile that is gone counts as full";
    EXPECT_EQ(role.GetPileForGood(22), role.GetOutputPile());
}

// A farm harvests ripe plants while its pile has room and sows otherwise;
// once 8 goods lie on the pile it only sows. The spot it sows is blocked
// for the plant, and the pile is busy while the worker is out.
TEST_F(GatherBuildingTest, TheFarmHarvestsWhileThereIsRoomAndSowsOtherwise)
{
    CFarmBuildingRole& role = AddManned<CFarmBuildingRole>(GRAIN_FARM, m_pBuilding, m_iWorker);
    const CPile* pile = PileMgr::GetPile(role.GetOutputPile());
    ASSERT_NE(pile, nullptr);
    Sent();
    const uint32_t centre = uint32_t(m_pBuilding->GetWorkAreaPos());
    const int grain = RipeGrain(MapPosX(centre) + 2, MapPosY(centre) + 1);
    ASSERT_NE(grain, 0);

    std::vector<CEntityEvent> sent = SendOut(role);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].m_iType, SettlerEvent::GATHER) << "the ripe grain first";
    EXPECT_TRUE(WorkerShown());
    EXPECT_TRUE(pile->HasStateFlags(CFarmBuildingRole::PILE_BUSY));
    role.OnWorkerArrived(*m_pBuilding, m_iWorker);
    EXPECT_FALSE(pile->HasStateFlags(CFarmBuildingRole::PILE_BUSY)) << "the worker is back";

    Put(role.GetOutputPile(), CGatherBuildingRole::PILE_LIMIT);
    RipeGrain(MapPosX(centre) - 2, MapPosY(centre) + 1);
    sent = SendOut(role);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].m_iType, SettlerEvent::PLANT) << "a full pile: sow only";
    const int plant = sent[0].m_aiArgs[2];
    EXPECT_TRUE(plant == DecoType::GRAIN_A || plant == DecoType::GRAIN_B) << plant;
    const uint32_t spot = uint32_t(sent[0].m_aiArgs[3]);
    const SSearchEntry* offsets = GetSettlerSearchEntry(0, FARMER_GRAIN, 1);
    ASSERT_NE(offsets, nullptr);
    const int px = MapPosX(spot) - offsets->m_cDx, py = MapPosY(spot) - offsets->m_cDy;
    EXPECT_TRUE(g_WorldManager.GetFlags(Cell(px, py)) & CellFlag::DECO_RING) << "the spot is kept for the plant";
    EXPECT_TRUE(WorkerShown());
    EXPECT_TRUE(pile->HasStateFlags(CFarmBuildingRole::PILE_BUSY));
}

// A plant kind that gives no plant type for the ground means "no spot":
// nothing is blocked and nobody is sent; the farm tries again in 31 ticks.
TEST_F(GatherBuildingTest, AFarmWithoutPlantTypesSendsNobody)
{
    SSettlerTypeInfo& farmer = *GetSettlerTypeInfoForWrite(0, FARMER_GRAIN);
    const uint8_t kind = farmer.m_byOther;
    farmer.m_byOther = 7;  // no such plant kind
    CFarmBuildingRole& role = AddManned<CFarmBuildingRole>(GRAIN_FARM, m_pBuilding, m_iWorker);
    Sent();
    std::vector<uint8_t> flags;
    for (int cell = 0; cell < g_WorldManager.GetCellCount(); ++cell)
        flags.push_back(g_WorldManager.GetFlags(cell));
    role.LogicUpdate(*m_pBuilding);
    farmer.m_byOther = kind;
    EXPECT_TRUE(Sent().empty());
    EXPECT_FALSE(WorkerShown());
    std::vector<uint8_t> after;
    for (int cell = 0; cell < g_WorldManager.GetCellCount(); ++cell)
        after.push_back(g_WorldManager.GetFlags(cell));
    EXPECT_EQ(after, flags) << "nothing blocked";
    EXPECT_EQ(role.GetState(), IWorkerBuildingRole::READY);
    EXPECT_TRUE(m_pBuilding->HasStateFlags(EntityFlag::SCHEDULED));
}
