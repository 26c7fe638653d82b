/*
 * Checks the records that the settler manager fills for the settler dialogs: statistic,
 * production, free carriers, soldiers and specialists. A test sets the answers in m_Info, the
 * manager asks them through the installed ISettlerInfoRecords service, fills the record and hands
 * it to Publish, and the test then reads the published copy. Questions and publishing share one
 * log, so the tests can also see what was asked and that publishing came last. Selected units come
 * from m_Selection, which is installed only when a test calls Select. The last test removes both
 * services and checks that the manager copes without them.
 */
#include "Units/Settler/tests/SettlerFixture.h"

#include <map>

#include "BaseLib/tests/TraceCapture.h"
#include "WorldCore/BoxSelectionState.h"
#include "WorldCore/IGameSelection.h"
#include "Units/Settler/ISettlerInfoRecords.h"
#include "Units/Settler/SettlerTypeInfo.h"
#include "Units/Settler/SettlerWorld.h"
#include "WorldCore/SpiralTable.h"
#include "WorldCore/UnitTypes.h"
#include "WorldCore/tests/PassOnSelection.h"

namespace
{
using SStatistic = ISettlerInfoRecords::SSettlerStatisticInfo;
using SProduction = ISettlerInfoRecords::SSettlerProductionInfo;
using SFreeCarriers = ISettlerInfoRecords::SFreeCarrierInfo;
using SSoldiers = ISettlerInfoRecords::SSoldierInfo;
using SSpecialists = ISettlerInfoRecords::SSpecialistsInfo;

// The game session as the records see it: answers set per sector and
// player, every question and every published record logged.
class CRecordingInfo final : public ISettlerInfoRecords
{
public:
    // Keeps a copy, so the checks look at what was sent and not at the caller's record. The log
    // line tells a refresh from a first opening.
    void Publish(const SStatistic& r, bool refresh) override
    {
        m_Statistic = r;
        Sent("statistic", refresh);
    }
    void Publish(const SProduction& r, bool refresh) override
    {
        m_Production = r;
        Sent("production", refresh);
    }
    void Publish(const SFreeCarriers& r, bool refresh) override
    {
        m_FreeCarriers = r;
        Sent("carriers", refresh);
    }
    void Publish(const SSoldiers& r, bool refresh) override
    {
        m_Soldiers = r;
        Sent("soldiers", refresh);
    }
    void Publish(const SSpecialists& r, bool refresh) override
    {
        m_Specialists = r;
        Sent("specialists", refresh);
    }
    bool GetViewMapPosition(int& x, int& y) override
    {
        // The position is written even when the answer is false, so a caller that ignores the
        // return value would go on with a believable but invalid view.
        x = m_iViewX;
        y = m_iViewY;
        return m_bView;
    }
    int FindSectorNearViewPoint() override { return Ask("near view", 0, 0, m_iSectorNearView); }
    int GetPlayerSettlerCapacity(int player) override { return Ask("capacity", player, 0, 40); }
    int GetPlayerBaseCapacity(int player) override { return Ask("base", player, 0, 25); }
    int GetInactiveSettlerCount(int player) override { return Ask("inactive", player, 0, 1); }
    int CountInactiveSettlersInSector(int sector) override { return Ask("inactive in", sector, 0, 2); }
    // operator[] adds a 0 for a type that was not set, so a test only lists the amounts it cares
    // about. The goods in the piles work the same way.
    int GetSettlerAmount(int sector, int type) override { return Ask("amount", sector, type, m_Amounts[type]); }
    int GetBusyCarriers(int sector) override { return Ask("busy", sector, 0, m_iBusy); }
    // The answers depend on the type, so a record that asks for the wrong type shows a wrong
    // number: 48 gives 8 here, and worker type 2 gives 20 below.
    int GetSpecialistOrder(int sector, int type) override { return Ask("specialist order", sector, type, type - 40); }
    int GetWorkerOrder(int sector, int type) override { return Ask("worker order", sector, type, 10 * type); }
    int GetGoodAmountInPiles(int sector, int good) override { return Ask("piles", sector, good, m_Goods[good]); }
    // Two different values, so the record cannot mix up home and abroad unnoticed. The flag is
    // logged as 0 or 1.
    int GetCombatStrength(int player, bool onOwnLand) override { return Ask("strength", player, onOwnLand, onOwnLand ? 200 : 384); }
    int GetPlayerCounterD(int player) override { return Ask("counter", player, 0, 17); }

