#pragma once
// The kinds of entity events a settler receives. A kind means what the
// settler's role makes of it; the arguments of each are those of its named
// constructor in CEntityEvent. The values are stored in saved games.

#include <cstdint>

namespace SettlerEvent
{
enum Kind : int32_t
{
    WORK = 1,                      // come to work at a building (argument 1)
    RUN_LIST = 3,                  // a house worker runs a job list (2) with a target (3)
    CAST_SPELL = 3,                // a priest casts a spell: spell, player, -, target
    RUN_LIST_FOR_TARGET = 4,       // as RUN_LIST, the target set before the list starts
    GATHER = 5,                    // go out for an entity (2) at a position (3)
    PLANT = 6,                     // go out to plant a type (2) at a position (3)
    STOP = 7,                      // the home stopped its work, or a building of the route left service
    START = 8,                     // the home took up its work again
    VOIDED = 9,                    // a linked object is gone: its id (1), an extra value (2)
    CARRY = 10,                    // carry a good from a source pile (2) to a destination (3)
    LOAD_VEHICLE = 11,             // bring a good from a pile (2) to a vehicle (3)
    COMMAND = 17,                  // a command: kind (0), flags (1), packed cell (2), extra (3)
    BECOME = 20,                   // turn into a type (1)
    FETCH_TOOL_AND_BECOME = 21,    // fetch the tool from a pile (2), then turn into a type (1)
    BECOME_AT = 22,                // turn into a type (1) and work at a building (2)
    FETCH_TOOL_AND_BECOME_AT = 23, // fetch the tool (2), turn into a type (1), work at a building (3)
    BOARD_VEHICLE = 24,            // come to a vehicle (1)
    LEAVE_VEHICLE = 25,            // leave a vehicle for a cell (2)
    CHANGE_TYPE_AT_BARRACKS = 26,  // walk into the barracks to change type
    HOUSING = 27,                  // go inactive (1 = 1) or active again (1 = 0)
};
}

// The kinds of the command event (SettlerEvent::COMMAND, argument 0).
namespace SettlerCommand
{
enum Kind : int32_t
{
    GO_TO = 13,  // walk to the packed cell of argument 2
};
}
