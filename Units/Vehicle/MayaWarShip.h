#pragma once
// The Maya war ship: eight shots per unit of gunpowder from its yards.

#include <iosfwd>

#include "Units/Vehicle/WarShip.h"

class CMayaWarShip final : public CWarShip
{
public:
    static constexpr const char* CLASS_NAME = "CMayaWarShip";
    static uint32_t s_uClassID;

    using CWarShip::CWarShip;
    explicit CMayaWarShip(std::istream& stream);
    static CVehicle* Make(int x, int y, int player, int id, int type, int direction, bool underConstruction);

    uint32_t GetClassID() const override { return s_uClassID; }
    void Store(std::ostream& stream) const override;
    int GetShotsPerUnit() const override { return 8; }
};
