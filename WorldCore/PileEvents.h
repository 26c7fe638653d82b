#pragma once
// The kinds of entity events a pile receives: its role opens or closes it.
// The values are stored in saved games.

#include <cstdint>

namespace PileEvent
{
enum Kind : int32_t
{
    OPEN = 7,
    CLOSE = 8,
};
}
