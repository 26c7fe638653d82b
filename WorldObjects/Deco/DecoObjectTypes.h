#pragma once
// The object types of the map that the decoration code knows by number,
// the dark-land counterparts of types, and the choice of what a gardener
// or forester plants.

#include <cstdint>

namespace DecoType
{
constexpr int FIRST = 1;
constexpr int LAST = 290;
constexpr int TREE_FIRST = 1;
constexpr int TREE_LAST = 22;
constexpr int STONE = 41;
constexpr int MAP_STONE_FIRST = 124;  // map-file stone of amount type - 123
constexpr int MAP_STONE_LAST = 136;
constexpr int PLAIN_123 = 123;
constexpr int VINE = 162;
constexpr int FLOWER_FIRST = 184;
constexpr int FLOWER_LAST = 188;
constexpr int GRAIN_A = 209;
constexpr int GRAIN_B = 210;
constexpr int AGAVE = 211;
constexpr int MUSHROOM_FIRST = 212;
constexpr int MUSHROOM_LAST = 214;
constexpr int SHADOW_HERB = 216;
constexpr int HIVE = 217;
constexpr int DARK_STONE = 253;

constexpr bool IsValid(int type) { return type >= FIRST && type <= LAST; }
constexpr bool IsTree(int type) { return type >= TREE_FIRST && type <= TREE_LAST; }
constexpr bool IsPlant(int type) { return type == VINE || (type >= GRAIN_A && type <= AGAVE); }
constexpr bool IsMushroom(int type) { return type >= MUSHROOM_FIRST && type <= MUSHROOM_LAST; }
constexpr bool IsStone(int type) { return type == STONE || type == DARK_STONE; }
constexpr bool IsMapStone(int type) { return type >= MAP_STONE_FIRST && type <= MAP_STONE_LAST; }
// Trees, plants and mushrooms: shared when grown, own while growing.
constexpr bool IsGrowing(int type) { return IsTree(type) || IsPlant(type) || IsMushroom(type); }
}  // namespace DecoType

// Goods that plants yield.
namespace DecoGood
{
constexpr int AGAVE = 1;
constexpr int GRAIN = 16;
constexpr int LOG = 22;
constexpr int STONE = 32;
constexpr int WINE = 37;
}  // namespace DecoGood

// State-flag bits of decorations.
namespace DecoFlag
{
constexpr uint32_t VISIBLE = 0x100;
constexpr uint32_t HIDDEN = 0x80000;
constexpr uint32_t FASTER_CROPS = 0x100000;
constexpr uint32_t RIPE = 0x2000000;
}  // namespace DecoFlag

bool IsFlowerObjectType(int type);
// The plant's good: wine for vines, grain, agave; 0 for other types.
int GetPlantGoodType(int type);
// The dark-land counterpart of a type and back; 0 for a type not listed.
int GetDarkObjectType(int type);
int GetNormalObjectType(int type);
// What to plant for a job kind (0 vines, 1 agave, 2 tree, 3 grain,
// 4 mushroom, 5 shadow herb, 6 hive), drawing from the game random
// generator where there is a choice; 0 for an unknown kind.
int GetRandomPlantType(int kind, int race, int groundType);
