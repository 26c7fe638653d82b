#pragma once
// The settler world of RoleFixture with the object data loaded (the signs
// and mushrooms the area workers put up and clear), the Dark Tribe's rules
// and the warnings recorded, and cells painted by spiral entry around a
// centre.

#include <string>
#include <utility>
#include <vector>

#include "BaseLib/ConfigManager.h"
#include "BaseLib/SymbolTables.h"
#include "WorldCore/IGameMessages.h"
#include "Units/Settler/tests/RoleFixture.h"
#include "WorldCore/IDarkTribe.h"
#include "WorldCore/PlayerTables.h"
#include "WorldCore/SpiralTable.h"
#include "WorldCore/WorldManager.h"
#include "WorldCore/tests/PassOnMessages.h"
#include "WorldObjects/Deco/DecoObjMgr.h"

class CAreaTribe final : public IDarkTribe
{
public:
    void SpreadDarkLand(int x, int y, bool spread) override { m_Log.push_back(Line("spread", x, y, spread)); }
    void MakeLandGreen(int x, int y, int player) override { m_Log.push_back(Line("green", x, y, player)); }
    void AssignSlavedSettler(int) override {}
    int CreateFarmWorker(int) override { return 0; }
    int SendToDarkTemple(int, int) override { return 1; }
    void ReleaseHelper(int, int) override {}
    std::vector<std::string> m_Log;

private:
    static std::string Line(const char* what, int x, int y, int v)
    {
        return std::string(what) + " " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(v);
    }
};

class CAreaWarnings final : public CPassOnMessages
{
public:
    void ShowWarningMessageAt(int text, int, int, int) override { m_Texts.push_back(text); }
    std::vector<int> m_Texts;
};

class AreaRoleFixture : public RoleFixture
{
protected:
    // The player whose people a test may make the Dark Tribe; it is the
    // player's own again afterwards.
    static constexpr int DARK_PLAYER = 4;

    void SetUp() override
    {
        RoleFixture::SetUp();
        static const CConfigManager* s_pSymbols = [] {
            auto* symbols = new CConfigManager();
            symbols->AddDefines(g_aObjectDefines, OBJECT_DEFINE_COUNT);
            return symbols;
        }();
        std::ifstream file(std::string(KS_SOURCE_DIR "/data/GameData/ObjectInfo.xml"), std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        const std::string info = text.str();
        DecoObjMgr::Get().LoadObjectInfoText(info.data(), info.size(), *s_pSymbols);
        DecoObjMgr::Get().Reset();
        TServiceSlot<IDarkTribe>::Install(&m_Tribe);
        m_iKeptRace = g_aPlayerRecords[DARK_PLAYER].m_iRace;
    }
    // The object data go with the test.
    void TearDown() override
    {
        TServiceSlot<IDarkTribe>::Remove(&m_Tribe);
        g_aPlayerRecords[DARK_PLAYER].m_iRace = m_iKeptRace;
        DecoObjMgr::Get().Destroy();
        RoleFixture::TearDown();
    }
    static int Cell(int x, int y) { return g_WorldManager.GetCellIndex(x, y); }
    // The cell of spiral entry n around (x, y).
    static std::pair<int, int> EntryCell(int x, int y, int n)
    {
        return {x + CSpiralTable::Get()[n].m_cDx, y + CSpiralTable::Get()[n].m_cDy};
    }
    static void SetFlagAtEntries(int x, int y, const std::vector<int>& entries, uint8_t flag)
    {
        for (const int n : entries)
        {
            const auto [cx, cy] = EntryCell(x, y, n);
            g_WorldManager.SetFlag(Cell(cx, cy), flag);
        }
    }
    static std::vector<int> Entries(int first, int last)
    {
        std::vector<int> list;
        for (int n = first; n <= last; ++n)
            list.push_back(n);
        return list;
    }
    static void Command(CSettler* s, int x, int y, uint32_t flags = 0)
    {
        s->HandleEvent(CEntityEvent(SettlerEvent::COMMAND, 13, int32_t(flags), Pos(x, y)));
    }

    CAreaTribe m_Tribe;
    int m_iKeptRace = 0;
    CAreaWarnings m_Warnings;
    TScopedService<IGameMessages> m_WarningsSlot{&m_Warnings};
};
