#pragma once
// The saved game's own parts of the world's chunk table: the general
// information with our continuation chunk and the player logos, which only
// a saved game holds and the saved-game load reads itself, the computer
// players' chunk through their steps, and the stand-ins of the parts not
// built yet: the vehicles and the script their empty forms, each read back
// only in that form.

#include "BaseLib/WorldChunk.h"

namespace SavedGameRows
{
void StoreGeneralInfo(KZ::CMapFile& file);
void StoreUserLogo(KZ::CMapFile& file);
void StoreComputerPlayers(KZ::CMapFile& file);
void LoadComputerPlayers(KZ::CMapFile& file, const SWorldLoadArgs& args);
void StoreVehicles(KZ::CMapFile& file);
void LoadVehicles(KZ::CMapFile& file, const SWorldLoadArgs& args);
void StoreScript(KZ::CMapFile& file);
void LoadScript(KZ::CMapFile& file, const SWorldLoadArgs& args);

inline constexpr uint16_t GENERAL_CHUNK_IDS[] = {130, 138};
inline constexpr uint16_t USER_LOGO_CHUNK_IDS[] = {136};
inline constexpr uint16_t COMPUTER_PLAYER_CHUNK_IDS[] = {150};
inline constexpr uint16_t VEHICLE_CHUNK_IDS[] = {166};
inline constexpr uint16_t SCRIPT_CHUNK_IDS[] = {131};
inline constexpr SWorldChunk GENERAL_INFO{"general information", GENERAL_CHUNK_IDS, false, &StoreGeneralInfo, nullptr};
inline constexpr SWorldChunk USER_LOGO{"player logos", USER_LOGO_CHUNK_IDS, false, &StoreUserLogo, nullptr};
inline constexpr SWorldChunk COMPUTER_PLAYERS{"computer players", COMPUTER_PLAYER_CHUNK_IDS, false,
                                              &StoreComputerPlayers, &LoadComputerPlayers};
inline constexpr SWorldChunk VEHICLES{"vehicles", VEHICLE_CHUNK_IDS, false, &StoreVehicles, &LoadVehicles};
inline constexpr SWorldChunk SCRIPT{"script", SCRIPT_CHUNK_IDS, true, &StoreScript, &LoadScript};
}  // namespace SavedGameRows
