#pragma once
// The kinds of map objects, the state-flag bits the entity bases read and
// write, and the serial bits of killed and destroyed entities.

#include <cstdint>

namespace EntityKind
{
constexpr uint8_t SETTLER = 1;
constexpr uint8_t SHIP = 2;     // war ship, ferry, transport ship
constexpr uint8_t VEHICLE = 4;  // land vehicles: catapult, cart
constexpr uint8_t BUILDING = 8;
constexpr uint8_t PILE = 16;
constexpr uint8_t DECORATION = 32;
constexpr uint8_t ANIMAL = 128;
}  // namespace EntityKind

namespace EntityFlag
{
constexpr uint32_t CATEGORY_MASK = 0x0000000F;  // settler category; non-zero for a military unit
constexpr uint32_t VISIBLE = 0x00000100;
constexpr uint32_t SELECTED_A = 0x00000200;
constexpr uint32_t SELECTED_B = 0x00000400;
constexpr uint32_t SELECTED = SELECTED_A | SELECTED_B;
constexpr uint32_t ROLE_DRAW_OFFSETS = 0x00000800;
constexpr uint32_t BOX_SELECTABLE = 0x00002000;
constexpr uint32_t OFF_MAP = 0x00008000;
constexpr uint32_t HIDDEN = 0x00080000;
constexpr uint32_t MARKS = 0x00F00000;
constexpr uint32_t TARGETABLE = 0x01000000;
constexpr uint32_t COMMANDABLE = 0x02000000;
constexpr uint32_t KILLED = 0x04000000;
constexpr uint32_t DISGUISED = 0x10000000;
constexpr uint32_t SCHEDULED = 0x20000000;
constexpr uint32_t EVENT_REFUSED = 0x80000000;
}  // namespace EntityFlag

namespace EntitySerial
{
constexpr int32_t KILLED = 0x20000000;
constexpr int32_t DESTROYED = 0x40000000;
constexpr int32_t UNREGISTERED = -1;
}  // namespace EntitySerial

// Entity ids: 1..65534; 0 and 65535 are never used.
constexpr int FIRST_ENTITY_ID = 1;
constexpr int LAST_ENTITY_ID = 65534;
constexpr int ENTITY_TABLE_SIZE = 65536;
// The grid link's first word when the entity is not in the position grid.
constexpr uint16_t GRID_NOT_LINKED = 0xFFFF;

inline bool IsValidEntityId(int id) { return id >= FIRST_ENTITY_ID && id <= LAST_ENTITY_ID; }
