#pragma once
// The BUILDING_ symbol family: the 80 building types and the building
// animations that the building data names. The application shell adds it
// to the configuration manager with the other families at start-up.

#include "BaseLib/DefinePair.h"

class IConfigManager;

constexpr int BUILDING_DEFINE_COUNT = 100;
extern const SDefinePair g_aBuildingDefines[BUILDING_DEFINE_COUNT];

void AddBuildingDefines(IConfigManager& config);
// Every name the game data use, in the program's symbol table: goods,
// sounds, the settler families, the object types, the buildings and the
// vehicles. Added once per program; the table keeps them.
void RegisterGameDataSymbols();
// The BUILDING_ name of a type 0..79, null for none.
const char* GetBuildingSymbolName(int type);
