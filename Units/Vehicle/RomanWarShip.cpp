/*
 * Builds one kind of war ship, new or from a stream, and passes its saved form to the people part
 * helpers from CWarShip.
 */
#include "Units/Vehicle/RomanWarShip.h"

uint32_t CRomanWarShip::s_uClassID = CPersistence::NO_CLASS_ID;

CRomanWarShip::CRomanWarShip(std::istream& stream) : CWarShip(stream)
{
    LoadPeoplePart(stream);
}

CVehicle* CRomanWarShip::Make(int x, int y, int player, int id, int type, int direction, bool underConstruction)
{
    return new CRomanWarShip(x, y, player, id, type, direction, underConstruction);
}

void CRomanWarShip::Store(std::ostream& stream) const
{
    StorePeoplePart(stream);
}
