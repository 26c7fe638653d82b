#pragma once
// The cart: a wheeled vehicle with six cargo slots. Trading buildings send
// it between them; a player command turns it into a foundation cart, which
// gathers building goods, pioneers and carriers from its player's economy
// and then founds a new settlement where it stands.

#include <cstdint>
#include <iosfwd>
#include <vector>

#include "BaseLib/GoodTypes.h"
#include "Units/Vehicle/Wheeler.h"

class CStaticConfigVarInt;

// A settler a foundation cart called.
struct SCartSettler
{
    int32_t m_iCount = 1;
    uint8_t m_byArrived = 0;
    int32_t m_iId = 0;
    int32_t m_iType = 0;
};

// A good a foundation cart collects.
struct SCartOrder
{
    int32_t m_iNeeded = 0;
    int32_t m_iGood = 0;
    int32_t m_iDelivered = 0;
    int32_t m_iOnTheWay = 0;
    uint32_t m_uLastOrderTick = 0;  // not kept in the saved form
};

struct SCartSlot
{
    int32_t m_iGood = 0;
    int32_t m_iAmount = 0;
    int32_t m_iExtra = 0;
};

class CCart final : public CWheeler
{
public:
    static constexpr const char* CLASS_NAME = "CCart";
    static constexpr uint32_t VERSION = 2;
    static uint32_t s_uClassID;
    static constexpr int SLOT_COUNT = 6;
    static constexpr int SETTLER_PIONEER = 47;
    static constexpr int SETTLER_CARRIER = 1;
    static constexpr int TEXT_NO_HAMMERS = 1801;
    static constexpr int TEXT_NO_BOARDS = 1803;
    static constexpr int TEXT_NO_STONES = 1804;
    static constexpr int WAKE_TICKS = 16;
    // Carrying something: attacks take the load.
    static constexpr uint32_t FLAG_LOADED = 0x00010000 | 0x00020000;
    static constexpr uint32_t FLAG_READY = 0x4000;
    static constexpr int SETTLER_DONKEY = 60;
    static constexpr int SLOT_CAPACITY = 8;
    // The events that tell the cart a trading building went away.
    static constexpr int32_t TRADE_BUILDING_GONE = 9;
    static constexpr int32_t TRADE_BUILDING_LOST = 7;

    CCart(int x, int y, int player, int id, int type, int direction, bool underConstruction);
    explicit CCart(std::istream& stream);
    static CVehicle* Make(int x, int y, int player, int id, int type, int direction, bool underConstruction);
    // Enters the cart's class for every people in the manager's table.
    static void Register();

    uint32_t GetClassID() const override { return s_uClassID; }
    void Store(std::ostream& stream) const override;
    void OnKilled() override;
    SGfxObjectInfo* GetDrawInfo() override;
    void Damage(int amount) override;
    void UnlinkEntity(int id) override;
    void HandleEvent(const CEntityEvent& event) override;
    bool IsIdle() const override;
    void ReserveGoods(int good, int amount) override;
    void ForgetEntity(int id) override;
    void EntityArrived(int id) override;
    void DeliverGoods(int good, int amount) override;
    void CancelGoods(int good, int amount) override;
    int32_t GetApproachPosition(int kind, int id) const override;
    void UpdateAction() override;
    void PublishInfo(bool refresh) override;
    void OnConstructionComplete() override;
    void SetSelectable() override;
    void ClearSelectable() override;
    void StartNextTask() override;
    void PlaceAt(int32_t position) override;
    SVehicleTurnSprite SetTurnSprite(uint8_t orientation) const override;
    int GetDrawEntry() const override;

    // The foundation commands; true when they did what they say.
    bool MorphToFoundationCart();
    bool BuildVillage();
    void UnloadPassengers();
    bool CanFoundVillage() const;
    bool IsFoundationComplete() const;
    bool HasCargo() const;
    void DropCargo();
    // Where a donkey stands to be harnessed; 0 when no cell is free.
    int32_t GetHarnessPosition(int kind, int id) const;
    // The donkey that reached the cart goes into the harness: it leaves the
    // map and the cart is complete.
    void TakeDonkeyAboard(int donkeyId);
    // A donkey walks to this cart's harness.
    bool IsDonkeyComing() const;

    // Cargo, six slots of at most eight of a good each.
    int GetGoodAmount(int good) const;
    // The amount that did not fit.
    int AddGood(int good, int amount);
    // The amount that could not be taken.
    int TakeGood(int good, int amount);
    bool CanTakeGood(int good) const;
    int GetFreeSpaceFor(int good) const;
    int GetEmptySlotSpace() const;
    bool IsCargoFull() const;

