#pragma once
// The game services that killing and removing an entity reach beyond the
// map objects: the local selection, the unit groups and the game
// statistics. Their owners install them when a game is built; an empty
// slot means the service does not exist in this build or this test, and
// the step is left out.

#include <cstdint>

struct SEntityServices
{
    // Takes the id out of the local player's selection and clears its mark.
    void (*m_pRemoveFromSelection)(int entityId) = nullptr;
    // Takes the id out of every unit group.
    void (*m_pRemoveFromAllGroups)(int entityId) = nullptr;
    // One settler of the type killed by the player / lost by the player.
    void (*m_pAddSettlerKill)(int player, int settlerType) = nullptr;
    void (*m_pAddSettlerLoss)(int player, int settlerType) = nullptr;
    // One vehicle of the type killed by the player / lost by the player.
    void (*m_pAddVehicleKill)(int player, int vehicleType) = nullptr;
    void (*m_pAddVehicleLoss)(int player, int vehicleType) = nullptr;
};

extern SEntityServices g_EntityServices;
