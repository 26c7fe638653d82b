#pragma once
// A running game for the command executor's tests, on a map of three
// players: 1 (Romans, at this machine) owns the west half, 2 (Vikings) the
// north-east quarter and 3 (the Dark Tribe) the south-east one. The
// buildings, settlers and sectors are the game's own; the vehicles, not
// built yet, are probe entities answered by a recorder, and probes of any
// kind, flags, owner and type stand for units that record their events.

#include "BaseLib/MapFile.h"
#include "BaseLib/ServiceSlot.h"
#include "BaseLib/TraceOnce.h"
#include "BaseLib/tests/TraceCapture.h"
#include "Units/Building/Building.h"
#include "Units/Building/BuildingInfo.h"
#include "Units/Building/BuildingMgr.h"
#include "Units/Building/BuildingTypes.h"
#include "Units/Settler/SettlerMgr.h"
#include "WorldCore/Entity.h"
#include "WorldCore/EntityEvent.h"
#include "WorldCore/MapObjectMgr.h"
#include "economy/ESMgr.h"
#include "economy/EcoSector.h"
#include "logic/CommandLookups.h"
#include "Units/Vehicle/VehicleMgr.h"
#include "WorldObjects/Pile/PileMgr.h"
#include "logic/NetInputProcessor.h"
#include "logic/PlayerCommand.h"
#include "logic/PlayerManager.h"
#include "logic/SavedGameRows.h"
#include "logic/WorldChunkTable.h"
#include "logic/tests/GameFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

class CCommandProbe : public IEntity
{
public:
    CCommandProbe(int id, uint8_t kind, uint32_t flags, int player, int type, int race = 0) : IEntity(id)
    {
        m_byKind = kind;
        m_uStateFlags = flags;
        m_byType = uint8_t(type);
        SetPlayerAndRace(player, race);
    }
    uint32_t GetClassID() const override { return 0; }
    SGfxObjectInfo* GetDrawInfo() override { return nullptr; }
    void PostEvent(const CEntityEvent& event) override { m_Events.push_back(event); }
    uint32_t GetGroupMask() const override { return m_uGroupMask; }
    uint32_t SetGroupMask(uint32_t mask) override { return m_uGroupMask = mask; }
    uint32_t AddGroupBits(uint32_t bits) override { return m_uGroupMask |= bits; }

    std::vector<CEntityEvent> m_Events;
    uint32_t m_uGroupMask = 0;
};

// Every call as one line of text, in order.
class CCommandLog
{
public:
    void Add(const std::string& line) { m_Lines.push_back(line); }
    std::vector<std::string> Take()
    {
        std::vector<std::string> lines;
        lines.swap(m_Lines);
        return lines;
    }
    const std::vector<std::string>& Lines() const { return m_Lines; }

private:
    std::vector<std::string> m_Lines;
};

inline std::string Line(const char* what, std::initializer_list<long long> values)
{
    std::string text = what;
    for (const long long v : values)
        text += " " + std::to_string(v);
    return text;
}

class CommandFixture : public GameFixture
{
public:
    static constexpr int OWNER = 1;
    static constexpr int OTHER = 2;
    static constexpr int DARK_OWNER = 3;
    static constexpr int MAP_SIZE = 96;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StartGame(WriteTestMap("commands", R"(
size 96
players 3
fill ground 16
rect owner 0 0 47 95 1
rect owner 48 0 95 47 2
rect owner 48 48 95 95 3
player 1 roman 24 48 "A"
player 2 viking 72 24 "B"
player 3 dark 72 72 "C"
building 24 48 48 1
building 72 24 48 2
)")));
        m_DigestPath = (std::filesystem::temp_directory_path() /
                        ("ks_commands_" + std::to_string(::getpid()) + ".sav")).string();
    }

    void TearDown() override
    {
        GameFixture::TearDown();
        std::remove(m_DigestPath.c_str());
    }

    // Runs the command as the player sends it; every missing role's line
    // is written again for it.
    void Execute(uint32_t kind, int32_t first, int32_t second, int player, const std::vector<uint16_t>& ids = {})
    {
        CTraceOnce::RearmAll();
        CSgn_Logic command = PlayerCommand::Make(kind, first, second, player, ids.data(), ids.size());
        GetNetInputProcessor().ExecuteCommand(command);
        EXPECT_EQ(command.m_pIds, nullptr) << kind << ": the id buffer is freed";
    }

    // How often the trace said the text since the fixture began.
    int TraceCount(const char* text) const
    {
        const std::string trace = m_Trace.GetText();
        int count = 0;
        for (size_t at = trace.find(text); at != std::string::npos; at = trace.find(text, at + 1))
            ++count;
        return count;
    }

