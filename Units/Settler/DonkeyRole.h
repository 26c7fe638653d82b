#pragma once
// The pack animal of the trading buildings: two baskets of eight units each,
// carried on a trade route between a home and a destination trading building
// (one way, or back and forth in shuttle mode), or from a pile to a cart that
// ordered a load. The trading buildings and the carts drive the donkey
// through the operations below; the role walks it, keeps its baskets and
// drops whatever is left in them when a route ends.

#include <array>
#include <cstdint>
#include <iosfwd>

#include "Units/Settler/PersistentRole.h"
#include "Units/Settler/SettlerRole.h"

class CDonkeyRole final : public TPersistentRole<CDonkeyRole, ISettlerRole>
{
public:
    static constexpr const char* CLASS_NAME = "CDonkeyRole";
    static constexpr uint32_t VERSION = 5;
    static constexpr uint32_t OLDEST_VERSION = 1;
    static constexpr int KIND = 20;
    static constexpr int BASKET_ROOM = 8;
    static constexpr int GOODS = 38;
    // Job lists: the reaction to a hit, the route, a load for a vehicle and
    // the walk into a cart's harness.
    static constexpr int LIST_ATTACKED = 222;
    static constexpr int LIST_ROUTE = 223;
    static constexpr int LIST_LOAD_VEHICLE = 224;
    static constexpr int LIST_TO_CART = 225;

    // Trade states; fetching for a vehicle is a state of its own.
    static constexpr int TRADE_IDLE = 0;
    static constexpr int TRADE_TO_UNLOAD = 1;
    static constexpr int TRADE_TO_LOAD = 2;
    static constexpr int TRADE_UNLOADING = 3;
    static constexpr int TRADE_LOADING = 4;
    static constexpr int TRADE_TO_CART = 5;
    static constexpr int TRADE_FETCHING = 6;

    struct SBasket
    {
        int32_t m_iGood = 0;
        int32_t m_iAmount = 0;
        int32_t m_iSpare = 0;
    };

    CDonkeyRole() = default;
    explicit CDonkeyRole(std::istream& stream);

    // The donkey role of the settler of the id, null for any other.
    static CDonkeyRole* Of(int settlerId);

    void AfterLoad(CSettler& settler) override;
    std::unique_ptr<CWalking> CreateWalker(CSettler& settler) override;
    void LogicUpdate(CSettler& settler) override;
    void LogicUpdateJob(CSettler& settler) override;
    void UpdateJob(CSettler& settler) override;
    void NextJobPart(CSettler& settler) override;
    void TakeJob(CSettler& settler) override;
    void Init(CSettler& settler) override;
    void ConvertEventIntoGoal(CSettler& settler, const CEntityEvent& event) override;
    bool ReRegister(CSettler&) override { return false; }
    // A killed donkey leaves its buildings' books and drops its load.
    bool Release(CSettler& settler, int reason) override;
    int ModifyDamage(int amount) override;
    bool IsAwaitingWork() const override { return m_iTradeState == TRADE_IDLE; }
    void ShowLoad(bool refresh) const;

    // Baskets.
    int GetGoodAmount(int good) const;
    // What did not fit.
    int AddGood(int good, int count);
    // What was missing.
    int RemoveGood(int good, int count);
    bool CanLoadGood(int good) const;
    int GetFreeSpaceForGood(int good) const;
    int GetEmptySlotSpace() const;
    bool IsFull() const;
    bool HasGood(int good) const;
    bool HasGoods() const;
    const std::array<SBasket, 2>& GetBaskets() const { return m_aBaskets; }
    int GetMovedCounter() const { return m_iMoved; }
    // Goods on the way to a vehicle: taken off their pile, not yet handed over.
    int GetFetchedGood() const { return m_byPickedGood; }
    int GetFetchedAmount() const { return m_byLoading != 0 && m_wPile == 0 ? m_iLoadAmount : 0; }

