#pragma once
// The role of the marketplace and the port: the player chooses good by good
// how many goods go to another trading building (its destination), and
// which goods it offers to or accepts from other players. Carriers bring
// the goods into the building's piles, from where the transports (donkeys,
// carts, transport ships) take them away; arriving goods go onto the piles
// and back to the sector.

#include <array>
#include <cstdint>
#include <iosfwd>
#include <vector>

#include "Units/Building/BuildingRole.h"
#include "Units/Building/InternationalTrader.h"

class CDonkeyRole;
class CPile;
class CPortGoodsOutBarInfo;
class CPortGoodsTradeBarInfo;
class CTradePileRole;

struct STradeTransport
{
    int32_t m_iId = 0;
    int32_t m_iKind = 0;
    bool m_bInternational = false;

    bool operator==(const STradeTransport&) const = default;
};

class CTradingBuildingRole : public IBuildingRole
{
public:
    static constexpr const char* CLASS_NAME = "CTradingBuildingRole";
    static constexpr uint32_t OWN_VERSION = 4;
    static constexpr int KIND = 13;
    static constexpr int GOODS = 38;
    static constexpr int PILE_ROOM = 8;
    static constexpr int UNLIMITED = 100;
    static constexpr int UPDATE_DELAY = 14;
    // Collecting piles one good may hold for the own trade at a time.
    static constexpr int MAX_COLLECTING_PILES = 3;
    // A partner load is kept at this many goods of each offered good.
    static constexpr int PARTNER_LOAD = 16;
    static constexpr int EVENT_DESTINATION_GONE = 9;
    static uint32_t s_uClassID;

    // Per good flag bits: traded to the destination, and the offer state.
    static constexpr uint8_t OWN_TRADE = 2;
    static constexpr uint8_t ACCEPTED = 4;
    static constexpr uint8_t OFFERED = 8;

    // The stream of a stand-in role of this kind: the base part and its
    // own version only.
    struct SStandInForm
    {
    };

    CTradingBuildingRole() = default;
    // Versions 1 to 4.
    explicit CTradingBuildingRole(std::istream& stream);
    // The building gets its piles after loading, as a finished one does.
    CTradingBuildingRole(std::istream& stream, SStandInForm);

    // The trading role of the building of the id, null for any other.
    static CTradingBuildingRole* Of(int buildingId);
    static bool IsGood(int good) { return good >= 0 && good < GOODS; }

    uint32_t GetClassID() const override { return s_uClassID; }
    void Store(std::ostream& stream) const override;
    void LogicUpdate(CBuilding& building) override;
    void GetDrawInfo(CBuilding& building, SBuildingDrawInfo& record) override;
    void Init(CBuilding& building) override;
    void AfterLoad(CBuilding& building) override;
    void ToggleWork(CBuilding& building) override;
    bool CanBeDestroyed() override { return true; }
    void OnRemove(CBuilding& building) override;
    int GetInputPileForGood(int) override { return 0; }
    int GetPileForGood(int good) override;
    void OnGoodDelivered(int good) override;
    bool OnWorkerArrived(CBuilding& building, int settlerId) override;
    void FillDialogInfo(CBuilding& building, bool refresh) override;
    void HandleEvent(CBuilding& building, const CEntityEvent& event) override;
    int GetRoleKind() const override { return KIND; }

    // What every peer can tell of a trade between the two buildings: both
    // complete, and both ports or the target a trading building on the
    // same land. What the local player sees is the interface's part.
    static bool CanReachForTrade(const CBuilding& from, const CBuilding& target);

    // Player commands.
    void SetDestination(CBuilding& building, int targetId);
    void SetTradeAmount(CBuilding& building, int good, int change);
    void CycleOfferState(int good);

    // Keeps the partner load of an offered good at 16 goods.
    void RefillForeignLoad(int good);
    void CollectGood(CBuilding& building, int good);
    void CollectForeignGood(CBuilding& building, int good);
    // A pile changed its good: what it still waited for goes back to the
    // good's collect counter.
    void ReturnPending(int pileId, int good);
    void OnPileGoodChanged(int pileId, int oldGood, int newGood);
    // The end of every trade step: emptied and stray piles change state.
    void UpkeepPiles(CBuilding& building);
    void EndForeignTrade(CBuilding& building);
    void FillGoodsOutBarInfo(CPortGoodsOutBarInfo& record, bool open) const;
    // The owner's relation to each player and this building's offer state
    // of each good.
    void FillGoodsTradeBarInfo(const CBuilding& building, CPortGoodsTradeBarInfo& record, bool open) const;
    bool FillSideBarInfo(CBuilding& building, CInfoExchange& record, bool refresh) override;

