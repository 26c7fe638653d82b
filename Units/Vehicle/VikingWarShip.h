#pragma once
// The Viking war ship: loads nothing; every shot is paid with its player's
// mana.

#include <iosfwd>

#include "Units/Vehicle/WarShip.h"


class CVikingWarShip final : public CWarShip
{
public:
    static constexpr const char* CLASS_NAME = "CVikingWarShip";
    static uint32_t s_uClassID;

    using CWarShip::CWarShip;
    explicit CVikingWarShip(std::istream& stream);
    static CVehicle* Make(int x, int y, int player, int id, int type, int direction, bool underConstruction);

    uint32_t GetClassID() const override { return s_uClassID; }
    void Store(std::ostream& stream) const override;
    void AddAmmunition(int) override {}
    bool HasAmmunition() const override;
    int GetAmmunition() const override;
    int UseAmmunition() override;
    int GetAmmunitionBar() const override;
    CPile* FindShipyardPile() const override { return nullptr; }

    // The mana a shot costs (the game's magic numbers), at least 1.
    static int ShotCost();
};
