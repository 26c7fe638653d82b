#include "Units/Building/BuildingWorldRows.h"

#include "Units/Building/InternationalTrader.h"

namespace BuildingWorldRows
{
void Store(KZ::CMapFile& file) { GetBuildingMgr().Store(file); }

// The trade records were read before the buildings; those naming no
// trading building of their player go.
void Load(KZ::CMapFile& file, const SWorldLoadArgs&)
{
    GetBuildingMgr().Load(file);
    CInternationalTrader::DropStrayRecords();
}
}  // namespace BuildingWorldRows
