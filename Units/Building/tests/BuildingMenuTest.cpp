// The build menus and the eye-catcher bar: counts of the local player's
// buildings, the types' costs, and the events that hand them to the dialogs.

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <vector>

#include "BaseLib/ServiceSlot.h"
#include "Units/Building/BuildingInfo.h"
#include "Units/Building/tests/BuildingTestFixture.h"
#include "WorldCore/IGameMessages.h"
#include "WorldCore/InfoRecords/BuildingMenu.h"
#include "WorldCore/InfoRecords/EyeCatcherBarInfo.h"
#include "WorldCore/InfoRecords/InfoRecords.h"
#include "WorldCore/PlayerTables.h"
#include "WorldCore/tests/PassOnMessages.h"

namespace
{
// The tests lean on the edges of these ids: 64 is the lowest eye-catcher type, and 31 and 32 are
// the two types whose costs are taken from another type's table row.
constexpr int WOODCUTTER = 1;
constexpr int SHIPYARD = 31;
constexpr int PORT = 32;
constexpr int EYECATCHER = 64;
constexpr int VIKING_PLAYER = 2;
constexpr int VIKING = 1;

// Stands in for the message service and keeps a log, so a test can compare the whole sequence of
// published events in one check.
class CRecordedMenus final : public CPassOnMessages
{
public:
    void Publish(uint32_t event, const CInfoExchange& record) override
    {
        // Only the event number and the record's kind are kept, so the log stays valid after the
        // record is changed or gone. A fill that publishes event 602 with a record of kind 28
        // leaves {602, 28}.
        m_Events.push_back({int(event), record.m_iKind});
    }
    std::vector<std::array<int, 2>> m_Events;
};

// Reads the expected costs from the building table instead of fixed numbers, so a change of the
// game data does not break the tests. The row is always the Viking one, so it only matches menus
// filled while the Viking player is local.
std::array<int, 3> Costs(int type)
{
    const SBuildingInfo& info = BuildingInfoTable::Get().GetInfo(VIKING, type);
    return {info.m_byBoards, info.m_byStone, info.m_byGold};
}

// Gives an entry's costs in the same order as the overload above: boards, stone, gold. The two
// results can then be compared as whole arrays.
std::array<int, 3> Costs(const SInfoMenuEntry& entry)
{
    return {entry.m_abyCosts[0], entry.m_abyCosts[1], entry.m_abyCosts[2]};
}

class BuildingMenuTest : public BuildingTestFixture
{
protected:
    void SetUp() override
    {
        BuildingTestFixture::SetUp();
        // LocalPlayer outlives the fixture, so its old value is kept here and put back in
        // TearDown; otherwise later tests would run as player 2.
        m_iPreviousLocal = LocalPlayer;
        LocalPlayer = VIKING_PLAYER;
        int id = 0;
        AddTestBuilding(40, 40, WOODCUTTER, id, VIKING_PLAYER);
        AddTestBuilding(60, 40, WOODCUTTER, id, VIKING_PLAYER);
        AddTestBuilding(80, 40, WOODCUTTER, id, 1);  // another player's
        AddTestBuilding(40, 80, EYECATCHER, id, VIKING_PLAYER);
    }
    void TearDown() override
    {
        LocalPlayer = m_iPreviousLocal;
        BuildingTestFixture::TearDown();
    }

    CRecordedMenus m_Menus;
    // Must stay below m_Menus: members are built in order of declaration and destroyed in reverse,
    // so the recorder exists for as long as the slot holds its address.
    TScopedService<IGameMessages> m_Slot{&m_Menus};
    int m_iPreviousLocal = 0;
};
}  // namespace

