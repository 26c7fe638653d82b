#pragma once
// The transports as a trading building drives them: donkeys, carts and
// transport ships, each named by its id and transport kind (1 ship,
// 2 donkey, 3 cart). An id that names no transport of the kind answers as
// an empty, idle transport and takes no order.

#include <cstdint>

class ITradeTransports
{
public:
    virtual ~ITradeTransports() = default;
    virtual bool Exists(int id, int kind) = 0;
    virtual int GetOwner(int id, int kind) = 0;
    virtual int GetTradeState(int id, int kind) = 0;
    virtual void SetTradeState(int id, int kind, int state) = 0;
    virtual bool IsInternational(int id, int kind) = 0;
    virtual int GetGoodAmount(int id, int kind, int good) = 0;
    // The units that were not there.
    virtual int TakeGood(int id, int kind, int good, int amount) = 0;
    // Its next building dropped, the transport goes on to the one after.
    virtual void CancelNext(int id, int kind) = 0;
    virtual void SwitchToNext(int id, int kind) = 0;
    virtual void StopTrading(int id, int kind) = 0;

    // Loading and calling; a set of transports without them calls and
    // loads none, and answers as having no room.
    virtual int32_t GetPosition(int /*id*/, int /*kind*/) { return -1; }
    // The units that did not fit.
    virtual int AddGood(int /*id*/, int /*kind*/, int /*good*/, int amount) { return amount; }
    virtual bool CanTakeGood(int /*id*/, int /*kind*/, int /*good*/) { return false; }
    virtual bool IsFull(int /*id*/, int /*kind*/) { return true; }
    // A cart called to the source to be loaded for the target, then sent there.
    virtual void CallToLoad(int /*id*/, int /*kind*/, int /*sourceId*/, int /*targetId*/, bool /*international*/) {}
    virtual void SendToTarget(int /*id*/, int /*kind*/, int /*targetId*/) {}
    // The building the transport goes to after its target: the source of
    // a trip under way.
    virtual int GetNextBuilding(int, int) { return 0; }
    virtual bool HasGood(int, int, int) { return false; }
    // Units of the good it can still take.
    virtual int GetRoomFor(int, int, int) { return 0; }
    // 1 on the way out of a partner trip, 2 on the way back, else 0.
    virtual int GetLeg(int, int) { return 0; }
    // Emptied at the partner: the transport is loaded there for its way
    // back to the building it came from.
    virtual void TurnBack(int, int, int) {}
    // The nearest free transport ship of the player on the water of the
    // landing cell; 0 for none.
    virtual int FindFreeShip(int32_t, int) { return 0; }
    // The ship sails to the source's landing cell to be loaded there for
    // the target.
    virtual void CallShip(int, int, int, int32_t, bool) {}
    // The loaded ship sails from the building to its target.
    virtual void SendShip(int, int) {}

    // No transports: every id names none.
    static ITradeTransports& Null();
};