    // FNV-1a over the bytes of the saved world: every chunk of the world's
    // table, the players' records and the statistics with them.
    // Every stored part of the world but the general information, whose
    // save date moves with the clock.
    uint64_t Digest()
    {
        static const CWorldChunkTable world = [] {
            static std::vector<SWorldChunkRow> rows;
            for (const SWorldChunkRow* row : CWorldChunkTable::World().GetSaveOrder())
                if (row->m_pfnStore != SavedGameRows::GENERAL_INFO.m_pfnStore)
                    rows.push_back(*row);
            return CWorldChunkTable(rows);
        }();
        {
            KZ::CMapFile file;
            file.Open(m_DigestPath, KZ::CMapFile::OPEN_WRITE, false);
            world.Store(file);
            file.Close();
        }
        std::ifstream in(m_DigestPath, std::ios::binary);
        uint64_t hash = 1469598103934665603ull;
        for (auto c = std::istreambuf_iterator<char>(in); c != std::istreambuf_iterator<char>(); ++c)
            hash = (hash ^ uint8_t(*c)) * 1099511628211ull;
        return hash;
    }

    // A finished building of the type on the first free place of the
    // player's land, or the construction site of a type the player has no
    // other building of. The cells between the even ones are tried last,
    // when the piles of the buildings before leave no even place.
    int Building(int type, int player = OWNER, bool site = false)
    {
        CBuildingMgr& mgr = GetBuildingMgr();
        const int x0 = player == OWNER ? 8 : 56;
        const int y0 = player == DARK_OWNER ? 56 : 8;
        for (int odd = 0; odd < 2; ++odd)
            for (int y = y0 + odd; y < y0 + 32; y += 2)
                for (int x = x0 + odd; x < x0 + 32; x += 2)
                    if (mgr.CanPlaceBuilding(x, y, player, type, EPlacementMode::TEST) > 0)
                        return site ? (mgr.PlaceBuilding(x, y, player, type) > 0 ? mgr.GetFirstBuildingId(player, type) : 0)
                                    : mgr.AddBuilding(x, y, player, type, false);
        ADD_FAILURE() << "no place for type " << type << " of player " << player;
        return 0;
    }

    // A finished building of the first type of the role kind.
    int BuildingOfKind(int kind, int player = OWNER)
    {
        const int people = g_cPlayerManager.GetInfo(player).m_iPeople;
        for (int type = 1; type <= BuildingType::LAST; ++type)
            if (BuildingInfoTable::Get().GetInfo(people, type).m_byKind == kind && !IsWaterSideType(type) &&
                type != BuildingType::SHIPYARD && type != BuildingType::PORT)
                return Building(type, player);
        ADD_FAILURE() << "no building type of kind " << kind;
        return 0;
    }

    int DarkTemple()
    {
        const int id = GetBuildingMgr().AddBuilding(72, 80, DARK_OWNER, BuildingType::DARKTEMPLE, false);
        EXPECT_NE(id, 0);
        return id;
    }

    int Settler(int type, int player = OWNER)
    {
        const int x = player == OWNER ? 20 : 70;
        const int y = player == DARK_OWNER ? 70 : 20;
        const int id = g_pSettlerMgr->CreateSettler(x, y, player, type, 0);
        EXPECT_NE(id, 0) << "settler of type " << type;
        return id;
    }

    CCommandProbe* Probe(uint8_t kind, uint32_t flags, int player, int type = 0, int race = 0)
    {
        return new CCommandProbe(g_pMapObjectMgr->GetFreeEntityId(), kind, flags, player, type, race);
    }

    // A vehicle of the type on the first free place of the player's land.
    int Vehicle(int type, int player = OWNER, bool underConstruction = false)
    {
        CVehicleMgr& vehicles = CVehicleMgr::GetInstance();
        const int x0 = player == OWNER ? 12 : 60;
        const int y0 = player == DARK_OWNER ? 60 : 12;
        for (int y = y0; y < y0 + 28; y += 4)
            for (int x = x0; x < x0 + 28; x += 4)
                if (vehicles.CanPlaceVehicle(x, y, type))
                    return vehicles.AddVehicle(x, y, player, type, 0, underConstruction);
        ADD_FAILURE() << "no place for vehicle type " << type << " of player " << player;
        return 0;
    }

    // What the player's sector needs to turn a cart into a foundation cart.
    void FoundationGoods()
    {
        constexpr int PILE_ANYWHERE = 3;
        for (const auto& [good, x] : {std::pair{7, 40}, std::pair{32, 42}, std::pair{18, 44}})
            g_cPileMgr.CreatePile(x, 40, good, 8, PILE_ANYWHERE, 0, 0, 0, 0);
    }

    // The player's sector in the middle of the player's land.
    int Sector(int player = OWNER)
    {
        const int sector = player == OWNER ? CommandLookup::GetCellSector(24, 40)
                                           : CommandLookup::GetCellSector(72, 16);
        EXPECT_NE(sector, 0);
        EXPECT_EQ(g_ESMgr.GetOwner(sector), player);
        return sector;
    }

    CEcoSector& OwnSector() { return *g_ESMgr.GetSector(Sector()); }

    CCommandLog m_Log;

private:
    CTraceCapture m_Trace;
    std::string m_DigestPath;
};
