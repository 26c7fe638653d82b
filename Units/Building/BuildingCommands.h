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
};
