#include "logic/SavedGameRows.h"

#include <sstream>
#include <string>

#include "BaseLib/FieldReader.h"
#include "BaseLib/FieldWriter.h"
#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/MapFile.h"
#include "BaseLib/TraceF.h"
#include "WorldCore/ChunkHold.h"
#include "logic/Game.h"
#include "logic/GameChunkContinuation.h"
#include "logic/GameWorld.h"
#include "logic/ScriptChunkStandIn.h"
#include "logic/UserLogoChunk.h"

namespace
{
constexpr uint32_t VEHICLE_VERSION = 1;
}  // namespace

namespace SavedGameRows
{
void StoreNothing(KZ::CMapFile&) {}

void LoadNothing(KZ::CMapFile&, const SWorldLoadArgs&) {}

void StoreGeneralInfo(KZ::CMapFile& file)
{
    CGame::SaveGeneralInfo(file);
    CGameChunkContinuation continuation;
    file.SaveChunkObject(CGameChunkContinuation::CHUNK_ID, 0, continuation);
}

void StoreUserLogo(KZ::CMapFile& file)
{
    CUserLogoChunk logo(CGameWorld::GetGameFolder());
    file.SaveChunkObject(136, 0, logo);
}

// The vehicles' chunk while vehicles are not built: the empty form, version
// 1 and no vehicle, and only that form read back.
void StoreVehicles(KZ::CMapFile& file)
{
    TraceF("CVehicleMgr store");
    std::ostringstream text;
    CFieldWriter writer(text);
    writer.Version(VEHICLE_VERSION);
    writer.Field(uint32_t(0));
    file.WriteStringChunk(166, 0, text.str());
}

void LoadVehicles(KZ::CMapFile& file, const SWorldLoadArgs&)
{
    TraceF("CVehicleMgr load");
    CChunkHold chunk(file, 166);
    std::istringstream text(std::string(reinterpret_cast<const char*>(chunk.GetData()), chunk.GetLength()));
    CFieldReader reader(text);
    reader.Version(VEHICLE_VERSION);
    uint32_t count = 1;
    reader.Field(count);
    if (count != 0)
        throw CKZInvalidMapException();
}

void StoreScript(KZ::CMapFile& file)
{
    CScriptChunkStandIn script;
    file.SaveChunkObject(CScriptChunkStandIn::CHUNK_ID, 0, script);
}

void LoadScript(KZ::CMapFile& file, const SWorldLoadArgs&)
{
    CScriptChunkStandIn script;
    file.LoadChunkObject(CScriptChunkStandIn::CHUNK_ID, 0, script, false);
}

}  // namespace SavedGameRows