    // Commands 5007 and 5050: the owner's relation towards another player.
    // Once the owner trades with no one, the building's partner trade ends.
    void ToggleTradeRelation(CBuilding& building, int other);
    void SetTradeRelation(CBuilding& building, int other, bool on);
    const CInternationalTrader& GetTrader() const { return m_Trader; }

    // Counting over the piles; 0 for a good outside 0..37.
    int GetGoodAmount(int good) const;
    // Goods lying on the piles in the state holding the good.
    int GetLyingAmount(int good, int state) const;
    int GetForeignReadyAmount(int good) const;
    int GetForeignHandedAmount(int good) const;
    int GetAnnouncedAmount(int good, bool international) const;
    int GetPendingAmount(int good, bool international) const;
    int CountCollectingPiles() const;
    int GetFreePileCount() const;
    int GetFreeSpaceForGood(int good) const;
    // Puts arrived goods on at most one pile; what did not fit.
    int StoreArrivedGoods(int good, int count, bool international);

    // The transports registered with the building.
    bool RegisterTransport(int id, int kind, bool international);
    bool UnregisterTransport(int id, int kind);
    bool IsTransportRegistered(int id, int kind) const;
    int CountTransports(int kind, bool international) const;
    void OnTransportLeft(int, int) {}
    // The transport is gone: every slot and flag naming it of that kind
    // is cleared.
    void OnTransportKilled(int id, int kind);
    // The transports being unloaded give up their goods: the ship, then
    // the donkey, then the cart.
    void UnloadTransports(CBuilding& building);
    // The transports coming here to load go on to their next building;
    // those of the partner trade are let go.
    void ReleaseTransports();
    // The transports coming here to unload go on to their next building.
    void RedirectArrivingTransports();
    // The transports coming here to load, and the one loading, go to the new target.
    void RetargetTransports(int targetId);
    // The transport being loaded leaves: sent off when its destination
    // stands, else it ends its trade.
    void DismissDockedTransports(CBuilding& building);

    // The trade step of every update of a working building: collecting,
    // calling, loading and sending transports, unloading, pile upkeep.
    void TradeStep(CBuilding& building);
    // 0 none, 1 ship, 2 a donkey on the flag cell, 3 a cart there or being
    // loaded.
    int GetRouteKind(const CBuilding& building) const;
    bool IsTransportUnderway(const CBuilding& building, bool international) const;
    int GetGoodsToSend(bool international) const;
    void DispatchTransport(CBuilding& building, bool international);
    // True when a donkey is on its way (called now or before).
    bool DispatchDonkey(CBuilding& building, const CBuilding& target, bool international);
    // True when a cart was called: it must reach both this building and,
    // from here, the target.
    bool DispatchCart(CBuilding& building, const CBuilding& target, bool international);
    void LoadDockedTransport(CBuilding& building);
    // Nothing more is on its way for the transport being loaded.
    bool IsLoadingDone() const;
    void SendLoadedTransport(CBuilding& building);
    // A donkey reached the building: taken in for loading at the flag cell
    // or for unloading by its trade state.
    void OnDonkeyArrived(CBuilding& building, int donkeyId);
    static int FindDonkeyAtDoor(const CBuilding& building);
    static int FindCartAtDoor(const CBuilding& building);

    // The partner trade. Goods of the partner's offers lying ready there.
    int GetPartnerOfferedAmount() const;
    // The partner's loaded goods go back with the transport: offered piles
    // book up to count goods for it.
    void HandOverForeignGoods(int sourceId, int count);
    // Free piles are kept for count incoming goods, one a pile of 8.
    void ReserveIncomingPiles(int count);
    // The partner is lost to the building when they no longer connect or
    // its owner takes none of the offers.
    void CheckPartnerRoute(CBuilding& building);

