#pragma once
// The war machine: a wheeled vehicle that fights through the warrior
// behaviour. The behaviour picks its targets and decides when it drives,
// stands, shoots or goes back to its tasks; the machine supplies those
// steps, keeps its ammunition filled from piles near by and is repaired
// near a vehicle hall. The peoples' classes say what a shot costs.

#include <cstdint>
#include <iosfwd>

#include "Units/Settler/WarriorBehavior.h"
#include "Units/Vehicle/Wheeler.h"

class CCatapult : public CWheeler, public CWarriorBehavior
{
public:
    static constexpr uint32_t VERSION = 1;
    static constexpr int FIRE_ANIMATION = 35;
    static constexpr int BUILDING_VEHICLE_HALL = 23;
    static constexpr int AMMUNITION_PILE_RINGS = 5;
    static constexpr int VEHICLE_HALL_RINGS = 15;
    static constexpr uint32_t SERVICE_TICKS = 20;
    static constexpr int SETTLER_CARRIER = 1;
    // The command bits that start the behaviour for each task.
    static constexpr uint32_t COMMAND_WALK = 0x100000;
    static constexpr uint32_t COMMAND_WALK_ONLY = 0x200000;
    static constexpr uint32_t COMMAND_ATTACK = 0x700000;
    // The settler event that sends a supplier home.
    static constexpr int32_t SUPPLIER_RELEASED = 9;
    // The settler event that sends a transporter for goods to a vehicle.
    static constexpr int32_t BRING_GOODS = 11;
    static constexpr int TRANSPORT_KIND_AMMUNITION = 4;
    static constexpr int TRANSPORTER_DONKEY = 8;
    static constexpr int DONKEY_CAPACITY = 8;

    CCatapult(int x, int y, int player, int id, int type, int direction, bool underConstruction);
    explicit CCatapult(std::istream& stream);

    void Store(std::ostream& stream) const override;
    void ClearSelectionFlags() override;
    SGfxObjectInfo* GetDrawInfo() override;
    void HandleEvent(const CEntityEvent& event) override;
    void ForgetEntity(int id) override;
    void DeliverGoods(int good, int amount) override;
    void CancelGoods(int good, int amount) override;
    int32_t GetApproachPosition(int kind, int id) const override;
    void UpdateAction() override;
    void StartNextTask() override;
    void BoardVehicle(int vehicleId) override;

    // Shots one unit of the ammunition good gives.
    virtual int GetShotsPerUnit() const { return 4; }
    // The pile within five cells that ammunition is taken from, 0 for none.
    virtual int FindAmmunitionPile() const;

    // The player's ammunition order: the settler bringing it, a non-zero
    // value when the machine is full, 0 when nothing could be ordered.
    int OrderAmmunition();
    int PlaceAmmunitionOrder();
    // Takes what fits of whole units from a pile near by.
    void RefillFromPile();
    // The vehicle hall within fifteen cells, any player's; 0 for none.
    int FindVehicleHall() const;
    // The bars drawn over a selected machine.
    int GetHealthMarker() const;
    virtual int GetAmmunitionMarker() const;

    int GetPendingSupplier() const { return m_iPendingSupplier; }
    void SetPendingSupplier(int id) { m_iPendingSupplier = id; }
    bool GetAutoSupply() const { return m_byAutoSupply != 0; }
    void SetAutoSupply(bool on) { m_byAutoSupply = on ? 1 : 0; }
    uint32_t GetLastServiceTick() const { return m_uLastService; }

    // The warrior behaviour's steps.
    uint8_t Step(IMovingEntity& owner) override;
    void Stand(IMovingEntity& owner) override;
    void Attack(IMovingEntity& owner, int target, uint32_t attackKind) override;
    void Finish(IMovingEntity& owner) override;

protected:
    // A place for a vehicle that the machine can drive to.
    bool CanStandAt(const IMovingEntity& owner, int x, int y) const override;
    // The people class's constructor starts the first task once the
    // machine is whole, when its own ammunition rules are in place.
    void StartIfComplete();

private:
    // A pending carrier is sent home: it is told the machine and its sector.
    void ReleaseSupplier();
    int GetSector() const;

    uint8_t m_byAutoSupply = 1;
    int32_t m_iPendingSupplier = 0;
    uint32_t m_uLastService = 0;
};
