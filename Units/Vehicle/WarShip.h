#pragma once
// The war ship: a ship that fights through the warrior behaviour, loads
// ammunition from the piles of its people's shipyards every 20 ticks and
// scraps itself on command. The people's classes differ in their shots per
// unit and in how they pay a shot.

#include <cstdint>
#include <iosfwd>

#include "Units/Settler/WarriorBehavior.h"
#include "Units/Vehicle/Ship.h"

class CPile;

class CWarShip : public CShip, public CWarriorBehavior
{
public:
    static constexpr const char* CLASS_NAME = "CWarShip";
    static constexpr uint32_t VERSION = 1;
    static uint32_t s_uClassID;
    static constexpr int YARD_SEARCH_RADIUS = 20;
    static constexpr int ENEMY_SEARCH_CELLS = 19;  // within distance 2
    static constexpr int ATTACK_ANIMATION = 1;
    static constexpr uint32_t COMMAND_ATTACK_MOVE = 0x200000;
    static constexpr uint32_t COMMAND_MOVE = 0x100000;
    static constexpr uint32_t COMMAND_FOLLOW = 0x600000;
    static constexpr uint32_t COMMAND_ATTACK = 0x700000;

    CWarShip(int x, int y, int player, int id, int type, int direction, bool underConstruction);
    explicit CWarShip(std::istream& stream);
    // Enters the people's classes in the manager's table (the Dark Tribe
    // has none).
    static void Register();

    uint32_t GetClassID() const override { return s_uClassID; }
    void Store(std::ostream& stream) const override;
    SGfxObjectInfo* GetDrawInfo() override;
    void HandleEvent(const CEntityEvent& event) override;
    void UpdateAction() override;
    void StartNextTask() override;

    uint8_t Step(IMovingEntity& owner) override;
    void Stand(IMovingEntity& owner) override;
    void Attack(IMovingEntity& owner, int target, uint32_t attackKind) override;
    void Finish(IMovingEntity& owner) override;

    virtual int GetShotsPerUnit() const { return 4; }
    // The step of the ammunition bar: 76 full, 80 empty.
    virtual int GetAmmunitionBar() const;
    // The nearest pile of ammunition at a shipyard of the ship's people
    // within radius 20; null for none.
    virtual CPile* FindShipyardPile() const;
    // Whole units from a shipyard pile, up to what fits.
    void RefillFromShipyard();
    void SetAutoSupply(bool on) { m_byAutoSupply = on ? 1 : 0; }
    bool IsAutoSupply() const { return m_byAutoSupply != 0; }

protected:
    bool CanStandAt(const IMovingEntity& owner, int x, int y) const override;
    // The people's classes store their own version behind the ship.
    void StorePeoplePart(std::ostream& stream) const;
    void LoadPeoplePart(std::istream& stream);

private:
    uint8_t m_byAutoSupply = 1;
};