// Types outside 1..79 show nothing; the shipyard and the port show the
// costs of their first water-side variants; the local switch counts the
// sector near the view only, none without one.
TEST_F(BuildingMenuTest, TheBuildMenuCountsTheLocalPlayersBuildingsAndShowsTheCosts)
{
    SBuildingMenu menu;
    // Seven types are listed and the remaining entries start as 0, so entry 7, checked below, is
    // also a type outside the range. 0 and 80 sit just beyond the two ends of 1..79.
    const int types[SBuildingMenu::ENTRIES] = {WOODCUTTER, 0, 80, SHIPYARD, PORT, EYECATCHER, -3};
    for (int i = 0; i < SBuildingMenu::ENTRIES; ++i)
    {
        menu.m_aEntries[i].m_iBuildingType = types[i];
        menu.m_aEntries[i].m_iFinished = 9;  // the dialog's leftovers go
    }
    // Makes sure the set-up produced two finished woodcutters before the menu is tested; the third
    // belongs to player 1 and must not be counted.
    const int finished = GetBuildingMgr().GetBuildingAmount(VIKING_PLAYER, WOODCUTTER, 1);
    ASSERT_EQ(finished, 2);
    GetBuildingMgr().FillBuildingMenu(menu, false, false, 0);
    EXPECT_EQ(menu.m_iKind, SBuildingMenu::KIND);
    EXPECT_EQ(menu.m_byGlobal, 0);
    EXPECT_EQ(menu.m_aEntries[0].m_iBuildingType, WOODCUTTER);
    EXPECT_EQ(menu.m_aEntries[0].m_iFinished, 2);
    EXPECT_EQ(Costs(menu.m_aEntries[0]), Costs(WOODCUTTER));
    for (const int outside : {1, 2, 6, 7})
    {
        EXPECT_EQ(menu.m_aEntries[outside].m_iFinished, 0) << outside;
        EXPECT_EQ(Costs(menu.m_aEntries[outside]), (std::array<int, 3>{0, 0, 0})) << outside;
    }
    // The shipyard, type 31, shows the costs of type 58, and the port, type 32, those of type 52.
    EXPECT_EQ(Costs(menu.m_aEntries[3]), Costs(58));
    EXPECT_EQ(Costs(menu.m_aEntries[4]), Costs(52));
    EXPECT_EQ(menu.m_aEntries[5].m_iFinished, 1);

    // The sector is taken from a real building, since its number depends on the map.
    const int sector = GetBuilding(GetBuildingMgr().GetFirstBuildingId(VIKING_PLAYER, WOODCUTTER))->GetEcoSectorId();
    GetBuildingMgr().FillBuildingMenu(menu, true, true, 0);
    EXPECT_EQ(menu.m_byGlobal, 1);
    // The same menu object is filled again, so the 2 from the first fill has to be overwritten
    // with 0, while the costs stay visible even without a sector.
    EXPECT_EQ(menu.m_aEntries[0].m_iFinished, 0) << "no sector near the view";
    EXPECT_EQ(Costs(menu.m_aEntries[0]), Costs(WOODCUTTER));
    int sites = 0, inSector = 0;
    // The expected counts come from the manager because the two woodcutters, 20 apart in x, need
    // not share a sector.
    GetBuildingMgr().CountBuildingsInSector(VIKING_PLAYER, WOODCUTTER, sector, sites, inSector);
    GetBuildingMgr().FillBuildingMenu(menu, true, true, sector);
    EXPECT_EQ(menu.m_aEntries[0].m_iFinished, inSector);
    EXPECT_EQ(menu.m_aEntries[0].m_iSites, sites);
    // One event per fill and nothing else: 602 for the fill with both switches off, 604 for the
    // two with both on.
    EXPECT_EQ(m_Menus.m_Events, (std::vector<std::array<int, 2>>{{602, 28}, {604, 28}, {604, 28}}));
}

