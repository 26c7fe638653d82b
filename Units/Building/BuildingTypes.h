#pragma once
// Building type numbers, role kinds, the construction goods and the type
// predicates every building file shares.

#include <cstdint>


namespace BuildingType
{
constexpr int NONE = 0;
constexpr int WOODCUTTERHUT = 1;
constexpr int STONECUTTERHUT = 4;
constexpr int TOOLSMITH = 21;
constexpr int WEAPONSMITH = 22;
constexpr int SHIPYARD = 31;
constexpr int PORT = 32;
constexpr int GUARDTOWERSMALL = 46;
constexpr int GUARDTOWERBIG = 47;
constexpr int CASTLE = 48;
constexpr int MUSHROOMFARM = 49;
constexpr int DARKTEMPLE = 50;
constexpr int FORTRESS = 51;
constexpr int FIRST_PORT_VARIANT = 52;
constexpr int FIRST_SHIPYARD_VARIANT = 58;
constexpr int FIRST_EYECATCHER = 64;
constexpr int LAST_EYECATCHER = 75;
constexpr int COUNT = 80;  // 0..79
constexpr int LAST = COUNT - 1;
}  // namespace BuildingType

namespace HouseKind
{
constexpr int BUILDINGSITE = 0;
constexpr int WORKSHOP = 5;
constexpr int MINE = 7;
constexpr int MILITARY = 10;
constexpr int BARRACK = 11;
constexpr int STORAGE = 12;
constexpr int TRADE = 13;
constexpr int CASTLE = 15;
constexpr int LAST = 20;
}  // namespace HouseKind

// The goods a construction site is built of: their numbers of
// BaseLib/GoodTypes.h, checked in BuildingSiteRole.cpp.
namespace BuildingGood
{
constexpr int BOARD = 7;
constexpr int GOLDBAR = 14;
constexpr int STONE = 32;
}  // namespace BuildingGood

namespace People
{
constexpr int ROMAN = 0;
constexpr int VIKING = 1;
constexpr int MAYA = 2;
constexpr int DARK = 3;
constexpr int COUNT = 4;
}  // namespace People

// State-flag bits of a building.
namespace BuildingFlag
{
constexpr uint32_t MILITARY_BITS = 0x0000000C;
constexpr uint32_t LINKED = 0x00000020;
constexpr uint32_t VISIBLE = 0x00000100;
constexpr uint32_t SELECTED = 0x00000200;
constexpr uint32_t WORK = 0x00001000;
constexpr uint32_t FINISHED = 0x00010000;
constexpr uint32_t SITE_LAID_OUT = 0x01000000;
constexpr uint32_t IN_OPERATION = 0x02000000;
constexpr uint32_t WATER_CELLS_KEPT = 0x04000000;
constexpr uint32_t RUN_ROLE_AFTER_EVENT = 0x80000000;
}  // namespace BuildingFlag

constexpr bool IsPortVariantType(int type)
{
    return (type >= BuildingType::FIRST_PORT_VARIANT && type <= 57) || type == 78 || type == 79;
}
constexpr bool IsShipyardVariantType(int type)
{
    return (type >= BuildingType::FIRST_SHIPYARD_VARIANT && type <= 63) || type == 76 || type == 77;
}
constexpr bool IsWaterSideType(int type) { return IsPortVariantType(type) || IsShipyardVariantType(type); }
constexpr bool IsValidBuildingType(int type) { return type >= 1 && type <= BuildingType::LAST; }
// The type a placed variant is counted and listed under.
constexpr int GetBaseBuildingType(int type)
{
    return IsPortVariantType(type) ? BuildingType::PORT : IsShipyardVariantType(type) ? BuildingType::SHIPYARD : type;
}

// Role kind of the type in the Roman records: mine 7, military 10 or 15.
bool IsMineBuildingType(int type);
bool IsMilitaryBuildingType(int type);

// The economy sector of a cell (0 for none) and its territory owner.
int GetCellEcoSector(int cell);
int GetCellTerritoryOwner(int cell);
