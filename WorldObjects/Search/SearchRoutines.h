#pragma once
// What working settlers look for on the map: the 24 search types, each a
// cell test that answers 0 (no), -1 (a suitable position), 1 (yes) or the
// id of the entity found or made for the worker; and the nearest free unit
// of a kind in the sector of a position, for the transport of goods.

#include <cstdint>

class IEntity;

namespace SearchType
{
constexpr int NO_SEARCH = 0;
constexpr int FISH = 1;
constexpr int GRAIN_SEED_POS = 2;
constexpr int GRAIN = 3;
constexpr int AGAVE_SEED_POS = 4;
constexpr int AGAVE = 5;
constexpr int TREE_SEED_POS = 6;
constexpr int TREE_SEED_POS_MAYA = 7;
constexpr int TREE = 8;
constexpr int VINE_SEED_POS = 9;
constexpr int VINE = 10;
constexpr int BEEHIVE_SEED_POS = 11;
constexpr int BEEHIVE = 12;
constexpr int MUSHROOM_SEED_POS = 13;
constexpr int MUSHROOM = 14;
constexpr int STONE = 15;
constexpr int VENISON = 16;
constexpr int WATER = 17;
constexpr int GOLD = 18;
constexpr int IRON = 19;
constexpr int COAL = 20;
constexpr int GRANITE = 21;
constexpr int SULFUR = 22;
constexpr int DARK_LAND = 23;
constexpr int GREEN_LAND = 24;
constexpr int COUNT = 25;
}  // namespace SearchType

// A cell test: (x, y, the searching role's argument) -> the answer.
using TSearchCellTest = int32_t (*)(int x, int y, int argument);

struct SSearchTypeInfo
{
    TSearchCellTest m_pTest;
    uint8_t m_byFlag;  // 1 for the types 2 to 17
    int8_t m_cFirst;   // the two numbers the settler data copies
    int8_t m_cSecond;
    const char* m_pszName;
};

// The row of a search type; row 0 (no test) for a number outside 1..24.
const SSearchTypeInfo& GetSearchTypeInfo(int type);
// The largest height difference between the two opposite neighbours on each
// of the three axes; a pair with a cell outside the map is not compared.
int GetTerrainSlope(int cell);

// The nearest free settler (kind class 1) or vehicle of the type and player
// in the walkable sector of (x, y); an equal distance keeps the earlier one
// of the free list. Null when there is none.
IEntity* FindNearestFreeEntityInSector(int kindClass, int type, int player, int x, int y);
// A donkey for kind 4, else a free carrier of the source's economy sector
// when the destination lies in the same one; code 8 for a donkey, 1 for a
// carrier.
IEntity* FindTransportSettlerForTrip(int kind, int player, int sourceX, int sourceY, int destX, int destY, int& code);