    int GetDestination() const { return m_wDestination; }
    int GetPartner() const { return m_wPartner; }
    void SetPartner(int partnerId) { m_wPartner = uint16_t(partnerId); }
    int GetCollect(int good) const { return IsGood(good) ? m_acCollect[size_t(good)] : 0; }
    int GetSend(int good) const { return IsGood(good) ? m_acSend[size_t(good)] : 0; }
    int GetForeignCollect(int good) const { return IsGood(good) ? m_acForeignCollect[size_t(good)] : 0; }
    int GetForeignSend(int good) const { return IsGood(good) ? m_acForeignSend[size_t(good)] : 0; }
    int GetTradeFlags(int good) const { return IsGood(good) ? m_abyTradeFlags[size_t(good)] : 0; }
    int GetOfferState(int good) const { return GetTradeFlags(good) & (ACCEPTED | OFFERED); }
    const std::vector<uint16_t>& GetPiles() const { return m_vPiles; }
    const std::vector<STradeTransport>& GetTransports() const { return m_vTransports; }
    int GetShipCount() const { return m_iShipCount; }
    int GetDonkeyLoading() const { return m_iDonkeyLoading; }
    int GetDonkeyUnloading() const { return m_iDonkeyUnloading; }
    bool IsDonkeyLoading() const { return m_bDonkeyLoading; }
    bool IsDonkeyUnloading() const { return m_bDonkeyUnloading; }
    // Slots of the transport being loaded and unloaded, by kind; the
    // loaded-at slot of a kind, for the transports' own code.
    void SetLoading(int kind, int id);
    void SetUnloading(int kind, int id);
    int GetLoading(int kind) const;
    int GetUnloading(int kind) const;

private:
    template <class TSelf, class TVisitor>
    static void Fields(TSelf& self, TVisitor& v);
    void CreatePiles(CBuilding& building);
    void ClearGoods();
    void EndTradeWhenInactive(CBuilding& building);
    bool Works() const;
    // Free space of a pile holding goods: 8 less pending, lying, announced.
    static int RoomOf(const CPile& pile);
    int CountCollectingPilesOf(int good) const;
    // Sums over the piles in the state holding the good.
    template <class TValue>
    int SumOver(int good, int state, TValue value) const;
    // A pile state in which the building collects goods for a trade.
    static bool IsCollectingState(int state);
    int People() const;
    void UnloadTransport(CBuilding& building, int kind);
    // Goods the building has no room for at all go on the ground.
    void DropUnstorable(CBuilding& building, int id, int kind);
    bool IsEmpty(int id, int kind) const;
    void RunTradeStep(CBuilding& building);
    void LoadDonkey();
    // Ships: the count of ships under way is kept at the port that called
    // them, and lowered there once per ship.
    bool DispatchShip(CBuilding& building, const CBuilding& target, bool international);
    void LoadShip();
    void SendShip(CBuilding& building);
    void LowerShipCountAtSource(int shipId);
    // Loads the partner trade's goods onto the donkey or ship being loaded.
    void LoadPartnerTransport(int id, int kind);
    // The partner's donkey, emptied here, is loaded for its way back.
    void TurnBackForeignDonkey(CDonkeyRole& donkey, int donkeyId);
    void SendDonkey(CBuilding& building);
    void LoadCart();
    // Lines while the building is selected, none when it is not.
    void UpdateRouteLines(const CBuilding& building);
    void SendCart(CBuilding& building);

    uint16_t m_wDestination = 0;
    uint16_t m_wPartner = 0;
    std::array<int8_t, GOODS> m_acCollect{};
    std::array<int8_t, GOODS> m_acSend{};
    std::array<uint8_t, GOODS> m_abyTradeFlags{};
    std::array<int8_t, GOODS> m_acForeignCollect{};
    std::array<int8_t, GOODS> m_acForeignSend{};
    std::array<bool, 8> m_abReserved{};
    std::vector<uint16_t> m_vPiles;
    bool m_bRouteShown = false;
    // The ends the shown lines were drawn to.
    uint16_t m_wShownDestination = 0;
    uint16_t m_wShownPartner = 0;
    int32_t m_iReserved = 0;
    int32_t m_iShipLoading = 0;
    bool m_bShipLoading = false;
    bool m_bShipUnloading = false;
    int32_t m_iShipUnloading = 0;
    int32_t m_iDonkeyLoading = 0;
    bool m_bDonkeyLoading = false;
    bool m_bDonkeyUnloading = false;
    int32_t m_iDonkeyUnloading = 0;
    int32_t m_iCartLoading = 0;
    bool m_bCartLoading = false;
    bool m_bCartUnloading = false;
    int32_t m_iCartUnloading = 0;
    std::vector<STradeTransport> m_vTransports;
    int32_t m_iShipCount = 0;
    // The handle on the world's trade table; not stored with the role.
    CInternationalTrader m_Trader;
    // Derived, not stored: a stand-in's stream was loaded.
    bool m_bSetUpAfterLoad = false;
    // Not stored: a trade step runs, and another was asked for inside it.
    bool m_bInTradeStep = false;
    bool m_bTradeStepAsked = false;
};
