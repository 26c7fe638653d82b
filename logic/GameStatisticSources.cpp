/*
 * Looks up construction costs in the building table by people and building type, and leaves the
 * questions about computer players to the interface's null object.
 */
#include "logic/GameStatisticSources.h"

#include "Units/Building/BuildingInfo.h"

void CGameStatisticSources::GetConstructionCosts(int people, int buildingType, int32_t (&costs)[3]) const
{
    const SBuildingInfo& info = BuildingInfoTable::Get().GetInfo(people, buildingType);
    // All three entries are written on each call, so the caller need not clear the array.
    costs[0] = info.m_byStone;
    costs[1] = info.m_byBoards;
    costs[2] = info.m_byGold;
}

// Stand-ins until the computer players exist.
bool CGameStatisticSources::GetAIFlag() const { return IStatisticSources::Null().GetAIFlag(); }

int CGameStatisticSources::GetAIPlayerLevel(int player) const
{
    return IStatisticSources::Null().GetAIPlayerLevel(player);
}

CGameStatisticSources& GetGameStatisticSources()
{
    static CGameStatisticSources s_Sources;
    return s_Sources;
}
