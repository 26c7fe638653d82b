#include "Pathing/PathServices.h"

#include "Pathing/BlockInfluence.h"

int GetPackedDistance(int32_t a, int32_t b)
{
    return GetHexDistance(MapPosX(uint32_t(b)) - MapPosX(uint32_t(a)), MapPosY(uint32_t(b)) - MapPosY(uint32_t(a)));
}

int32_t StepPosition(int32_t position, int direction)
{
    return int32_t(uint32_t(position) + g_auDirPackedStep[direction]);
}

int GetPackedDirection(int32_t from, int32_t to)
{
    return GetDirection(MapPosX(uint32_t(to)) - MapPosX(uint32_t(from)), MapPosY(uint32_t(to)) - MapPosY(uint32_t(from)));
}

int GetForeignStrength(uint32_t position, int team)
{
    const SBlockInfluence& block = GetBlockInfluence(MapPosBlockX(position), MapPosBlockY(position));
    const int own = team >= 1 && team < BLOCK_INFLUENCE_COUNTERS ? block.m_asCounter[team] : block.m_asCounter[0];
    return int(block.m_asCounter[0]) - own;
}

uint32_t GetPlayerAlliesMask(int player)
{
    return player >= 0 && player < PLAYER_TABLE_SIZE ? PlayerAllianceTables.m_auAlliesMask[player] : 0;
}

uint32_t GetPlayerHostileMask(int player)
{
    return player >= 0 && player < PLAYER_TABLE_SIZE ? PlayerAllianceTables.m_auHostileMask[player] : 0;
}
