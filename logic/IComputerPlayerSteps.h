#pragma once
// The computer players' object as the game session drives it (its
// initialisation, the reset after the map is built, its per-tick update,
// activation of a player and its level, the game events it is told of and
// its done operation), and what the statistics read of it. The null has no
// computer players.

#include <cstdint>

class IKZChunkObject;
#include <span>
#include <vector>

class IComputerPlayerSteps
{
public:
    virtual ~IComputerPlayerSteps() = default;

    virtual void Init() = 0;
    virtual void ResetAfterMap() = 0;
    virtual void Update() = 0;
    virtual void ActivatePlayer(int player) = 0;
    virtual void SetAIPlayerLevel(int player, int level) = 0;
    virtual void Done() = 0;
    // A game event for the computer players: type and three values, routed
    // by type to the player AIs (the player in the first value, 9 for all).
    virtual void OnEvent(int code, int player, int entityId, int value) = 0;
    // The object's strength flag (its operation in slot 4) and a player's
    // level, which the fighting strength reads.
    virtual bool GetAIFlag() const = 0;
    virtual int GetAIPlayerLevel(int player) const = 0;
    // Whether an active computer player runs the player: its commands, and
    // only they, bear the computer player's mark. Steps without computer
    // players run nobody.
    virtual bool IsPlayerActive(int /*player*/) const { return false; }
    // What a saved game must carry for the game to go on as if it never
    // stopped: the resource map's counts and its scan position, which the
    // animals read between two visits of a block. Steps without a map
    // store nothing and take nothing.
    virtual void StoreContinuation(std::vector<uint8_t>& /*bytes*/) const {}
    virtual void LoadContinuation(std::span<const uint8_t> /*bytes*/) {}
    // Whether a saved game's bytes are what LoadContinuation takes on a
    // map of that width; a load refuses a file whose bytes are not.
    virtual bool AcceptsContinuation(std::span<const uint8_t> /*bytes*/, int /*mapWidth*/) const { return true; }
    // Their own part of it: the commands waiting in their outbox for a
    // full command road. The bytes come checked; empty ones: nothing waits.
    virtual void StoreCommandState(std::vector<uint8_t>& /*bytes*/) const {}
    virtual void LoadCommandState(std::span<const uint8_t> /*bytes*/) {}

    // The computer players' chunk of a saved game (its players, their
    // records and regions), loaded after the units and sectors; null for
    // steps without computer players: the game then stores none, and a
    // stored one is not read.
    virtual IKZChunkObject* GetSavedChunk() { return nullptr; }

    static IComputerPlayerSteps& Null();
};
