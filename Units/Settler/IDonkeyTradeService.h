#pragma once
// The trading buildings as a donkey reaches them: it reports to a building
// it walks to, arrives there, leaves its lists and dies. The buildings'
// library installs the implementation; every call names the building by id.

class IDonkeyTradeService
{
public:
    virtual ~IDonkeyTradeService() = default;
    virtual void RegisterDonkey(int buildingId, int donkeyId, bool international) = 0;
    virtual void UnregisterDonkey(int buildingId, int donkeyId) = 0;
    // The donkey reached the building: it is taken in for loading or
    // unloading by its trade state.
    virtual void OnDonkeyArrived(int buildingId, int donkeyId) = 0;
    virtual void OnDonkeyKilled(int buildingId, int donkeyId) = 0;
    static IDonkeyTradeService& Null();
};
