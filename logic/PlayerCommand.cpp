/*
 * Builds a player command, attaching an id list only when ids is not null and idCount is not zero.
 */
#include "logic/PlayerCommand.h"

namespace PlayerCommand
{
CSgn_Logic Make(uint32_t type, int32_t first, int32_t second, int player, const uint16_t* ids, size_t idCount)
{
    CSgn_Logic command(type, first, second, uint8_t(player));
    if (ids && idCount)
        command.SetIds(ids, idCount);
    return command;
}
}  // namespace PlayerCommand
