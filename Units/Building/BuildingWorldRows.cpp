#include "Units/Building/BuildingWorldRows.h"

namespace BuildingWorldRows
{
void Store(KZ::CMapFile& file) { GetBuildingMgr().Store(file); }
void Load(KZ::CMapFile& file, const SWorldLoadArgs&) { GetBuildingMgr().Load(file); }
}  // namespace BuildingWorldRows
