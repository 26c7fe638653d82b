#pragma once
// The command executor: applies player commands 5001..5050 to the world,
// the same on every machine, after checking that the issuing player takes
// part and that every object the command names exists, is of the kind the
// command needs and belongs to that player. Commands come from other
// machines: whatever fails a check is ignored without a message. Every id
// buffer is freed once, whatever the command and however it ends.

#include "logic/INetInputProcessor.h"

#include <cstdint>
#include <vector>

class IEntity;

class CNetInputProcessor : public INetInputProcessor
{
public:
    static constexpr uint32_t WORK_AREA_MOVED_EVENT = 403;

    void ExecuteCommand(CSgn_Logic& command) override;

private:
    void Execute(const CSgn_Logic& command, int player);
    void ExecuteBuildingCommand(const CSgn_Logic& command, int player);
    void ExecuteTradeCommand(const CSgn_Logic& command, int player);
    void ExecuteVehicleCommand(const CSgn_Logic& command, int player);
    void ExecuteSectorCommand(const CSgn_Logic& command, int player);
    void ExecuteUnitCommand(const CSgn_Logic& command, int player);
    // The listed ids whose entities exist, are commandable if asked and
    // belong to the player.
    static std::vector<uint16_t> OwnUnits(const CSgn_Logic& command, int player, bool commandable);
};

// The executor of the running game.
INetInputProcessor& GetNetInputProcessor();