    bool m_bView = true;
    int m_iViewX = 5;
    int m_iViewY = 4;
    int m_iSectorNearView = 0;
    int m_iBusy = 0;
    std::map<int, int> m_Amounts;
    std::map<int, int> m_Goods;
    std::vector<std::string> m_Log;
    SStatistic m_Statistic;
    SProduction m_Production;
    SFreeCarriers m_FreeCarriers;
    SSoldiers m_Soldiers;
    SSpecialists m_Specialists;

private:
    void Sent(const char* record, bool refresh) { m_Log.push_back(std::string("publish ") + record + (refresh ? " refresh" : " open")); }
    int Ask(const char* what, int a, int b, int answer)
    {
        // The line is the name and two numbers, with 0 where a question has no second one, for
        // example "capacity 1 0". Asked compares whole lines, so this form has to stay.
        m_Log.push_back(std::string(what) + " " + std::to_string(a) + " " + std::to_string(b));
        return answer;
    }
};

class CSelection final : public CPassOnSelection
{
public:
    SBoxSelectionState* GetBox() override { return &m_Box; }
    // Hands out the vector itself, so the manager sees what Select has put into it.
    const std::vector<uint16_t>* GetSelectedIds() const override { return &m_Selected; }
    SBoxSelectionState m_Box;
    std::vector<uint16_t> m_Selected;
};

class SettlerRecordsTest : public SettlerFixture
{
protected:
    // The type comes before the player here, unlike in the manager's CreateSettler, so that the
    // player can default to 1.
    int Create(int x, int y, int type, int player = 1) { return m_pSettlers->CreateSettler(x, y, player, type, 0); }
    // (5, 4) is also the position the view starts at in CRecordingInfo.
    int OwnSector() const { return SettlerWorld::GetEcoSector(int32_t(PackMapPos(5, 4))); }
    bool Asked(const std::string& line) const
    {
        return std::find(m_Info.m_Log.begin(), m_Info.m_Log.end(), line) != m_Info.m_Log.end();
    }
    // The world's set-up installs the input processor's selection box:
    // this one is installed over it.
    void Select(std::initializer_list<int> ids)
    {
        for (int id : ids)
            m_Selection.m_Selected.push_back(uint16_t(id));
        m_pSelectionSlot = std::make_unique<TScopedService<IGameSelection>>(&m_Selection);
    }

