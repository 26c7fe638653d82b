#pragma once
// One row of the command executor's table: the command kind, the object
// whose owner the executor checks before the handler runs (and where the
// command names it), and the handler, which makes the kind's own checks and
// acts.

#include <cstdint>

class CSgn_Logic;
class IEntity;

enum class ECommandTarget : uint8_t
{
    NONE,                      // the handler's callee checks the player (placing a building)
    LISTED_UNITS,              // each listed id is checked by the handler; foreign ones are left out
    BUILDING,                  // the first parameter, a building of the player, not killed
    BUILDING_IN_HIGH,          // the high half of the first parameter, likewise
    COMMANDABLE_VEHICLE,       // the first parameter, a commandable vehicle of the player
    CART,                      // the first parameter, a commandable cart of the player
    VEHICLE,                   // the first parameter, a vehicle of the player, not killed
    PRIEST_IN_HIGH,            // the high half of the first parameter, a commandable priest of the player
    SECTOR_IN_HIGH,            // the high half of the first parameter, a sector of the player
    SECTOR_IN_SECOND,          // the second parameter, likewise
    SECTOR_IN_HIGH_OF_SECOND,  // the high half of the second parameter, likewise
};

// The object a command names, once its owner has been checked: the entity
// for an entity target, the id for every target but NONE and LISTED_UNITS.
struct SCommandTarget
{
    int m_iId = 0;
    IEntity* m_pEntity = nullptr;
};

struct SCommandRow
{
    uint32_t m_uKind;
    ECommandTarget m_eTarget;
    void (*m_pHandler)(const CSgn_Logic& command, int player, const SCommandTarget& target);
};
