/*
 * Answers the path code's questions about the world by unpacking positions into x and y or block
 * numbers and passing them to the grid, strength and entity code. Signed positions are cast to
 * unsigned before they are unpacked.
 */
#include "Pathing/PathServices.h"

#include <cstddef>

#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/MovingEntity.h"
#include "Pathing/BlockScan.h"
#include "Pathing/WalkingBase.h"

int GetPackedDistance(int32_t a, int32_t b)
{
    return GetHexDistance(MapPosX(uint32_t(b)) - MapPosX(uint32_t(a)), MapPosY(uint32_t(b)) - MapPosY(uint32_t(a)));
}

int32_t StepPosition(int32_t position, int direction)
{
    // Unsigned addition wraps, so no signed overflow can occur; the direction indexes the table
    // unchecked and must be 0..5.
    return int32_t(uint32_t(position) + g_auDirPackedStep[direction]);
}

int GetPackedDirection(int32_t from, int32_t to)
{
    return GetDirection(MapPosX(uint32_t(to)) - MapPosX(uint32_t(from)), MapPosY(uint32_t(to)) - MapPosY(uint32_t(from)));
}

int GetForeignStrength(uint32_t position, int team)
{
    return ForeignStrengthOfBlock(MapPosBlockX(position), MapPosBlockY(position), team);
}

uint32_t GetPlayerAlliesMask(int player)
{
    // An out-of-range player has no allies: the mask is 0, so every bit test on it fails.
    return player >= 0 && player < PLAYER_TABLE_SIZE ? PlayerAllianceTables.m_auAlliesMask[player] : 0;
}

uint32_t GetPlayerHostileMask(int player)
{
    return player >= 0 && player < PLAYER_TABLE_SIZE ? PlayerAllianceTables.m_auHostileMask[player] : 0;
}

namespace
{
const IMovingEntity* MovingEntityOf(uint16_t id)
{
    IEntity* entity = g_pMapObjectMgr ? g_pMapObjectMgr->GetEntity(id) : nullptr;
    return entity ? entity->AsMovingEntity() : nullptr;
}
}  // namespace

CWalkingBase* GetWalkerOfEntity(uint16_t id)
{
    const IMovingEntity* entity = MovingEntityOf(id);
    CWalking* walker = entity ? entity->GetWalker() : nullptr;
    // Null passes through each stage: no manager, no entity, not a moving entity, no walker, or a
    // walker of another kind.
    return walker ? walker->AsWalkingBase() : nullptr;
}

uint32_t DrawGameRandom() { return GameRandomNext(); }