// The eye-catcher bar fills the entries the build menu gave an eye-catcher
// type (64..75) and leaves the others as they are.
TEST_F(BuildingMenuTest, TheEyeCatcherBarFillsTheTypesItWasGiven)
{
    CEyeCatcherBarInfo bar;
    bar.m_aEntries[0].m_iBuildingType = EYECATCHER;
    bar.m_aEntries[1].m_iBuildingType = 65;
    bar.m_aEntries[2].m_iSites = 7;  // type 0: left alone
    bar.m_aEntries[3].m_iBuildingType = 75;
    // Not eye-catchers: left as the build menu wrote them.
    const int others[] = {WOODCUTTER, 63, 76};
    for (int i = 0; i < 3; ++i)
    {
        // 63 and 76 are the direct neighbours of the range 64..75, so a bound that is off by one
        // shows up here.
        bar.m_aEntries[4 + i].m_iBuildingType = others[i];
        bar.m_aEntries[4 + i].m_iFinished = 5;
    }
    GetBuildingMgr().FillEyeCatcherBarInfo(bar, true);
    // The second fill must replace the count, not add to it: with one eye-catcher standing, the
    // entry still reads 1 afterwards.
    GetBuildingMgr().FillEyeCatcherBarInfo(bar, false);
    EXPECT_EQ(bar.m_iKind, CEyeCatcherBarInfo::KIND);
    EXPECT_EQ(bar.m_aEntries[0].m_iFinished, 1);
    EXPECT_EQ(Costs(bar.m_aEntries[0]), Costs(EYECATCHER));
    EXPECT_EQ(bar.m_aEntries[1].m_iFinished, 0);
    EXPECT_EQ(Costs(bar.m_aEntries[1]), Costs(65));
    EXPECT_EQ(bar.m_aEntries[2].m_iSites, 7);
    EXPECT_EQ(Costs(bar.m_aEntries[3]), Costs(75));
    for (int i = 4; i < 7; ++i)
    {
        EXPECT_EQ(bar.m_aEntries[i].m_iFinished, 5) << bar.m_aEntries[i].m_iBuildingType;
        // No costs were set above, so zeros show that the fill did not write any for these types.
        EXPECT_EQ(Costs(bar.m_aEntries[i]), (std::array<int, 3>{0, 0, 0})) << bar.m_aEntries[i].m_iBuildingType;
    }
    EXPECT_EQ(m_Menus.m_Events, (std::vector<std::array<int, 2>>{{606, 27}, {607, 27}}));
}

namespace
{
// The role of a side bar's building kind: it takes every side bar it is
// handed and notes which record it was.
class CSideBarRole final : public CTestBuildingRole
{
public:
    using CTestBuildingRole::CTestBuildingRole;
    bool FillSideBarInfo(CBuilding&, CInfoExchange& record, bool refresh) override
    {
        // Keeps the record's address, not a copy, because the test asks which object arrived. The
        // pointer is only compared, never read through.
        m_Filled.push_back({&record, refresh});
        return true;
    }
    std::vector<std::pair<const CInfoExchange*, bool>> m_Filled;
};

// The first Roman building type of the role kind.
int TypeOfKind(int kind)
{
    // Returns the lowest matching type, or 0 if there is none; 0 is free for this because the
    // search starts at 1.
    for (int type = 1; type < 80; ++type)
        if (BuildingInfoTable::Get().GetInfo(0, type).m_byKind == kind)
            return type;
    return 0;
}
}  // namespace

