#pragma once
// The Roman war ship: four shots per unit of ammunition from its yards.

#include <iosfwd>

#include "Units/Vehicle/WarShip.h"

class CRomanWarShip final : public CWarShip
{
public:
    static constexpr const char* CLASS_NAME = "CRomanWarShip";
    static uint32_t s_uClassID;

    using CWarShip::CWarShip;
    explicit CRomanWarShip(std::istream& stream);
    static CVehicle* Make(int x, int y, int player, int id, int type, int direction, bool underConstruction);

    uint32_t GetClassID() const override { return s_uClassID; }
    void Store(std::ostream& stream) const override;
};
