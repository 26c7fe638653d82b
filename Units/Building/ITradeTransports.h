#pragma once
// The transports as a trading building drives them: donkeys, carts and
// transport ships, each named by its id and transport kind (1 ship,
// 2 donkey, 3 cart). An id that names no transport of the kind answers as
// an empty, idle transport and takes no order.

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

    // Loading a cart at its source. Where a transport cannot take these
    // orders it answers as having no room.
    virtual int32_t GetPosition(int /*id*/, int /*kind*/) { return -1; }
    // The units that did not fit.
    virtual int AddGood(int /*id*/, int /*kind*/, int /*good*/, int amount) { return amount; }
    virtual bool CanTakeGood(int /*id*/, int /*kind*/, int /*good*/) { return false; }
    virtual bool IsFull(int /*id*/, int /*kind*/) { return true; }
    // Called to the source to be loaded for the target, then sent there.
    virtual void CallToLoad(int /*id*/, int /*kind*/, int /*sourceId*/, int /*targetId*/, bool /*international*/) {}
    virtual void SendToTarget(int /*id*/, int /*kind*/, int /*targetId*/) {}

    // No transports: every id names none.
    static ITradeTransports& Null();
};