    // The order of the members matters: the slots come after the objects they point to, so they
    // are destroyed first and no service is left pointing at a dead object.
    CRecordingInfo m_Info;
    CSelection m_Selection;
    TScopedService<ISettlerInfoRecords> m_InfoSlot{&m_Info};
    std::unique_ptr<TScopedService<IGameSelection>> m_pSelectionSlot;
};

TEST_F(SettlerRecordsTest, OwnSectorNearTheViewIsLookedForInTheFirstHundredSpiralCells)
{
    const int own = OwnSector();
    ASSERT_NE(own, 0);
    EXPECT_EQ(m_pSettlers->FindOwnSectorNearView(), own);
    m_Info.m_bView = false;
    // The view position is still (5, 4) on own land, so only the false return can lead to 0.
    EXPECT_EQ(m_pSettlers->FindOwnSectorNearView(), 0) << "no view";
    m_Info.m_bView = true;

    // One own cell far out on open land, at the 100th spiral entry and at
    // the 101st.
    const CSpiralTable& spiral = CSpiralTable::Get();
    m_Info.m_iViewX = 40;
    m_Info.m_iViewY = 40;
    // Entries count from 0, so index 99 is the hundredth cell and still found, while index 100
    // lies just outside the walk and gives 0.
    for (int entry : {99, 100})
    {
        const int x = 40 + spiral[entry].m_cDx;
        const int y = 40 + spiral[entry].m_cDy;
        CPathMap::Paint(x, y, '1', 1);
        // Sectors are worked out by Build, so it has to follow each change of the painted cells.
        CPathMap::Build();
        const int island = SettlerWorld::GetEcoSector(int32_t(PackMapPos(x, y)));
        ASSERT_NE(island, 0);
        EXPECT_EQ(m_pSettlers->FindOwnSectorNearView(), entry == 99 ? island : 0) << "entry " << entry;
        // The cell is painted back to open land without an owner. Otherwise the first island would
        // still be there when the second entry is tried.
        CPathMap::Paint(x, y, '.', 0);
        CPathMap::Build();
    }

    // Only another player's land within the walk: it ends on that player's
    // sector, which the callers then refuse.
    for (int y = 33; y <= 47; ++y)
        for (int x = 33; x <= 47; ++x)
            CPathMap::Paint(x, y, '2', 2);
    // The painted square reaches 7 cells from (40, 40) in each direction and belongs to player 2.
    CPathMap::Build();
    const int foreign = SettlerWorld::GetEcoSector(int32_t(PackMapPos(40, 40)));
    ASSERT_NE(foreign, 0);
    EXPECT_EQ(m_pSettlers->FindOwnSectorNearView(), foreign);
    SFreeCarriers record;
    m_pSettlers->FillFreeCarrierInfo(record, false);
    // The search returned a sector, but it is player 2's while the local player is 1, so the
    // record is marked as not valid.
    EXPECT_EQ(m_Info.m_FreeCarriers.m_byValid, 0);
    // With the same view and the same sector, only the local player changes, and the record
    // becomes valid.
    LocalPlayer = 2;
    m_pSettlers->FillFreeCarrierInfo(record, false);
    EXPECT_EQ(m_Info.m_FreeCarriers.m_byValid, 1);
}

TEST_F(SettlerRecordsTest, StatisticCountsTheRowsTypesForThePlayerOrTheSectorNearTheView)
{
    for (int i = 0; i < 3; ++i)
        Create(2 + i, 2, SETTLER_CARRIER);
    Create(2, 3, SETTLER_WOODCUTTER);
    Create(3, 3, SETTLER_WOODCUTTER);
    Create(4, 3, SETTLER_SWORDSMAN_01);
    Create(5, 3, SETTLER_SWORDSMAN_01);
    Create(6, 3, SETTLER_SWORDSMAN_02);
    Create(7, 3, SETTLER_BOWMAN_02);
    Create(8, 3, SETTLER_GEOLOGIST);
    Create(60, 5, SETTLER_WOODCUTTER, 2);  // another player's
    // Sector 7 need not exist on the map; the manager only passes the number on in its questions.
    m_Info.m_iSectorNearView = 7;
    // These amounts differ from the settlers created above, 5 carriers against 3 and 9 woodcutters
    // against 2, so each row shows which source it was counted from.
    m_Info.m_Amounts = {{SETTLER_CARRIER, 5}, {SETTLER_WOODCUTTER, 9}};
    // The swordsman row asks for level 3 although only levels 1 and 2 were created, and still has
    // to show 2 + 1 = 3.
    const int types[] = {SETTLER_CARRIER, SETTLER_WOODCUTTER, SETTLER_SWORDSMAN_03, SETTLER_BOWMAN_01,
                         SETTLER_MEDIC_01, SETTLER_GEOLOGIST, 0, 61};

    struct SCase
    {
        bool m_bSectorMode;
        int m_aiCounts[8];
        // Carriers minus inactive ones: 3 - 1 = 2 for the player, 5 - 2 = 3 for the sector.
        int m_iShownActive;
        int m_iShownInactive;
    };
    const SCase cases[] = {
        // Soldiers count all three levels of their kind; types 0 and 61 nothing.
        {false, {3, 2, 3, 1, 0, 1, 0, 0}, 2, 1},
        // Workers of the sector near the view point; soldiers and
        // specialists stay the player's.
        {true, {5, 9, 3, 1, 0, 1, 0, 0}, 3, 2},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_bSectorMode ? "sector mode" : "player mode");
        m_Info.m_Log.clear();
        SStatistic record;
        for (int i = 0; i < 8; ++i)
            record.m_aRows[i].m_iType = types[i];
        // The second argument is refresh and the third is sector mode. Both get the same value
        // here, so each of the two cases also checks one form of the publish line.
        m_pSettlers->FillSettlerStatisticInfo(record, c.m_bSectorMode, c.m_bSectorMode);
        const SStatistic& sent = m_Info.m_Statistic;
        EXPECT_EQ(sent.m_iInfoType, 29);
        EXPECT_EQ(sent.m_bySectorMode, c.m_bSectorMode ? 1 : 0);
        for (int i = 0; i < 8; ++i)
        {
            EXPECT_EQ(sent.m_aRows[i].m_iType, types[i]);
            EXPECT_EQ(sent.m_aRows[i].m_iCount, c.m_aiCounts[i]) << "row " << i;
        }
        EXPECT_EQ(sent.m_iCapacity, 40);
        EXPECT_EQ(sent.m_iBaseCapacity, 25);
        // The beds are the capacity minus the base capacity: 40 - 25 = 15.
        EXPECT_EQ(sent.m_iResidenceBeds, 15);
        // These two stay the player's numbers in both modes; only the shown ones follow the
        // sector.
        EXPECT_EQ(sent.m_iActiveCarriers, 2);
        EXPECT_EQ(sent.m_iInactiveCarriers, 1);
        EXPECT_EQ(sent.m_iShownActiveCarriers, c.m_iShownActive);
        EXPECT_EQ(sent.m_iShownInactiveCarriers, c.m_iShownInactive);
        // In player mode the sector must not be asked for at all, so the answer is expected to
        // equal the mode.
        EXPECT_EQ(Asked("near view 0 0"), c.m_bSectorMode);
        EXPECT_EQ(Asked("inactive in 7 0"), c.m_bSectorMode);
        EXPECT_TRUE(Asked("capacity 1 0") && Asked("base 1 0") && Asked("inactive 1 0"));
        EXPECT_EQ(m_Info.m_Log.back(), c.m_bSectorMode ? "publish statistic refresh" : "publish statistic open");
    }
    // Sector mode without a sector near the view point: its workers are 0.
    m_Info.m_iSectorNearView = 0;
    SStatistic record;
    record.m_aRows[0].m_iType = SETTLER_WOODCUTTER;
    m_pSettlers->FillSettlerStatisticInfo(record, false, true);
    // The amount of 9 is still set, so a 0 shows that the answer for sector 0 is not used.
    EXPECT_EQ(m_Info.m_Statistic.m_aRows[0].m_iCount, 0);
    EXPECT_EQ(m_Info.m_Statistic.m_iShownActiveCarriers, 0);
}

