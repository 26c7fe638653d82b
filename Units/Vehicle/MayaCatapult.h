/*
 * Overrides only the class id, storing and shot count of CCatapult, and leaves all other behaviour
 * to it.
 */
#pragma once
// The Maya war machine: it shoots gunpowder, eight shots a unit.

#include <cstdint>
#include <iosfwd>

#include "Units/Vehicle/Catapult.h"

class CMayaCatapult final : public CCatapult
{
public:
    static constexpr const char* CLASS_NAME = "CMayaCatapult";
    // Versions only this class's part of the stream, which comes after the data of CCatapult.
    static constexpr uint32_t PEOPLE_VERSION = 1;
    static uint32_t s_uClassID;

    CMayaCatapult(int x, int y, int player, int id, int type, int direction, bool underConstruction);
    explicit CMayaCatapult(std::istream& stream);
    static CVehicle* Make(int x, int y, int player, int id, int type, int direction, bool underConstruction);

    uint32_t GetClassID() const override { return s_uClassID; }
    void Store(std::ostream& stream) const override;
    int GetShotsPerUnit() const override { return 8; }
};
