#pragma once
// The game script manager as the game session drives it: created with the
// game, fed the map's script, asked to create start resources, started,
// ticked and deleted. The null runs no scripts.

#include <cstdint>
#include <string>

class IGameScripts
{
public:
    virtual ~IGameScripts() = default;

    virtual void Create() = 0;
    // Game mode 3: after 60 minutes the sides' statistic totals decide.
    virtual void InstallTimedVictory() = 0;
    // Text null (and length 0) when the map has no script.
    virtual void LoadMapScript(const char* text, uint32_t length, const std::string& mapName, bool campaign) = 0;
    // amount 1..3; kind 0 is the script for human players.
    virtual void CreateStartResources(int amount, int x, int y, int player, int kind) = 0;
    virtual void StartScript() = 0;
    virtual void LogicUpdate(uint32_t tick) = 0;
    virtual void Destroy() = 0;

    static IGameScripts& Null();
};
