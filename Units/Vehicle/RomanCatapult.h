/*
 * Declares a catapult that adds only its identity, a factory and a versioned tail to CCatapult.
 */
#pragma once
// The Roman war machine: it shoots ammunition goods, four shots a unit.

#include <cstdint>
#include <iosfwd>

#include "Units/Vehicle/Catapult.h"

class CRomanCatapult final : public CCatapult
{
public:
    static constexpr const char* CLASS_NAME = "CRomanCatapult";
    // Written by Store and given to the reader on loading; raise it when fields are added after
    // the base part.
    static constexpr uint32_t PEOPLE_VERSION = 1;
    static uint32_t s_uClassID;

    CRomanCatapult(int x, int y, int player, int id, int type, int direction, bool underConstruction);
    explicit CRomanCatapult(std::istream& stream);
    static CVehicle* Make(int x, int y, int player, int id, int type, int direction, bool underConstruction);

    uint32_t GetClassID() const override { return s_uClassID; }
    void Store(std::ostream& stream) const override;
};
