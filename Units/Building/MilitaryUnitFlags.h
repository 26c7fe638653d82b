#pragma once
// The unit state flags a military building sets and reads on its soldiers,
// and the readings of a soldier and a building that both halves of the
// military role share (MilitaryBuildingRole.cpp, MilitaryBuildingDefence.cpp).

#include <cstdint>

#include "Units/Building/Building.h"
#include "WorldCore/Entity.h"
#include "WorldCore/GridGeometry.h"

namespace MilitaryUnitFlag
{
constexpr uint32_t HOME_LINKED = 0x20;
constexpr uint32_t FIGHTER_PRESENT = 0x10000;
constexpr uint32_t FIGHTER_SHOWN = 0x20000;
constexpr uint32_t FIGHTER = FIGHTER_PRESENT | FIGHTER_SHOWN;
constexpr uint32_t LEFT_BUILDING = 0x2100;
constexpr uint32_t DEFENDER_CLEARED = 0x20002;
constexpr uint32_t DEFENDER_SET = 0x1010D;
}  // namespace MilitaryUnitFlag

namespace MilitaryUnitFlag
{
inline int Category(const IEntity& entity) { return int(entity.GetStateFlags() & EntityFlag::CATEGORY_MASK); }
inline int DoorX(const CBuilding& b) { return MapPosX(uint32_t(b.GetDoorPos())); }
inline int DoorY(const CBuilding& b) { return MapPosY(uint32_t(b.GetDoorPos())); }
}  // namespace MilitaryUnitFlag