// Each side bar reaches the selected building's role when the role is of
// the kind that offers it, and no other; the vehicle bar always fills the
// one published record.
TEST_F(BuildingMenuTest, SideBarsGoToTheRoleOfTheirKind)
{
    using TFill = void (*)(CInfoExchange&, bool, int);
    // One side bar under test: the role kind that should receive it, the call that fills it and
    // the record handed in. The lambdas capture nothing, so they convert to plain function
    // pointers. Each casts the record back to its own type, so a row's lambda and record must
    // belong together.
    struct SSideBar
    {
        int m_iKind;
        TFill m_pFill;
        CInfoExchange* m_pRecord;
    };
    CAddSoldierSideBarInfo soldiers;
    CAddToolSideBarInfo tools;
    CWeaponSideBarInfo weapons;
    CPortGoodsOutBarInfo goodsOut;
    CPortGoodsTradeBarInfo trade;
    CStorageSideBarInfo storage;
    CAddVehicleBarInfo vehicles;
    const SSideBar bars[] = {
        {11, [](CInfoExchange& r, bool f, int id) { GetBuildingMgr().FillAddSoldierSideBarInfo(static_cast<CAddSoldierSideBarInfo&>(r), f, id); }, &soldiers},
        {4, [](CInfoExchange& r, bool f, int id) { GetBuildingMgr().FillAddToolSideBarInfo(static_cast<CAddToolSideBarInfo&>(r), f, id); }, &tools},
        {4, [](CInfoExchange& r, bool f, int id) { GetBuildingMgr().FillWeaponSideBarInfo(static_cast<CWeaponSideBarInfo&>(r), f, id); }, &weapons},
        {13, [](CInfoExchange& r, bool f, int id) { GetBuildingMgr().FillPortGoodsOutBarInfo(static_cast<CPortGoodsOutBarInfo&>(r), f, id); }, &goodsOut},
        {13, [](CInfoExchange& r, bool f, int id) { GetBuildingMgr().FillPortGoodsTradeBarInfo(static_cast<CPortGoodsTradeBarInfo&>(r), f, id); }, &trade},
        {12, [](CInfoExchange& r, bool f, int id) { GetBuildingMgr().FillStorageSideBarInfo(static_cast<CStorageSideBarInfo&>(r), f, id); }, &storage},
        {5, [](CInfoExchange& r, bool f, int id) { GetBuildingMgr().FillAddVehicleBarInfo(static_cast<CAddVehicleBarInfo&>(r), f, id); }, &vehicles},
    };
    // These pointers do not own the roles; the buildings do, once ReplaceRole has taken them.
    std::map<int, CSideBarRole*> roles;
    std::map<int, int> ids;
    int x = 20;
    for (const int kind : {4, 5, 11, 12, 13})
    {
        const int type = TypeOfKind(kind);
        ASSERT_NE(type, 0) << kind;
        const int id = GetBuildingMgr().AddBuilding(x, 100, VIKING_PLAYER, type, false);
        auto role = std::make_unique<CSideBarRole>(kind);
        // The pointer has to be saved before the move below, which leaves the unique_ptr empty.
        roles[kind] = role.get();
        GetBuilding(id)->ReplaceRole(std::move(role));
        roles[kind]->Init(*GetBuilding(id));
        ids[kind] = id;
        x += 16;
    }
    for (const SSideBar& bar : bars)
    {
        SCOPED_TRACE(bar.m_iKind);
        // Clearing the notes for each bar lets the size check further down count the fills of this
        // bar alone.
        for (auto& [kind, role] : roles)
            role->m_Filled.clear();
        // Every bar is offered to all five buildings, and the refresh flag is true only for the
        // building of kind 4, so the flag can be followed through to the role.
        for (const auto& [kind, id] : ids)
            bar.m_pFill(*bar.m_pRecord, kind == 4, id);
        bar.m_pFill(*bar.m_pRecord, false, 4000);  // no building
        for (const auto& [kind, role] : roles)
        {
            if (kind != bar.m_iKind)
            {
                EXPECT_TRUE(role->m_Filled.empty()) << kind;
                continue;
            }
            // Six calls were made, five with real buildings and one with id 4000, and exactly one
            // may arrive. For the tool bar that is {&tools, true} at the role of kind 4.
            ASSERT_EQ(role->m_Filled.size(), 1u);
            // For kind 5 the role must see the shared record in g_cInfoRecords, although the call
            // was given the local vehicles object.
            const CInfoExchange* expected = bar.m_iKind == 5 ? &g_cInfoRecords.m_AddVehicleBarInfo : bar.m_pRecord;
            EXPECT_EQ(role->m_Filled[0].first, expected);
            EXPECT_EQ(role->m_Filled[0].second, kind == 4);
        }
    }
}
