/*
 * Moves the parts of a saved game between their owners and numbered chunks of a map file. The
 * functions are the store and load callbacks of the chunk table in the header, so each must use
 * the chunk numbers its row lists there. The vehicles pass through text streams, while the other
 * parts hand a chunk object to the file.
 */
#include "logic/SavedGameRows.h"

#include <sstream>
#include <string>

#include "BaseLib/FieldReader.h"
#include "BaseLib/FieldWriter.h"
#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/MapFile.h"
#include "BaseLib/ServiceSlot.h"
#include "BaseLib/TraceF.h"
#include "Units/Vehicle/VehicleMgr.h"
#include "WorldCore/ChunkHold.h"
#include "BaseLib/ServiceSlot.h"
#include "logic/Game.h"
#include "logic/IComputerPlayerSteps.h"
#include "logic/GameChunkContinuation.h"
#include "logic/GameWorld.h"
#include "logic/IGameScripts.h"
#include "logic/ScriptChunk.h"
#include "logic/UserLogoChunk.h"

namespace SavedGameRows
{
void StoreComputerPlayers(KZ::CMapFile& file)
{
    // Without a chunk object nothing is written, and the load below skips in the same way.
    if (IKZChunkObject* chunk = Service<IComputerPlayerSteps>().GetSavedChunk())
        file.SaveChunkObject(COMPUTER_PLAYER_CHUNK_IDS[0], 0, *chunk);
}

// A saved game without the chunk leaves the computer players initialised
// with none active.
void LoadComputerPlayers(KZ::CMapFile& file, const SWorldLoadArgs&)
{
    if (IKZChunkObject* chunk = Service<IComputerPlayerSteps>().GetSavedChunk())
        file.LoadChunkObject(COMPUTER_PLAYER_CHUNK_IDS[0], 0, *chunk, true);
}

void StoreGeneralInfo(KZ::CMapFile& file)
{
    // This one callback answers for both numbers of its row, 130 and 138.
    CGame::SaveGeneralInfo(file);
    CGameChunkContinuation continuation;
    file.SaveChunkObject(CGameChunkContinuation::CHUNK_ID, 0, continuation);
}

void StoreUserLogo(KZ::CMapFile& file)
{
    CUserLogoChunk logo(CGameWorld::GetGameFolder());
    file.SaveChunkObject(136, 0, logo);
}

void StoreVehicles(KZ::CMapFile& file)
{
    TraceF("CVehicleMgr store");
    std::ostringstream text;
    CVehicleMgr::GetInstance().Store(text);
    file.WriteStringChunk(166, 0, text.str());
}

void LoadVehicles(KZ::CMapFile& file, const SWorldLoadArgs&)
{
    TraceF("CVehicleMgr load");
    // The hold owns access to the bytes, so it stays in scope while they are copied into the
    // string. The explicit length matters because the data need not end in a zero byte.
    CChunkHold chunk(file, 166);
    std::istringstream text(std::string(reinterpret_cast<const char*>(chunk.GetData()), chunk.GetLength()));
    CVehicleMgr::GetInstance().Load(text);
}

void StoreScript(KZ::CMapFile& file)
{
    file.SaveChunkObject(SScriptChunk::CHUNK_ID, 0, static_cast<IKZChunkObject&>(Service<IGameScripts>()));
}

void LoadScript(KZ::CMapFile& file, const SWorldLoadArgs&)
{
    file.LoadChunkObject(SScriptChunk::CHUNK_ID, 0, Service<IGameScripts>(), false);
}

}  // namespace SavedGameRows