TEST_F(SettlerRecordsTest, SectorRecordsShowTheLocalPlayersSectorNearTheView)
{
    const int sector = OwnSector();
    Create(2, 2, SETTLER_THIEF);
    Create(3, 2, SETTLER_THIEF);
    Create(4, 2, SETTLER_PIONEER);
    m_Info.m_Amounts = {{SETTLER_CARRIER, 6}, {SETTLER_DIGGER, 2}, {SETTLER_BUILDER, 3}};
    m_Info.m_Goods = {{31, 4}, {18, 0}};
    // More busy carriers than the 6 there are, so the difference would be -2 without a lower
    // limit.
    m_Info.m_iBusy = 8;

    SProduction production;
    m_pSettlers->FillSettlerProductionInfo(production, true);
    const SProduction& p = m_Info.m_Production;
    EXPECT_EQ(p.m_iInfoType, 30);
    EXPECT_EQ(p.m_byValid, 1);
    EXPECT_EQ(p.m_iFreeCarriers, 0) << "busy carriers above the count give 0";
    struct SEntry
    {
        int m_iType, m_iCount, m_iOrder, m_iToolThere, m_iStock;
    };
    // Thief and saboteur need no tool; the pioneer's and the gardener's
    // shovels lie in the piles, the geologist's pickaxe does not.
    const SEntry expected[5] = {{48, 2, 8, 0, 0}, {50, 0, 10, 1, 4}, {49, 0, 9, 0, 0}, {46, 0, 6, 0, 0}, {47, 1, 7, 1, 4}};
    // Counts come from the player's own settlers, orders from type - 40, and the stock from the
    // goods set above. The order of the five entries is fixed and does not follow the type
    // numbers.
    for (int i = 0; i < 5; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(p.m_aEntries[i].m_iType, expected[i].m_iType);
        EXPECT_EQ(p.m_aEntries[i].m_iCount, expected[i].m_iCount);
        EXPECT_EQ(p.m_aEntries[i].m_iOrder, expected[i].m_iOrder);
        EXPECT_EQ(p.m_aEntries[i].m_byToolThere, expected[i].m_iToolThere);
        EXPECT_EQ(p.m_aEntries[i].m_iToolStock, expected[i].m_iStock);
    }
    // The pickaxe is asked for although the answer is 0, so a tool marked as not there differs
    // from one that was never looked up.
    EXPECT_TRUE(Asked("piles " + std::to_string(sector) + " 25")) << "the geologist's pickaxe";
    EXPECT_TRUE(Asked("specialist order " + std::to_string(sector) + " 48"));

    m_Info.m_iBusy = 1;
    SFreeCarriers carriers;
    m_pSettlers->FillFreeCarrierInfo(carriers, false);
    const SFreeCarriers& c = m_Info.m_FreeCarriers;
    EXPECT_EQ(c.m_iInfoType, 31);
    EXPECT_EQ(c.m_byValid, 1);
    EXPECT_EQ(c.m_iCarriers, 6);
    EXPECT_EQ(c.m_iBusyCarriers, 1);
    // 6 carriers less 1 busy one.
    EXPECT_EQ(c.m_iFreeCarriers, 5);
    EXPECT_EQ(c.m_Diggers.m_iCount, 2);
    EXPECT_EQ(c.m_Diggers.m_iOrder, 20);
    // The tool flag follows the stock: 4 shovels give 1, while 0 hammers give 0 for the builders.
    EXPECT_EQ(c.m_Diggers.m_byToolThere, 1);
    EXPECT_EQ(c.m_Diggers.m_iToolStock, 4);
    EXPECT_EQ(c.m_Builders.m_iCount, 3);
    EXPECT_EQ(c.m_Builders.m_iOrder, 30);
    EXPECT_EQ(c.m_Builders.m_byToolThere, 0);
    EXPECT_EQ(c.m_Builders.m_iToolStock, 0);
    EXPECT_TRUE(Asked("piles " + std::to_string(sector) + " 18")) << "the builders' hammers";
    EXPECT_EQ(m_Info.m_Log.back(), "publish carriers open");

    // Another player's land at the view, or no view: the records go out
    // empty and not valid.
    for (bool view : {true, false})
    {
        SCOPED_TRACE(view ? "foreign land" : "no view");
        // In the second round (61, 5) is still foreign land, and the false return alone is already
        // enough to make the record invalid.
        m_Info.m_bView = view;
        m_Info.m_iViewX = 61;
        m_Info.m_iViewY = 5;
        // A leftover value is planted, because the record is reused between calls. It has to be
        // cleared even when there is nothing to show.
        production.m_iFreeCarriers = 99;
        m_pSettlers->FillSettlerProductionInfo(production, true);
        EXPECT_EQ(m_Info.m_Production.m_byValid, 0);
        EXPECT_EQ(m_Info.m_Production.m_iFreeCarriers, 0);
        EXPECT_EQ(m_Info.m_Production.m_aEntries[0].m_iType, 0);
        m_pSettlers->FillFreeCarrierInfo(carriers, true);
        EXPECT_EQ(m_Info.m_FreeCarriers.m_byValid, 0);
        EXPECT_EQ(m_Info.m_FreeCarriers.m_iCarriers, 0);
        EXPECT_EQ(m_Info.m_Log.back(), "publish carriers refresh");
    }
}

