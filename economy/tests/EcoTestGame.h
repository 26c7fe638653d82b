#pragma once
// A small running world for the economy tests: a 128-cell map whose land
// belongs to player 1 but for a strip of player 2 in the east, the building
// records beside this test (a site with costs, smiths with three production
// piles each, a trader, residences with beds), the bundled settler data,
// the real settler and building managers and piles, and the recording
// session around the economy. The world's sector service is quiet while a
// test runs, so that the settlers, buildings and piles made here join no
// sector by themselves: each test links them into the sector it examines.

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "BaseLib/ServiceSlot.h"
#include "EcoTestSession.h"
#include "Units/Building/Building.h"
#include "Units/Building/BuildingMgr.h"
#include "Units/Building/NullBuildingRole.h"
#include "Units/Building/tests/BuildingTestFixture.h"
#include "Units/Settler/Settler.h"
#include "Units/Settler/SettlerMgr.h"
#include "Units/Settler/SettlerWorld.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/IEcoSectorService.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/PlayerTables.h"
#include "WorldCore/tests/QuietEcoSectors.h"
#include "WorldObjects/Pile/Pile.h"
#include "WorldObjects/Pile/PileMgr.h"
#include "economy/ESMgr.h"
#include "logic/GameWorld.h"
#include "tools/mapmaker/MapSource.h"

// A finished building's role with a delivery pile for each good the test
// gives it, on the cells beside the building.
class CDeliveryRole final : public CNullBuildingRole
{
public:
    using CNullBuildingRole::CNullBuildingRole;
    int GetPileForGood(int good) override
    {
        const auto found = m_Piles.find(good);
        return found == m_Piles.end() ? 0 : found->second;
    }
    std::map<int, int> m_Piles;
};

// The economy's building records of the test (Roman, Viking and Maya).
inline void LoadEconomyBuildingInfo()
{
    AddBuildingTestDefines();
    BuildingInfoTable::Get().LoadFromText(ReadSourceFile("economy/tests/data/BuildingInfo.xml"),
                                          "<buildingTrigger></buildingTrigger>");
}

class CEcoTestGame
{
public:
    static constexpr int EAST_STRIP = 100;  // the first column of player 2's land

    CEcoTestGame()
    {
        LoadEconomyBuildingInfo();
        const CMapSource map = CMapSource::Parse("size 128\nfill ground 16\nrect owner 0 0 99 127 1\n"
                                                "rect owner 100 0 127 127 2\n");
        const auto land = map.GetLandscapeChunk();
        const auto objects = map.GetObjectChunk();
        CGameWorld::Create(
            SWorldMap::FromChunks(map.GetSize(), land.data(), land.size(), objects.data(), objects.size())
                .WithData(WORLD_DATA_NONE),
            &m_Clock);
        for (int p = 1; p <= 4; ++p)
            g_aPlayerRecords[p].m_iRace = p - 1;  // 1 Roman, 2 Viking, 3 Maya, 4 Dark Tribe
        LocalPlayer = 1;
        // The tiling made the land's sectors; each test makes the sectors
        // it examines, so that a player's list holds only those.
        g_ESMgr.Clear();
        TServiceSlot<IEcoSectorService>::Install(&m_Sectors);
        m_Session.Install();
        m_pSettlers = std::make_unique<CBundledSettlers>();
    }
    ~CEcoTestGame()
    {
        m_pSettlers.reset();
        CGameWorld::Destroy();
        BuildingInfoTable::Get().Clear();
    }
    CEcoTestGame(const CEcoTestGame&) = delete;
    CEcoTestGame& operator=(const CEcoTestGame&) = delete;

    // A settler as the settler manager makes it; a carrier on land that is
    // not its player's flees.
    CSettler* Settler(int type, int x, int y, int player = 1)
    {
        CSettler* settler = SettlerWorld::LookUpSettler(m_pSettlers->Mgr().CreateSettler(x, y, player, type, 0));
        EXPECT_NE(settler, nullptr) << "type " << type << " at " << x << ", " << y;
        if (settler)
            m_Settlers.push_back(settler->GetId());
        return settler;
    }
    // A pile of the pile manager: goods lying anywhere, or a building's
    // delivery pile.
    CPile* Pile(int good, int x, int y, int amount = 1, int kind = PileKind::ANYWHERE)
    {
        return PileMgr::GetPile(g_cPileMgr.CreatePile(x, y, good, amount, kind, 0, 0, 0, 0));
    }
    // A finished building of the building manager, its role a delivery role.
    CBuilding* Building(int type, int x, int y, int player = 1)
    {
        CBuilding* building = GetBuilding(GetBuildingMgr().AddBuilding(x, y, player, type, false));
        EXPECT_NE(building, nullptr) << "building type " << type;
        if (!building)
            return nullptr;
        auto role = std::make_unique<CDeliveryRole>(building->GetRole()->GetRoleKind());
        CDeliveryRole& ref = *role;
        building->ReplaceRole(std::move(role));
        ref.Init(*building);
        return building;
    }
    // A delivery pile of the building's role for the good, beside it, with
    // the goods lying there (each of them lowers its free-space weight).
    int DeliveryPile(CBuilding& building, int good, int amount)
    {
        const int pile = Pile(good, building.GetX() + 1 + int(Role(building).m_Piles.size()), building.GetY(), amount,
                              PileKind::DELIVER)
                             ->GetId();
        Role(building).m_Piles[good] = pile;
        return pile;
    }
    // A construction site as the building manager lays it out.
    CBuilding* Site(int type, int x, int y, int player = 1)
    {
        CBuilding* site = GetBuilding(GetBuildingMgr().AddBuilding(x, y, player, type, true));
        EXPECT_NE(site, nullptr) << "site type " << type;
        return site;
    }
    static CDeliveryRole& Role(CBuilding& building) { return *dynamic_cast<CDeliveryRole*>(building.GetRole()); }

    // The events waiting at the settlers made here, in the order of the
    // settlers: (settler, event, third and fourth argument).
    std::vector<std::tuple<int, int, int, int>> Posted() const
    {
        std::vector<std::tuple<int, int, int, int>> posted;
        for (int id : m_Settlers)
            if (const CSettler* settler = SettlerWorld::LookUpSettler(id))
                for (const CEntityEvent& event : settler->GetEvents())
                    posted.push_back({id, event.m_iType, event.m_aiArgs[2], event.m_aiArgs[3]});
        return posted;
    }
    // Every event posted so far is taken.
    void ClearPosted()
    {
        for (int id : m_Settlers)
            if (CSettler* settler = SettlerWorld::LookUpSettler(id))
                settler->ClearEvents();
    }

    CEcoTestSession m_Session;

private:
    CGameInfoRecord m_Clock;
    CQuietEcoSectors m_Sectors;
    TScopedService<IEcoSectorService> m_SectorSlot{&m_Sectors};
    std::unique_ptr<CBundledSettlers> m_pSettlers;
    std::vector<int> m_Settlers;
};
