#pragma once
// The game script manager as the game session drives it: created with the
// game, fed the map's script, asked to create start resources, started,
// ticked, saved as chunk 131 and deleted. The null runs no scripts and
// keeps the map's script text, so that a game saved again stores it.

#include <cstdint>
#include <string>

#include "BaseLib/IKZChunkObject.h"

// The script's part of the saved game's continuation: whether a budget
// stop halted it, at which tick, and why (1 instruction, 2 memory limit).
struct SScriptContinuation
{
    bool m_bHalted = false;
    uint32_t m_uHaltTick = 0;
    uint32_t m_uHaltReason = 0;
};

class IGameScripts : public IKZChunkObject
{
public:
    virtual ~IGameScripts() = default;

    virtual void Create() = 0;
    // Game mode 3: after 60 minutes the sides' statistic totals decide.
    virtual void InstallTimedVictory() = 0;
    // Text null (and length 0) when the map has no script. The map's file
    // name comes with its extension; a campaign or tutorial looks for the
    // script file of that name first.
    virtual void LoadMapScript(const char* text, uint32_t length, const std::string& mapName, bool campaign) = 0;
    // amount 1..3; kind 0 is the script for human players.
    virtual void CreateStartResources(int amount, int x, int y, int player, int kind) = 0;
    virtual void StartScript() = 0;
    virtual void LogicUpdate(uint32_t tick) = 0;
    virtual void Destroy() = 0;
    virtual void StoreContinuation(SScriptContinuation& part) const = 0;
    virtual void LoadContinuation(const SScriptContinuation& part) = 0;
    // Save and Load (the chunk object's) are chunk 131; Load throws
    // CKZInvalidMapException on damage.

    static IGameScripts& Null();
};
