#pragma once
// A building test world with settlers whose buildings answer them: the
// settlers' building ports and the world objects' building port reach the
// real buildings, and every player is hostile to every other.

#include <optional>

#include "Units/Building/BuildingWorldServices.h"
#include "Units/Building/tests/BuildingTestFixture.h"
#include "Units/Settler/IBuildingWorkService.h"
#include "Units/Settler/SettlerMgr.h"
#include "Units/Settler/SettlerWorld.h"

class MilitaryFixture : public BuildingTestFixture
{
protected:
    void SetUp() override
    {
        m_pSettlers.emplace();
        BuildingTestFixture::SetUp();
        const int32_t alliances[PLAYER_TABLE_SIZE] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
        SetPlayerAlliances(alliances);
        m_Towers.m_pBuildings = &GetBuildingWorldServices();
    }
    void TearDown() override
    {
        BuildingTestFixture::TearDown();
        m_pSettlers.reset();
    }
    // A fresh world for the next row of a table.
    void Restart()
    {
        TearDown();
        m_Sector = CRecordingSector();
        m_Game = CRecordingGame();
        m_Dialogs = CRecordingDialogs();
        m_Towers.m_Towers.clear();
        SetUp();
    }

    CSettlerMgr& Settlers() { return m_pSettlers->Mgr(); }
    static CBuilding& B(int id) { return *GetBuilding(id); }
    static CSettler* S(int id) { return SettlerWorld::LookUpSettler(id); }

    TScopedService<IBuildingWorkService> m_SettlerBuildings{&GetBuildingWorldServices()};
    std::optional<CBundledSettlers> m_pSettlers;
};