    // The trading buildings the cart drives between.
    void SetTradeBuilding(int id) { m_iTradeBuilding = id; }
    void SetNextTradeBuilding(int id) { m_iNextTradeBuilding = id; }
    int GetTradeBuilding() const { return m_iTradeBuilding; }
    int GetNextTradeBuilding() const { return m_iNextTradeBuilding; }
    void SwitchToNextTradeBuilding();
    void CancelNextTradeBuilding();
    void DriveToTradeBuilding();
    // Called by the source to be loaded there for the target: a cart on the
    // source's flag is taken in at once, any other drives to that flag.
    void CallToTradeBuilding(int sourceId, int targetId, bool international);
    // Where the cart stops for a building's flag: the flag cell, else the
    // nearest cell within two of it that the cart can stand on.
    int32_t GetTradeStop(int32_t flag) const;
    static constexpr int TRADE_STOP_RANGE = 2;
    void StopTrading();
    // 0 also forgets the current trading building.
    void SetTradeState(int state);
    int GetTradeState() const { return m_iTradeState; }
    void SetDriving(bool on) { m_byDriving = on ? 1 : 0; }
    void SetArrived(bool on) { m_byArrived = on ? 1 : 0; }
    bool IsDriving() const { return m_byDriving != 0; }
    bool HasArrived() const { return m_byArrived != 0; }
    void SetTradeMode(int mode) { m_byTradeMode = uint8_t(mode); }
    void ClearTradeMode() { m_byTradeMode = 0; }
    int GetTradeMode() const { return m_byTradeMode; }
    int32_t GetReturnPosition() const { return m_iReturnPosition; }

    bool IsFoundationCart() const { return m_byFoundation != 0; }
    bool IsInOwnTerritory() const { return m_byInOwnTerritory != 0; }
    int GetGoodsDelivered() const { return m_byGoodsDelivered; }
    int GetGoodsNeeded() const { return m_byGoodsNeeded; }
    int GetPioneersAboard() const { return m_byPioneersAboard; }
    int GetCarriersAboard() const { return m_byCarriersAboard; }
    int GetPioneersToCall() const { return m_byPioneersToCall; }
    int GetCarriersToCall() const { return m_byCarriersToCall; }
    const std::vector<SCartSettler>& GetSettlers() const { return m_Settlers; }
    const std::vector<SCartOrder>& GetOrders() const { return m_Orders; }
    // The ticks of the last orders, which the stream leaves out, for the
    // saved game's continuation; false when the count is not the orders'.
    std::vector<uint32_t> GetLastOrderTicks() const;
    bool SetLastOrderTicks(const std::vector<uint32_t>& ticks);
    const SCartSlot& GetSlot(int i) const { return m_aSlots[i]; }
    void SetSlot(int i, int good, int amount) { m_aSlots[i] = {good, amount, 0}; }

    static CStaticConfigVarInt& AmountOfPioneers();
    static CStaticConfigVarInt& AmountOfCarrier();
    static CStaticConfigVarInt& AmountOfBoards();
    static CStaticConfigVarInt& AmountOfStones();
    static CStaticConfigVarInt& AmountOfHammer();
    static CStaticConfigVarInt& AmountOfRecycledBoard();

private:
    // The cell index of (x, y), -1 off the map; the entity of an id, null
    // for none.
    static int CellOf(int x, int y);
    static IEntity* EntityOf(int id);

    template <class TSelf, class TVisitor>
    static void Fields(TSelf& self, TVisitor& v);
    int GetSector() const;
    void RefreshTerritory();
    void CallSettlers();
    void OrderFoundationGoods();
    void ReleaseFoundation();
    void ReleaseSettlers();
    void ClaimTerritory();
    // The attack bits follow what the cart carries.
    void RefreshLoadedFlags();
    bool SectorHoldsFoundationGoods() const;
    SCartOrder* FindOrder(int good);

    std::vector<SCartSettler> m_Settlers;
    std::vector<SCartOrder> m_Orders;
    uint8_t m_byPioneersAboard = 0;
    uint8_t m_byCarriersAboard = 0;
    uint8_t m_byPioneersToCall = 0;
    uint8_t m_byCarriersToCall = 0;
    uint8_t m_byFoundation = 0;
    uint8_t m_byInOwnTerritory = 0;
    uint8_t m_byGoodsDelivered = 0;
    uint8_t m_byGoodsNeeded = 0;
    int32_t m_iCartReserved = 0;
    SCartSlot m_aSlots[SLOT_COUNT];
    uint8_t m_byDriving = 0;
    uint8_t m_byTradeByte = 0;
    uint8_t m_byArrived = 0;
    int32_t m_iReturnPosition = -1;
    int32_t m_iTradeBuilding = 0;
    int32_t m_iNextTradeBuilding = 0;
    int32_t m_iTradeState = 0;
    uint8_t m_byLastAction = 0;
    uint8_t m_byTradeMode = 0;
};