TEST_F(SettlerRecordsTest, SelectedUnitsAddUpByKindAndLevel)
{
    // Places the unit in row 5 and damages it at once. The damage given is before armour, so the
    // health lost can be smaller: 6 points cost the squad leader only 2.
    auto damaged = [this](int x, int type, int damage) {
        const int id = Create(x, 5, type);
        Settler(id)->Damage(damage);
        return id;
    };
    const int sword2 = damaged(2, SETTLER_SWORDSMAN_02, 3);
    const int bow3 = damaged(3, SETTLER_BOWMAN_03, 0);
    const int medic2 = damaged(4, SETTLER_MEDIC_02, 5);
    const int axe2 = damaged(5, SETTLER_AXEWARRIOR_02, 1);
    const int leader = damaged(6, SETTLER_SQUADLEADER, 6);  // its armour takes 4
    const int priest = damaged(7, SETTLER_PRIEST, 0);
    const int gardener = damaged(8, SETTLER_GARDENER, 4);
    const int thief = damaged(9, SETTLER_THIEF, 0);
    const int carrier = damaged(10, SETTLER_CARRIER, 0);
    const int gone = damaged(11, SETTLER_SWORDSMAN_01, 0);
    // The killed swordsman stays in the selection, as its id would until the selection is updated.
    // He must not be counted, so group 0 is expected to be empty.
    m_pSettlers->KillSettler(gone);
    // The list also holds units that belong in neither record, such as the carrier, and the id 0,
    // which names nobody.
    Select({sword2, bow3, medic2, axe2, leader, priest, gardener, thief, carrier, gone, 0});
    // Full health is read from the type table, so the expected sums follow if those values change.
    auto health = [](int type) { return int(GetSettlerTypeInfo(0, type).m_byHealth); };

    SSoldiers soldiers;
    // The manager has to reset the groups before adding up, or this 5 would remain in group 0.
    soldiers.m_aGroups[0].m_iCount = 5;  // what an earlier fill left
    m_pSettlers->FillSoldierInfo(soldiers, true);
    const SSoldiers& s = m_Info.m_Soldiers;
    EXPECT_EQ(s.m_iInfoType, 18);
    struct SGroup
    {
        // The group is 3 times the kind plus the level less 1: a swordsman of level 2 is 1, a
        // bowman of level 3 is 3 + 2 = 5, and the third kind at level 2 is 6 + 1 = 7. The squad
        // leader at 9 and the priest at 10 follow behind. Group 7 adds a medic missing 5 and an
        // axe warrior missing 1, which gives 6 missing for 2 units.
        int m_iGroup, m_iHealth, m_iMissing, m_iCount;
    };
    // Medics and axe warriors of level 2 share the third kind's level 2.
    const SGroup groups[] = {
        {0, 0, 0, 0},
        {1, health(30) - 3, 3, 1},
        {5, health(34), 0, 1},
        {7, health(36) - 5 + health(39) - 1, 6, 2},
        {9, health(44) - 2, 2, 1},
        {10, health(45), 0, 1},
    };
    int counted = 0;
    for (const SGroup& g : groups)
    {
        SCOPED_TRACE(g.m_iGroup);
        EXPECT_EQ(s.m_aGroups[g.m_iGroup].m_iHealth, g.m_iHealth);
        EXPECT_EQ(s.m_aGroups[g.m_iGroup].m_iMissingHealth, g.m_iMissing);
        EXPECT_EQ(s.m_aGroups[g.m_iGroup].m_iCount, g.m_iCount);
    }
    for (const ISettlerInfoRecords::SUnitGroup& g : s.m_aGroups)
        counted += g.m_iCount;
    // Swordsman, bowman, medic, axe warrior, squad leader and priest. The sum over the whole array
    // shows that nobody was counted in a group not listed above.
    EXPECT_EQ(counted, 6);
    // The strengths are answered in 256ths and shown in percent, rounded down: 384 * 100 / 256 =
    // 150, and 200 * 100 / 256 = 78.125, so 78.
    EXPECT_EQ(s.m_iStrengthAbroad, 150);
    EXPECT_EQ(s.m_iStrengthAtHome, 78);
    EXPECT_EQ(s.m_iStatisticValue, 17);
    EXPECT_TRUE(Asked("strength 1 0") && Asked("strength 1 1") && Asked("counter 1 0"));
    EXPECT_EQ(m_Info.m_Log.back(), "publish soldiers refresh");

    SSpecialists specialists;
    m_pSettlers->FillSpecialistsInfo(specialists, false);
    const SSpecialists& sp = m_Info.m_Specialists;
    EXPECT_EQ(sp.m_iInfoType, 19);
    EXPECT_EQ(sp.m_aGroups[0].m_iCount, 1);  // gardeners first
    EXPECT_EQ(sp.m_aGroups[0].m_iHealth, health(50) - 4);
    EXPECT_EQ(sp.m_aGroups[0].m_iMissingHealth, 4);
    EXPECT_EQ(sp.m_aGroups[4].m_iCount, 1);  // thieves last
    // The three groups between gardeners and thieves stay empty, so the soldiers in the same
    // selection have not leaked into them.
    EXPECT_EQ(sp.m_aGroups[1].m_iCount + sp.m_aGroups[2].m_iCount + sp.m_aGroups[3].m_iCount, 0);
    EXPECT_EQ(m_Info.m_Log.back(), "publish specialists open");
}

