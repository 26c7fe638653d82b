#include "logic/BuildingSteps.h"

#include <algorithm>
#include <cstddef>

#include "Units/Building/BuildingInfo.h"
#include "Units/Building/BuildingMgr.h"

CBuildingSteps& GetBuildingSteps()
{
    static CBuildingSteps s_Steps;
    return s_Steps;
}

void CBuildingSteps::LoadBuildingInfo()
{
    ::LoadBuildingInfo();
}

void CBuildingSteps::LoadMapBuildings(const uint8_t* records, uint32_t length, uint32_t count)
{
    if (!records)
        return;
    // The count comes from the map: only the records the bytes hold are read.
    const size_t bytes = std::min<size_t>(length, size_t(count) * CBuildingMgr::MAP_RECORD_SIZE);
    GetBuildingMgr().LoadMapBuildingRecords(records, bytes);
}

void CBuildingSteps::Reset()
{
    GetBuildingMgr().Reset();
}
