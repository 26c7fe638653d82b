/*
 * Checks how a smith chooses what to make and when its worker may start, using game data patched
 * so that each smith has a known row of piles. A test sets orders, shares and sometimes the random
 * generator's state, then asks the role for a run; the role reads them through the installed
 * orders service and shows its choice through GetCurrentGood. Building data is loaded before a
 * building is added, and the worker and input goods must be in place before a run can start.
 * Further tests store and reload the role and read the records it fills for the dialogs and side
 * bars.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/PersistStream.h"
#include "Units/Building/BuildingWorldServices.h"
#include "Units/Building/IBuildingSectorOrders.h"
#include "Units/Building/ProductionBuildingRole.h"
#include "Units/Building/tests/WorkerBuildingFixture.h"
#include "WorldCore/IGameMessages.h"
#include "WorldCore/InfoRecords/InfoRecords.h"
#include "WorldCore/SpiralTable.h"

namespace
{
constexpr int TOOLSMITH = 21;
constexpr int WEAPONSMITH = 22;
constexpr int SAWMILL = 3;
// These numbers must agree with the goods named in the building data: a pile entry GOOD_AXE comes
// back from GetProducts as 4.
constexpr int AXE = 4, HAMMER = 18, PICKAXE = 25, SAW = 28;
constexpr int SWORD = 34, BOW = 8, ARMOR = 3, BATTLEAXE = 5;
constexpr int IRONBAR = 20, COAL = 10, BOARD = 7;
constexpr int JOB = 150;  // the animation list the tests give the smiths

// Answers the role from plain maps and ignores the sector it is asked about. A good without an
// entry counts as 0, because operator[] inserts a zero at the first look, so a test lists just the
// goods it cares about.
class CTestOrders final : public IBuildingSectorOrders
{
public:
    int GetOrder(int, EGoods goods, int good) override { return Orders(goods)[good]; }
    void LowerOrder(int, EGoods goods, int good) override
    {
        int& order = Orders(goods)[good];
        // The order stops at 0 and never turns negative, but the call is counted even when there
        // was nothing left to lower.
        order = std::max(0, order - 1);
        ++m_iLowered;
    }
    bool IsShareMode(int) override { return m_bShareMode; }
    int GetWeaponShare(int, int good) override { return m_Shares[good]; }

    // Whatever is not TOOLS is looked up among the weapons.
    std::map<int, int>& Orders(EGoods goods) { return goods == EGoods::TOOLS ? m_Tools : m_Weapons; }
    std::map<int, int> m_Tools, m_Weapons, m_Shares;
    bool m_bShareMode = false;
    int m_iLowered = 0;
};

// The state that the game generator leaves so that its next draw is `draw`.
uint32_t StateBeforeDraw(uint32_t draw)
{
    // The generator steps by state * 1812433253 + 1 and the draw is the upper 16 bits, so stepping
    // back means subtracting 1 and multiplying by the inverse of the factor.
    uint32_t inverse = 1812433253u;  // odd: Newton's steps give its inverse modulo 2^32
    // An odd number times itself is 1 modulo 8, so the factor starts as its own inverse in the low
    // 3 bits. Each step doubles the correct bits: 6, 12, 24, 48, so five steps more than cover 32.
    for (int i = 0; i < 5; ++i)
        inverse *= 2u - 1812433253u * inverse;
    // For a draw of 70 the next state is exactly 70 << 16. The draw must stay below 65536, or the
    // shift loses its upper bits.
    return ((draw << 16) - 1u) * inverse;
}

class ProductionBuildingRoleTest : public WorkerBuildingFixture
{
protected:
    // In the pile lists ":1" marks an input and ":0" an output, and the order of the outputs is
    // the order of the products. Both smiths get the same animation list, which is why a started
    // run is compared with JOB for either of them.
    void SetUp() override
    {
        WorkerBuildingFixture::SetUp();
        std::string xml = ReadSourceFile("data/GameData/BuildingInfo.xml");
        xml = WithRomanPiles(xml, "BUILDING_TOOLSMITH", {"GOOD_IRONBAR:1", "GOOD_COAL:1", "GOOD_AXE:0", "GOOD_HAMMER:0",
                                                         "GOOD_PICKAXE:0"},
                             "JOBLIST_SAWMILLWORKER_WORK");
        xml = WithRomanPiles(xml, "BUILDING_WEAPONSMITH",
                             {"GOOD_IRONBAR:1", "GOOD_COAL:1", "GOOD_SWORD:0", "GOOD_BOW:0", "GOOD_ARMOR:0"},
                             "JOBLIST_SAWMILLWORKER_WORK");
        // Kept so that a test can patch the data further and load it again before it adds its
        // building.
        m_sData = xml;
        LoadBuildingData(xml);
    }

    // Points m_pSmith and m_iWorker at the new building, so a test that adds a second smith must
    // save the first one's id beforehand. Every input pile gets 8 goods, which leaves orders,
    // shares and output room to decide whether a run starts.
    CProductionBuildingRole& AddSmith(int type)
    {
        CProductionBuildingRole& role = AddManned<CProductionBuildingRole>(type, m_pSmith, m_iWorker);
        for (const uint16_t input : role.GetInputPiles())
            Put(input, 8);
        return role;
    }
    int Run(CProductionBuildingRole& role) { return TryRun(role, *m_pSmith, m_iWorker); }
    // The products of a row of ready tests, 0 for a test without a run.
    std::vector<int> Products(CProductionBuildingRole& role, int tests)
    {
        std::vector<int> made;
        for (int i = 0; i < tests; ++i)
            made.push_back(Run(role) ? role.GetCurrentGood() : 0);
        return made;
    }

    CTestOrders m_Orders;
    // Declared after m_Orders on purpose: members are destroyed in reverse order, so the slot is
    // gone before the object it points to.
    TScopedService<IBuildingSectorOrders> m_OrdersSlot{&m_Orders};
    CBuilding* m_pSmith = nullptr;
    int m_iWorker = 0;
    std::string m_sData;
};

TEST_F(ProductionBuildingRoleTest, InitLaysOutOutputPilesAlongTheSpiralAndInputsAtTheirOffsets)
{
    CProductionBuildingRole& role = AddSmith(TOOLSMITH);
    ASSERT_EQ(role.GetOutputPiles().size(), 3u);
    ASSERT_EQ(role.GetInputPiles().size(), 2u);
    EXPECT_EQ(role.GetProducts(), (std::vector<uint8_t>{AXE, HAMMER, PICKAXE}));
    const int flagX = MapPosX(uint32_t(m_pSmith->GetFlagPos()));
    const int flagY = MapPosY(uint32_t(m_pSmith->GetFlagPos()));
    for (size_t i = 0; i < 3; ++i)
    {
        const CPile* pile = PileMgr::GetPile(role.GetOutputPiles()[i]);
        ASSERT_NE(pile, nullptr);
        // Output pile i lies at the flag's cell plus entry i of the spiral table, so the piles
        // wind outwards from the flag in product order.
        EXPECT_EQ(pile->GetX(), flagX + CSpiralTable::Get()[int(i)].m_cDx) << i;
        EXPECT_EQ(pile->GetY(), flagY + CSpiralTable::Get()[int(i)].m_cDy) << i;
        EXPECT_EQ(pile->GetRoleKind(), PileKind::PRODUCTION);
    }
    const CPile* coal = PileMgr::GetPile(role.GetInputPiles()[1]);
    EXPECT_EQ(coal->GetGood(), COAL);
    EXPECT_EQ(coal->GetX(), CX - 2);
    EXPECT_EQ(coal->GetY(), CY + 1);
    EXPECT_EQ(coal->GetRoleKind(), PileKind::DELIVER);
    EXPECT_EQ(role.GetInputPileForGood(COAL), role.GetInputPiles()[1]);
    // The hammer is made here, not delivered, so the search among the inputs answers 0, the value
    // for no pile.
    EXPECT_EQ(role.GetInputPileForGood(HAMMER), 0);
    EXPECT_EQ(role.GetPileForGood(HAMMER), role.GetOutputPiles()[1]);
    EXPECT_EQ(role.GetPileForGood(SAW), 0);
}

TEST_F(ProductionBuildingRoleTest, ToolOrdersAreMadeInTurnAndCountedDown)
{
    CProductionBuildingRole& role = AddSmith(TOOLSMITH);
    // Nothing ordered: no run, whatever the inputs.
    EXPECT_EQ(Products(role, 3), (std::vector<int>{0, 0, 0}));
    // Three axes exactly; the search starts after the last product chosen.
    m_Orders.m_Tools = {{AXE, 3}};
    // The order falls 3, 2, 1, 0 with the runs, and the fourth test finds nothing left to make.
    EXPECT_EQ(Products(role, 4), (std::vector<int>{AXE, AXE, AXE, 0}));
    EXPECT_EQ(m_Orders.m_Tools[AXE], 0);
    // Two open orders alternate.
    m_Orders.m_Tools = {{AXE, 2}, {PICKAXE, 2}};
    // The axe, index 0, was chosen last, so the search begins at index 1: no hammer is ordered and
    // the pickaxe at 2 is taken. From there it wraps round to the axe, and so on until both orders
    // are at 0.
    EXPECT_EQ(Products(role, 5), (std::vector<int>{PICKAXE, AXE, PICKAXE, AXE, 0}));
    // 100 never ends.
    m_Orders.m_Tools = {{HAMMER, 100}};
    // The finite orders above have already raised the counter; from 0 it shows that an order of
    // 100 is not lowered at all.
    m_Orders.m_iLowered = 0;
    EXPECT_EQ(Products(role, 4), (std::vector<int>{HAMMER, HAMMER, HAMMER, HAMMER}));
    EXPECT_EQ(m_Orders.m_Tools[HAMMER], 100);
    EXPECT_EQ(m_Orders.m_iLowered, 0);
    // The worker was sent on the type's first animation list each time.
    m_Orders.m_Tools = {{AXE, 1}};
    EXPECT_EQ(Run(role), JOB);
    EXPECT_EQ(CBuildingWorldServices().GetCurrentProduct(m_pSmith->GetId()), AXE);
}

// Each obstacle is removed before the next one is set up, so every refused run has a single cause.
TEST_F(ProductionBuildingRoleTest, ARunWaitsForInputsRoomWorkFlagAndAWorker)
{
    CProductionBuildingRole& role = AddSmith(TOOLSMITH);
    m_Orders.m_Tools = {{AXE, 100}};
    const std::vector<uint16_t> in = role.GetInputPiles();
    const std::vector<uint16_t> out = role.GetOutputPiles();
    // An empty input pile.
    PileMgr::GetPile(in[0])->TakeGoods(8);
    EXPECT_EQ(Run(role), 0);
    Put(in[0], 1);
    // Eight goods on the output piles together.
    Put(out[0], 5);
    // 5 + 3 = 8 goods close the output although neither pile holds 8 by itself. Taking one away
    // later leaves 7, which is room again.
    Put(out[2], 3);
    EXPECT_FALSE(role.HasOutputSpace());
    EXPECT_EQ(Run(role), 0);
    PileMgr::GetPile(out[2])->TakeGoods(1);
    // The work flag off.
    role.ToggleWork(*m_pSmith);
    EXPECT_EQ(Run(role), 0);
    role.ToggleWork(*m_pSmith);
    // With the obstacles gone the run starts, which also shows that a single iron bar and seven
    // goods on the output piles are enough.
    EXPECT_EQ(Run(role), JOB);
    // Piles are busy while the worker is out, free again when it is back.
    TakeJobs(m_iWorker);
    // The piles are marked by the update that follows the successful run, and the worker's arrival
    // clears the mark.
    role.LogicUpdate(*m_pSmith);
    EXPECT_TRUE(PileMgr::GetPile(in[1])->HasStateFlags(0x10));
    EXPECT_TRUE(PileMgr::GetPile(out[1])->HasStateFlags(0x10));
    role.OnWorkerArrived(*m_pSmith, m_iWorker);
    EXPECT_FALSE(PileMgr::GetPile(in[1])->HasStateFlags(0x10));
    // A lost worker: waiting for a new one.
    role.OnWorkerLost(m_iWorker);
    EXPECT_EQ(role.GetState(), IWorkerBuildingRole::WAIT_FOR_WORKER);
    EXPECT_FALSE(role.IsWorkerPresent());
}

TEST_F(ProductionBuildingRoleTest, AnotherTypeWithTheRoleNeverProduces)
{
    std::string xml = m_sData;
    // Replaces the first match in the data, so this relies on the Roman sawmill being the first
    // building of that kind there.
    xml.replace(xml.find("HOUSE_KIND_WORKUP"), 17, "HOUSE_KIND_PRODUCTION");  // the Roman sawmill's
    LoadBuildingData(WithRomanPiles(xml, "BUILDING_SAWMILL", {"GOOD_LOG:1", "GOOD_BOARD:0"}, "JOBLIST_SAWMILLWORKER_WORK"));
    CBuilding* mill = nullptr;
    int worker = 0;
    CProductionBuildingRole& role = AddManned<CProductionBuildingRole>(SAWMILL, mill, worker);
    Put(role.GetInputPiles()[0], 8);
    // Boards are ordered as a tool and as a weapon, with share mode on and the input full, so that
    // the building's type is what keeps the run from starting.
    m_Orders.m_Tools = {{BOARD, 100}};
    m_Orders.m_Weapons = m_Orders.m_Tools;
    m_Orders.m_bShareMode = true;
    EXPECT_EQ(TryRun(role, *mill, worker), 0);
    EXPECT_EQ(role.GetCurrentGood(), 0);
}

TEST_F(ProductionBuildingRoleTest, WeaponOrdersComeBeforeTheShareDraw)
{
    CProductionBuildingRole& role = AddSmith(WEAPONSMITH);
    m_Orders.m_bShareMode = true;
    m_Orders.m_Shares = {{SWORD, 20}, {BOW, 20}, {ARMOR, 20}};
    m_Orders.m_Weapons = {{BOW, 1}};
    // Taken after the smith has been added, so that the comparison covers the choice of the
    // product alone.
    const uint32_t state = m_pClock->m_uRandomState;
    EXPECT_EQ(Products(role, 1), (std::vector<int>{BOW}));
    EXPECT_EQ(m_pClock->m_uRandomState, state);  // no draw while an order is open
    EXPECT_EQ(role.GetLastProductIndex(), 1);
    // Share mode off and nothing ordered: no run.
    m_Orders.m_bShareMode = false;
    // The one bow ordered was used up by the run above, so neither an order nor a share can name a
    // product.
    EXPECT_EQ(Products(role, 1), (std::vector<int>{0}));
}

TEST_F(ProductionBuildingRoleTest, TheShareDrawPicksByTheWeaponShares)
{
    CProductionBuildingRole& role = AddSmith(WEAPONSMITH);
    m_Orders.m_bShareMode = true;
    m_Orders.m_Shares = {{SWORD, 20}, {BOW, 20}, {ARMOR, 20}};
    const std::vector<uint16_t> in = role.GetInputPiles();
    // Shares below 100 and no product before: a draw past them makes
    // nothing and takes nothing.
    m_pClock->m_uRandomState = StateBeforeDraw(70);
    // The shares add up to 60, so a draw of 70 lies past them, and there is no earlier product to
    // fall back on.
    EXPECT_EQ(Run(role), 0);
    EXPECT_EQ(role.GetCurrentGood(), 0);
    EXPECT_EQ(Lying(in[0]), 8);
    EXPECT_EQ(Lying(in[1]), 8);
    // Each draw (the upper 16 bits modulo 100) against the running sum.
    const struct
    {
        uint32_t m_uDraw;
        int m_iGood;
    } draws[] = {{10, SWORD}, {19, SWORD}, {20, BOW}, {39, BOW}, {40, ARMOR}, {59, ARMOR}, {60, ARMOR}, {100 + 15, SWORD},
                 {99, SWORD}};
    // The running sums are 20, 40 and 60, and a weapon is taken when the draw is below its sum: 19
    // gives the sword, 20 the bow. From 60 on the previous product is repeated, so 60 gives armor
    // after 59 did. 115 counts as 15 and gives the sword, which 99 then repeats. The order of the
    // rows therefore matters.
    for (const auto& d : draws)
    {
        m_pClock->m_uRandomState = StateBeforeDraw(d.m_uDraw);
        EXPECT_EQ(Run(role), JOB) << d.m_uDraw;
        EXPECT_EQ(role.GetCurrentGood(), d.m_iGood) << d.m_uDraw;
    }
    EXPECT_EQ(role.GetLastProductIndex(), 0);  // the draw leaves the turn of the orders alone
}

TEST_F(ProductionBuildingRoleTest, WithFourWeaponsTheLastTakesTheRestAndFullPilesPassTheDrawOn)
{
    LoadBuildingData(WithRomanPiles(m_sData, "BUILDING_WEAPONSMITH",
                                    {"GOOD_IRONBAR:1", "GOOD_SWORD:0", "GOOD_BOW:0", "GOOD_ARMOR:0", "GOOD_BATTLEAXE:0"},
                                    "JOBLIST_SAWMILLWORKER_WORK"));
    CProductionBuildingRole& role = AddSmith(WEAPONSMITH);
    m_Orders.m_bShareMode = true;
    m_Orders.m_Shares = {{SWORD, 25}, {BOW, 25}, {ARMOR, 25}, {BATTLEAXE, 25}};
    m_pClock->m_uRandomState = StateBeforeDraw(99);
    // Sums of 25, 50 and 75 leave the draws from 75 to 99 to the fourth weapon. ChooseProduct is
    // called directly because eight goods on the output piles, as set up below, would hold back a
    // whole run.
    EXPECT_TRUE(role.ChooseProduct(*m_pSmith));
    EXPECT_EQ(role.GetCurrentGood(), BATTLEAXE);
    // A full sword pile: a draw of 10 falls through to the bow.
    Put(role.GetOutputPiles()[0], 8);
    // 10 is below the sword's 25, but its pile is full; the bow is next, and 10 is below its sum
    // of 50 as well.
    m_pClock->m_uRandomState = StateBeforeDraw(10);
    EXPECT_TRUE(role.ChooseProduct(*m_pSmith));
    EXPECT_EQ(role.GetCurrentGood(), BOW);
}

TEST_F(ProductionBuildingRoleTest, StoredAndLoadedTheRoleGoesOnAsItWas)
{
    CProductionBuildingRole& role = AddSmith(TOOLSMITH);
    m_Orders.m_Tools = {{HAMMER, 100}};
    ASSERT_EQ(Run(role), JOB);
    role.LogicUpdate(*m_pSmith);  // out on the next run
    std::ostringstream out;
    role.Store(out);
    std::istringstream in(out.str());
    // The class id comes first in the stream and must be read before the constructor, which
    // expects the role's data right after it.
    ASSERT_EQ(ReadUInt32(in), CProductionBuildingRole::s_uClassID);
    CProductionBuildingRole loaded(in);
    loaded.AfterLoad(*m_pSmith);
    std::ostringstream again;
    loaded.Store(again);
    // Comparing the stored text covers every field that is written, including those without a
    // getter.
    EXPECT_EQ(again.str(), out.str());
    EXPECT_EQ(loaded.GetCurrentGood(), HAMMER);
    EXPECT_EQ(loaded.GetOutputPiles(), role.GetOutputPiles());
    EXPECT_EQ(loaded.GetInputPiles(), role.GetInputPiles());
    EXPECT_EQ(loaded.GetState(), role.GetState());
    // Another version of the own part is refused.
    std::string text = out.str();
    const std::string own = " 2  " + std::to_string(HAMMER) + " ";
    // Searches from the end, since the same digits could also occur in an earlier part of the
    // stream.
    const size_t at = text.rfind(own);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, own.size(), " 3  " + std::to_string(HAMMER) + " ");
    std::istringstream bad(text);
    ReadUInt32(bad);
    // The braces matter: with parentheses the statement would declare a new variable named bad
    // instead of reading the stream.
    EXPECT_THROW(CProductionBuildingRole{bad}, CKZInvalidMapException);
}

TEST_F(ProductionBuildingRoleTest, TheDialogShowsThePiles)
{
    CRecordedPublications published;
    TScopedService<IGameMessages> slot(&published);
    CProductionBuildingRole& role = AddSmith(TOOLSMITH);
    Put(role.GetOutputPiles()[1], 2);
    role.FillDialogInfo(*m_pSmith, false);
    // A reference to the shared record, so the values read below are those that FillDialogInfo
    // wrote into it.
    const CResourceUpgradeInfo& record = g_cInfoRecords.m_ResourceUpgradeInfo;
    EXPECT_EQ(record.m_iKind, CResourceUpgradeInfo::KIND);
    EXPECT_EQ(record.m_byBuildingType, TOOLSMITH);
    EXPECT_EQ(record.m_byOccupied, 1);
    EXPECT_EQ(record.m_byStopButton, 1);
    EXPECT_EQ(record.m_byWorking, 1);
    EXPECT_EQ(record.m_bySlider, 0);
    EXPECT_EQ(record.m_byFinished, 1);
    EXPECT_EQ(record.m_byWorkerType, m_pSmith->GetInfo().m_byInhabitant);
    EXPECT_EQ(record.m_aInputs[0], (SInfoPair{IRONBAR, 8}));
    // The smith has two inputs, so the third entry stays empty.
    EXPECT_EQ(record.m_aInputs[2], SInfoPair{});
    EXPECT_EQ(record.m_aOutputs[1], (SInfoPair{HAMMER, 2}));
    role.FillDialogInfo(*m_pSmith, true);
    // The first fill sends 602 and the refresh 604, one event for each call.
    EXPECT_EQ(published.m_Events, (std::vector<uint32_t>{602, 604}));
    EXPECT_EQ(published.m_Kinds, (std::vector<int32_t>{3, 3}));
}

// The building manager's side-bar fillers reach the smith's role, which
// writes the record it is handed and gives it to the dialogs: opened, then
// refreshed.
TEST_F(ProductionBuildingRoleTest, TheSideBarsShowTheSectorsOrdersAndShares)
{
    AddSmith(TOOLSMITH);
    // Saved now because adding the weaponsmith below makes m_pSmith point to that building.
    const int toolsmithId = m_pSmith->GetId();
    m_Orders.m_Tools = {{PICKAXE, 7}, {HAMMER, 100}};
    CAddToolSideBarInfo tools;
    tools.m_abyOrders[6] = 9;  // left from an earlier fill
    // The flag passed in is true for a refresh, while the recorded one is true for opening, so the
    // two are opposites.
    GetBuildingMgr().FillAddToolSideBarInfo(tools, false, toolsmithId);
    m_Orders.m_Tools[PICKAXE] = 6;
    GetBuildingMgr().FillAddToolSideBarInfo(tools, true, toolsmithId);
    ASSERT_EQ(m_Dialogs.m_ToolBars.size(), 2u);
    // Each call was recorded as a copy: this one still shows 7 pickaxes after the second fill has
    // written 6 into tools.
    const CAddToolSideBarInfo& opened = m_Dialogs.m_ToolBars[0].first;
    EXPECT_TRUE(m_Dialogs.m_ToolBars[0].second) << "opened";
    EXPECT_FALSE(m_Dialogs.m_ToolBars[1].second) << "refreshed";
    EXPECT_EQ(opened.m_iKind, CAddToolSideBarInfo::KIND);
    // Axe, hammer, pickaxe, ... in the bar's order.
    EXPECT_EQ(opened.m_abyOrders[0], 0);
    EXPECT_EQ(opened.m_abyOrders[1], 100);
    EXPECT_EQ(opened.m_abyOrders[2], 7);
    EXPECT_EQ(opened.m_abyOrders[6], 0) << "the record is cleared first";
    EXPECT_EQ(m_Dialogs.m_ToolBars[1].first.m_abyOrders[2], 6);
    EXPECT_EQ(tools.m_abyOrders[2], 6) << "the handed record is the one written";
    EXPECT_TRUE(m_Dialogs.m_WeaponBars.empty()) << "a tool bar is no weapon bar";

    AddSmith(WEAPONSMITH);
    const int weaponsmithId = m_pSmith->GetId();
    m_Orders.m_bShareMode = true;
    m_Orders.m_Shares = {{SWORD, 50}, {BOW, 30}, {ARMOR, 20}};
    m_Orders.m_Weapons = {{BOW, 4}};
    CWeaponSideBarInfo weapons;
    GetBuildingMgr().FillWeaponSideBarInfo(weapons, false, weaponsmithId);
    ASSERT_EQ(m_Dialogs.m_WeaponBars.size(), 1u);
    const CWeaponSideBarInfo& bar = m_Dialogs.m_WeaponBars[0].first;
    EXPECT_TRUE(m_Dialogs.m_WeaponBars[0].second);
    EXPECT_EQ(bar.m_iKind, CWeaponSideBarInfo::KIND);
    EXPECT_EQ(bar.m_bySharesMode, 1);
    const std::pair<int, int> expected[] = {{SWORD, 50}, {BOW, 30}, {ARMOR, 20}};
    // Entry i belongs to product i, in the order of the output piles.
    for (size_t i = 0; i < std::size(expected); ++i)
    {
        EXPECT_EQ(bar.m_aEntries[i].m_byGood, expected[i].first) << i;
        EXPECT_EQ(bar.m_aEntries[i].m_bySharePercent, expected[i].second) << i;
    }
    // The open order for bows is shown beside the share, even while share mode is on.
    EXPECT_EQ(bar.m_aEntries[1].m_iValue, 4);
    EXPECT_EQ(bar.m_aEntries[3].m_byGood, 0) << "three products";
    // No building there: nothing is shown.
    GetBuildingMgr().FillWeaponSideBarInfo(weapons, true, 4000);
    EXPECT_EQ(m_Dialogs.m_WeaponBars.size(), 1u);
}
}  // namespace
