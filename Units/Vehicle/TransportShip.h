#pragma once
// The transport ship: eight cargo slots of up to 8 goods each, sailed
// between two harbours by the trading role, which loads and unloads it and
// hears from it when it arrives and leaves.

#include <cstdint>
#include <iosfwd>

#include "Units/Vehicle/Ship.h"

struct STransportSlot
{
    int32_t m_iGood = 0;  // 1..37, 0 an empty slot
    int32_t m_iAmount = 0;
    int32_t m_iExtra = 0;  // carried by the saved form only
};

class CTransportShip final : public CShip
{
public:
    static constexpr const char* CLASS_NAME = "CTransportShip";
    static constexpr uint32_t VERSION = 4;
    static uint32_t s_uClassID;
    static constexpr int SLOT_COUNT = 8;
    static constexpr int SLOT_SIZE = 8;
    static constexpr int MAX_GOOD = 37;
    // Trade states in which the ship takes no idle step.
    static constexpr int32_t TRADE_LOADING = 3;
    static constexpr int32_t TRADE_UNLOADING = 4;
    static constexpr uint32_t FLAG_LOADED = 0x00010000 | 0x00020000;

    CTransportShip(int x, int y, int player, int id, int type, int direction, bool underConstruction);
    explicit CTransportShip(std::istream& stream);
    static CVehicle* Make(int x, int y, int player, int id, int type, int direction, bool underConstruction);
    static void Register();

    uint32_t GetClassID() const override { return s_uClassID; }
    void Store(std::ostream& stream) const override;
    SGfxObjectInfo* GetDrawInfo() override;
    void HandleEvent(const CEntityEvent& event) override;
    void UpdateAction() override;
    void PublishInfo(bool refresh) override;
    void StartNextTask() override;

    // Cargo.
    int GetGoodAmount(int good) const;
    // The amount that did not fit.
    int AddGood(int good, int amount);
    // The amount that was not there.
    int TakeGood(int good, int amount);
    bool CanTakeGood(int good) const;
    int GetFreeSpaceFor(int good) const;
    int GetEmptySlotSpace() const;
    bool IsCargoFull() const;
    bool HasGood(int good) const;
    bool HasAnyGood() const;
    void DiscardCargo();
    const STransportSlot& GetSlot(int i) const { return m_aSlots[i]; }

    // The voyage.
    void SetHarbour(int id) { m_iHarbour = id; }
    int GetHarbour() const { return m_iHarbour; }
    void SetNextHarbour(int id) { m_iNextHarbour = id; }
    int GetNextHarbour() const { return m_iNextHarbour; }
    void SetTradeState(int32_t state) { m_iTradeState = state; }
    int32_t GetTradeState() const { return m_iTradeState; }
    void SetSailing(bool sailing) { m_bySailing = sailing ? 1 : 0; }
    bool IsSailing() const { return m_bySailing != 0; }
    void SetArrived(bool arrived) { m_byArrived = arrived ? 1 : 0; }
    bool HasArrived() const { return m_byArrived != 0; }
    // Where the ship goes when trading stops: the building's flag cell.
    void SetReturnPosition(int buildingId);
    int32_t GetReturnPosition() const { return m_iReturnPosition; }
    void SailToHarbour();
    void StopTrading();
    void SwitchToNextHarbour();
    void CancelNextHarbour();
    void SetSingleGoodMode(bool on);
    bool IsSingleGoodMode() const { return m_bySingleGood != 0; }
    int32_t GetLoadingPhase() const { return m_iLoadingPhase; }
    bool IsDropPending() const { return m_byDropPending != 0; }

private:
    template <class TSelf, class TVisitor>
    static void Fields(TSelf& self, TVisitor& v);
    void PublishIfHighlighted();
    void ArrivalStep();

    int32_t m_iHarbour = 0;
    int32_t m_iNextHarbour = 0;
    int32_t m_iReturnPosition = 0;
    uint8_t m_bySailing = 0;
    uint8_t m_byArrived = 0;
    int32_t m_iTradeState = 0;
    uint8_t m_byLastAction = 0;
    uint8_t m_bySingleGood = 0;
    STransportSlot m_aSlots[SLOT_COUNT];
    int32_t m_iLoadingPhase = 0;
    uint8_t m_byDropPending = 0;
};
