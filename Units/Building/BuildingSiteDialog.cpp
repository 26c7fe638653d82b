// What the construction site's dialog shows.

#include <algorithm>

#include "BaseLib/ServiceSlot.h"
#include "Units/Building/Building.h"
#include "Units/Building/BuildingInfo.h"
#include "Units/Building/BuildingMgr.h"
#include "WorldCore/IEcoSectorService.h"
#include "WorldCore/IGameSession.h"
#include "Units/Building/BuildingSiteRole.h"
#include "Units/Building/BuildingTypes.h"
#include "Units/Building/IBuildingDialogs.h"
#include "WorldCore/InfoRecords/BuildingInfo.h"

namespace
{
// A tool entry of 255 counts as no tool, just as 0 does.
constexpr uint8_t NO_TOOL = 255;

// The record's fields are signed bytes: a value beyond them shows as the
// largest one rather than wrapping into the other sign.
int8_t SignedByte(int value) { return int8_t(std::clamp(value, -127, 127)); }

// Negated when the sector cannot cover it.
int8_t Warned(int value, bool covered) { return SignedByte(covered ? value : -value); }
}  // namespace

// Builds a fresh record on every call and hands it to the dialogs; refresh is only passed on, so
// the content is gathered the same way for both of its values.
void CBuildingSiteRole::FillDialogInfo(CBuilding& building, bool refresh)
{
    // The type record is not stored with the role, so it may still be unbound here and is needed
    // from the next line on.
    if (!m_pInfo)
        BindInfo(building);
    const SBuildingInfo& r = *m_pInfo;
    IEcoSectorService& eco = Service<IEcoSectorService>();
    const CBuildingMgr& mgr = GetBuildingMgr();
    const int sector = building.GetEcoSectorId();
    SSiteDialogInfo info;
    info.m_byBuildingType = uint8_t(building.GetBuildingType());
    info.m_byPeople = uint8_t(building.GetRace());
    info.m_byStopButton = 1;
    info.m_byWorking = building.HasStateFlags(BuildingFlag::WORK) ? 1 : 0;
    info.m_byWorkAreaButton = r.m_iWorkingAreaRadius > 0 ? 1 : 0;
    info.m_bySlider = uint8_t(GetBuildProgressPercent());
    info.m_bySites = CBuildingInfo::CountByte(mgr.GetBuildingAmount(building.GetPlayer(), building.GetType(), 0));
    info.m_byFinished = CBuildingInfo::CountByte(mgr.GetBuildingAmount(building.GetPlayer(), building.GetType(), 1));
    // The sign carries the warning: an inhabitant type 7 shows as 7 while the sector has at least
    // one such settler, and as -7 when it has none.
    if (r.m_byInhabitant != 0)
        info.m_cWorker = Warned(r.m_byInhabitant, eco.GetSettlerAmount(sector, r.m_byInhabitant) > 0);
    if (r.m_byTool != 0 && r.m_byTool != NO_TOOL)
        info.m_cTool = Warned(r.m_byTool, eco.GetGoodAmountInPiles(sector, r.m_byTool) > 0);
    const int goods[SSiteDialogInfo::MATERIALS] = {BuildingGood::BOARD, BuildingGood::STONE, BuildingGood::GOLDBAR};
    // Each material keeps its own row, so one without a pile leaves its row as initialised instead
    // of moving the others up.
    for (int i = 0; i < SSiteDialogInfo::MATERIALS; ++i)
    {
        const int good = goods[i];
        const int pile = GetPile(good);
        if (pile == 0)
            continue;
        const int missing = Missing(good);
        // With 5 boards missing, 5 or more in the sector's piles give 5 and only 3 give -5. The
        // comparison uses the full count; the clamp to 127 affects just the number shown.
        if (missing != 0)
            info.m_aMissing[i] = {SignedByte(good), Warned(missing, eco.GetGoodAmountInPiles(sector, good) >= missing)};
        info.m_aPiles[i] = {SignedByte(good), SignedByte(GetLying(pile))};
    }
    info.m_byUrgent = m_bUrgent ? 1 : 0;
    Service<IBuildingDialogs>().ShowSiteInfo(info, refresh);
}