TEST_F(SettlerRecordsTest, WithoutTheGameSessionTheRecordsGoNowhereAndSaySoOnce)
{
    // Installed over the fixture's own slot for the length of this test, so m_Info is not asked.
    // Service then falls back to the null object.
    TScopedService<ISettlerInfoRecords> none(nullptr);
    TScopedService<IGameSelection> noSelection(nullptr);
    ISettlerInfoRecords& null = Service<ISettlerInfoRecords>();
    ASSERT_EQ(&null, &ISettlerInfoRecords::Null());
    // The capture has to start before the first question to the null object, or its message would
    // be missed.
    CTraceCapture capture;
    int x = 3;
    int y = 3;
    EXPECT_FALSE(null.GetViewMapPosition(x, y));
    EXPECT_EQ(null.GetPlayerSettlerCapacity(1), 0);
    EXPECT_EQ(null.GetGoodAmountInPiles(1, 31), 0);
    EXPECT_EQ(null.GetCombatStrength(1, true), 0);
    EXPECT_EQ(m_pSettlers->FindOwnSectorNearView(), 0);
    SSoldiers soldiers;
    // Nothing is selected and nobody receives the record, but the fill still has to run through.
    m_pSettlers->FillSoldierInfo(soldiers, true);
    SStatistic statistic;
    statistic.m_aRows[0].m_iType = SETTLER_CARRIER;
    Create(2, 2, SETTLER_CARRIER);
    m_pSettlers->FillSettlerStatisticInfo(statistic, true, false);
    // Player mode counts from the manager itself, so the row is right without a game session; only
    // the answers asked from outside become 0.
    EXPECT_EQ(statistic.m_aRows[0].m_iCount, 1) << "the settlers' own counts are still there";
    const std::string text = capture.GetText();
    const std::string line = "no settler dialog records installed: nothing there";
    const size_t first = text.find(line);
    // An earlier test in this program may have reached the null already.
    if (first != std::string::npos)
    {
        // The search starts one character behind the first hit, so it finds only a second copy.
        // The null object speaks once per program run, although it was asked several times above.
        EXPECT_EQ(text.find(line, first + 1), std::string::npos);
    }
}
}  // namespace
