#pragma once
// The player commands that the command executor hands to a building's
// role once it has checked the sender and the building.

class CBuilding;

class CBuildingCommands
{
public:
    // Command 5044: whether the storage area takes the good in. False, with
    // nothing changed, for a building without the storage role or a good
    // outside 1..37.
    static bool SetGoodStored(CBuilding& building, int good, bool on);

    // Trading buildings. Each answers false, with nothing changed, for a
    // building without the trading role or a good outside 0..37.
    // Command 5005: the target must be a trading building that every peer
    // sees reachable from this one.
    static bool SetTradeDestination(CBuilding& building, int targetId);
    // Command 5006: any 32-bit change; it is clamped to -100..100.
    static bool ChangeTradeAmount(CBuilding& building, int good, int change);
    // Command 5008.
    static bool CycleOfferState(CBuilding& building, int good);
    // Commands 5007 and 5050: the owner's relation towards the other
    // player, whom the executor checked.
    static bool ToggleTradeRelation(CBuilding& building, int other);
    static bool SetTradeRelation(CBuilding& building, int other, bool on);
};
