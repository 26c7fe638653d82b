#pragma once
// The kinds of entity events a building receives (its role decides what
// they do). The values are stored in saved games.

#include <cstdint>

namespace BuildingEvent
{
enum Kind : int32_t
{
    MAN_FULLY = 18,       // take soldiers up to every free place
    CHANGE_MANNING = 19,  // change the wanted soldiers: row (0), amount (1)
};
}
