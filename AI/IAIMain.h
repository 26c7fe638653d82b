#pragma once
// The computer players as the rest of the game reaches them: one global
// object behind IAIMain, told of game events with OnEvent.

#include <cstdint>

class IAIMain
{
public:
    virtual ~IAIMain() = default;
    // Hands a game event to the computer player of the player; codes 30
    // and above are ignored.
    virtual void OnEvent(int code, int player, int entityId, int value) = 0;
};

// The global computer-player object; null when no computer player runs.
extern IAIMain* g_pAIMain;

// Event codes sent by the settler units.
namespace AIEvent
{
constexpr int SETTLER_ENTERED = 18;      // into a building or onto a vehicle; value: home building
constexpr int SETTLER_CREATED = 20;      // value: the creator's id
constexpr int SETTLER_FREED = 21;        // value: home building, or 0
constexpr int SETTLER_TYPE_CHANGED = 22; // value: old type | new type << 16
constexpr int FIRST_IGNORED = 30;
}  // namespace AIEvent