    // The route.
    void SetHomeTradingBuilding(int id) { m_iHome = id; }
    int GetHomeTradingBuilding() const { return m_iHome; }
    void SetDestinationBuilding(int id) { m_iDestination = id; }
    int GetDestinationBuilding() const { return m_iDestination; }
    void SetTradeState(int state);
    int GetTradeState() const { return m_iTradeState; }
    void SetShuttleMode(bool on);
    bool IsShuttleMode() const { return m_byShuttle != 0; }
    int GetLeg() const { return m_iLeg; }
    bool IsWalkingBack() const { return m_byWalkBack != 0; }
    void MoveHomeToDestination();
    void CancelDestination();
    void ReverseRoute();
    void WalkBackToStart();
    void RetargetTo(int32_t position);
    void GoToCart(int32_t position, int cartId);
    int GetCart() const { return m_iCart; }
    int GetPlayer() const;
    void WakeSettler();
    void RestartDefaultJob();

private:
    friend TPersistentRole;
    template <class TSelf, class TVisitor>
    static void Fields(TSelf& self, TVisitor& v)
    {
        v.Field(self.m_byPreviousTask);
        v.Field(self.m_byLoading, FIELD.InRange(0, 1));
        v.Field(self.m_byBoundOut, FIELD.InRange(0, 1));
        v.Field(self.m_byBoundHome, FIELD.InRange(0, 1));
        v.Field(self.m_iSettlerId, FIELD.InRange(0, 0xFFFF));
        v.Field(self.m_iHome, FIELD.InRange(0, 0xFFFF));
        v.Field(self.m_iDestination, FIELD.InRange(0, 0xFFFF));
        v.Field(self.m_iCart, FIELD.InRange(0, 0xFFFF));
        v.Field(self.m_iTradeState, FIELD.InRange(TRADE_IDLE, TRADE_FETCHING));
        v.Field(self.m_iLoadAmount, FIELD.InRange(0, 255));
        v.Field(self.m_byPickedGood, FIELD.InRange(0, GOODS - 1));
        v.Field(self.m_wPile);
        v.Field(self.m_wVehicle);
        for (auto& basket : self.m_aBaskets)
        {
            v.Field(basket.m_iAmount, FIELD.InRange(0, BASKET_ROOM));
            v.Field(basket.m_iSpare);
            v.Field(basket.m_iGood, FIELD.InRange(0, GOODS - 1));
        }
        v.Field(self.m_byShuttle, FIELD.Since(2).InRange(0, 1));
        v.Field(self.m_iMoved, FIELD.Since(3));
        v.Field(self.m_iLeg, FIELD.Since(4).InRange(0, 2));
        v.Field(self.m_byWalkBack, FIELD.Since(5).InRange(0, 1));
        if constexpr (TVisitor::LOADING)
            for (const SBasket& basket : self.m_aBaskets)
                v.CheckRead((basket.m_iGood == 0) == (basket.m_iAmount == 0));
    }

    CSettler* Settler() const;
    void StartList(CSettler& settler, int listId);
    void WalkTo(int32_t position, uint32_t flags);
    void OnArrived(CSettler& settler);
    void DropAllGoods(CSettler& settler);
    // A load for a vehicle is given up: the pile and the vehicle forget the
    // donkey, the vehicle its announced goods; what was taken falls here.
    void ForgetLoad(const CSettler& settler);
    void OnEntityWithdrawn(CSettler& settler, int id);
    void CheckRoute(CSettler& settler);
    void FetchForVehicle(CSettler& settler, int amount, int pileId, int vehicleId);
    void RefreshShownLoad() const;

    uint8_t m_byPreviousTask = 0;
    uint8_t m_byLoading = 0;
    uint8_t m_byBoundOut = 0;
    uint8_t m_byBoundHome = 0;
    int32_t m_iSettlerId = 0;
    int32_t m_iHome = 0;
    int32_t m_iDestination = 0;
    int32_t m_iCart = 0;
    int32_t m_iTradeState = TRADE_IDLE;
    int32_t m_iLoadAmount = 0;
    uint8_t m_byPickedGood = 0;
    uint16_t m_wPile = 0;
    uint16_t m_wVehicle = 0;
    std::array<SBasket, 2> m_aBaskets{};
    uint8_t m_byShuttle = 0;
    int32_t m_iMoved = 0;
    int32_t m_iLeg = 0;
    uint8_t m_byWalkBack = 0;
};
