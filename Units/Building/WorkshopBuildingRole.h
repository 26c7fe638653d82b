#pragma once
// The role of a vehicle hall or shipyard: the player orders vehicles type
// by type, the workshop starts the next ordered one as a vehicle under
// construction at its working position, taking the types in turn, and its
// worker carries the materials from the workshop's piles onto it until it
// needs no more. The vehicle completes itself.

#include <array>
#include <cstdint>
#include <vector>

#include "Units/Building/BuildingRole.h"

class CAddVehicleBarInfo;
class CVehicleProductionInfo;

class CWorkshopBuildingRole final : public IBuildingRole
{
public:
    static constexpr const char* CLASS_NAME = "CWorkshopBuildingRole";
    static constexpr uint32_t OWN_VERSION = 1;
    static uint32_t s_uClassID;

    static constexpr int ORDERS = 5;
    static constexpr int ENDLESS = 100;
    static constexpr int MAX_ORDER = 99;
    static constexpr int VEHICLE_HALL = 23;
    static constexpr int UPDATE_TICKS = 31;
    static constexpr int DELAY_TICKS = 14;
    static constexpr int DELIVERY_LIMIT = 8;
    static constexpr int AI_NO_ORDERS = 7;
    enum EState : uint8_t
    {
        WAITING_FOR_WORKER = 1,
        DELAY = 2,
        WORKING = 3,
    };

    CWorkshopBuildingRole() = default;
    explicit CWorkshopBuildingRole(std::istream& stream);

    // Whether the building type builds the vehicle type (the hall carts and
    // catapults, the shipyards the three ships).
    static bool BuildsVehicleType(int buildingType, int vehicleType);
    // The direction a new vehicle faces at the building type, -1 drawn.
    static int GetVehicleDirection(int buildingType);

    uint32_t GetClassID() const override { return s_uClassID; }
    void Store(std::ostream& stream) const override;
    void LogicUpdate(CBuilding& building) override;
    void GetDrawInfo(CBuilding& building, SBuildingDrawInfo& record) override { GetFlagDrawInfo(building, record); }
    void Init(CBuilding& building) override;
    void AfterLoad(CBuilding& building) override { BindInfo(building); }
    bool CanBeDestroyed() override { return true; }
    void OnRemove(CBuilding& building) override;
    int GetInputPileForGood(int good) override { return GetPileForGood(good); }
    int GetPileForGood(int good) override;
    bool HasPileForGood(int good) override { return GetPileForGood(good) != 0; }
    int GetDeliveryPile(int good) override;
    void OnGoodDelivered(int) override {}
    bool OnWorkerArrived(CBuilding& building, int settlerId) override;
    void FillDialogInfo(CBuilding& building, bool refresh) override;
    void HandleEvent(CBuilding&, const CEntityEvent&) override {}
    int GetRoleKind() const override;
    void CheckLoaded(const CBuilding& building) const override;

    // Command 5040: types the building does not build change nothing.
    void ChangeVehicleOrder(const CBuilding& building, int vehicleType, int amount);
    // Command 5030: the vehicle under construction is taken away.
    void CancelVehicle(CBuilding& building);
    // The records of the dialog and of the side bar (read only).
    void FillVehicleProductionInfo(const CBuilding& building, CVehicleProductionInfo& record) const;
    void FillSideBarInfo(const CBuilding& building, CAddVehicleBarInfo& record) const;
    // The vehicle bar in the record it is handed, to the dialogs.
    bool FillSideBarInfo(CBuilding& building, CInfoExchange& record, bool refresh) override;

    int GetOrder(int vehicleType) const;
    int GetVehicle() const { return m_wVehicle; }
    int GetCurrentType() const { return m_byCurrentType; }
    const std::vector<uint16_t>& GetPiles() const { return m_vPiles; }

private:
    template <class TSelf, class TVisitor>
    static void Fields(TSelf& self, TVisitor& v);

    // The vehicle id stands for the workshop's vehicle only while a vehicle
    // of the building's player stands on its working position: an id that
    // names another (it was reused) is dropped.
    bool CheckVehicle(const CBuilding& building);
    bool ChooseNextOrder();
    void StartVehicle(CBuilding& building);
    void WorkOnVehicle(CBuilding& building);
    void DeleteVehicle(const CBuilding& building);

    uint8_t m_byCurrentType = 0;
    uint8_t m_byNextOrder = 0;
    uint16_t m_wVehicle = 0;
    uint32_t m_uReserved = 0;
    std::vector<uint16_t> m_vPiles;
    std::array<uint8_t, ORDERS> m_abyOrders{};
};
