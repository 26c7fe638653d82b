#pragma once
// The Viking war machine: it loads no goods; every shot, a hammer thrown
// from the sky, is paid with its player's mana.

#include <cstdint>
#include <iosfwd>

#include "Units/Vehicle/Catapult.h"


class CVikingCatapult final : public CCatapult
{
public:
    static constexpr const char* CLASS_NAME = "CVikingCatapult";
    static constexpr uint32_t PEOPLE_VERSION = 1;
    static uint32_t s_uClassID;
    // The mana bar is full at forty shots' worth.
    static constexpr int FULL_SHOTS = 40;
    static constexpr int FULL_MARKER = 60;

    CVikingCatapult(int x, int y, int player, int id, int type, int direction, bool underConstruction);
    explicit CVikingCatapult(std::istream& stream);
    static CVehicle* Make(int x, int y, int player, int id, int type, int direction, bool underConstruction);

    uint32_t GetClassID() const override { return s_uClassID; }
    void Store(std::ostream& stream) const override;
    int FindAmmunitionPile() const override { return 0; }
    void AddAmmunition(int) override {}
    bool HasAmmunition() const override;
    int GetAmmunition() const override;
    int UseAmmunition() override;
    int GetAmmunitionMarker() const override;

    // The mana of one shot (the game's magic numbers), at least 1.
    static int GetShotCost();
};
