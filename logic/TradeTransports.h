/*
 * Declares the one object through which trading buildings question and command their transports.
 * The calls take an id, and nearly all of them a kind too, because ships, donkeys and carts are
 * looked up in different ways. The class has no data members, so its answers come from the
 * transport at the moment of the call.
 */
#pragma once
// The trading buildings' hold on their transports: the building's orders
// reach the transport ship, the donkey or the cart of the id.

#include <cstdint>

#include "Units/Building/ITradeTransports.h"

// Forward declarations suffice because the helpers below return pointers.
class CCart;
class CDonkeyRole;
class CTransportShip;

class CTradeTransports final : public ITradeTransports
{
public:
    bool Exists(int id, int kind) override;
    int GetOwner(int id, int kind) override;
    int GetTradeState(int id, int kind) override;
    void SetTradeState(int id, int kind, int state) override;
    bool IsInternational(int id, int kind) override;
    int GetGoodAmount(int id, int kind, int good) override;
    int TakeGood(int id, int kind, int good, int amount) override;
    void CancelNext(int id, int kind) override;
    void SwitchToNext(int id, int kind) override;
    void StopTrading(int id, int kind) override;
    // Gives -1 for anything but a cart.
    int32_t GetPosition(int id, int kind) override;
    int AddGood(int id, int kind, int good, int amount) override;
    bool CanTakeGood(int id, int kind, int good) override;
    bool IsFull(int id, int kind) override;
    void CallToLoad(int id, int kind, int sourceId, int targetId, bool international) override;
    void SendToTarget(int id, int kind, int targetId) override;
    int GetNextBuilding(int id, int kind) override;
    bool HasGood(int id, int kind, int good) override;
    int GetRoomFor(int id, int kind, int good) override;
    int GetLeg(int id, int kind) override;
    void TurnBack(int id, int kind, int buildingId) override;
    // Gives 0 when the player has no suitable ship.
    int FindFreeShip(int32_t landing, int player) override;
    void CallShip(int id, int sourceId, int targetId, int32_t landing, bool international) override;
    void SendShip(int id, int fromId) override;

private:
    // Each helper returns null when the kind differs or the object is not found. The pointers are
    // borrowed, so callers neither delete nor keep them.
    static CTransportShip* Ship(int id, int kind);
    static CDonkeyRole* Donkey(int id, int kind);
    static CCart* Cart(int id, int kind);
};

CTradeTransports& GetTradeTransports();
