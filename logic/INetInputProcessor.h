#pragma once
// The one place where a player command changes the world.

class CSgn_Logic;

class INetInputProcessor
{
public:
    virtual ~INetInputProcessor() = default;
    // Executes one command for its issuing player, then frees its id buffer.
    virtual void ExecuteCommand(CSgn_Logic& command) = 0;
};
