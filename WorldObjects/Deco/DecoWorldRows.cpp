#include "WorldObjects/Deco/DecoWorldRows.h"

namespace DecoWorldRows
{
void Store(KZ::CMapFile& file) { DecoObjMgr::Get().Store(file); }
void Load(KZ::CMapFile& file, const SWorldLoadArgs&) { DecoObjMgr::Get().Load(file); }
}  // namespace DecoWorldRows
