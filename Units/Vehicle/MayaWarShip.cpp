/*
 * Builds one kind of war ship, new or from a stream, and passes its saved form to the people part
 * helpers from CWarShip.
 */
#include "Units/Vehicle/MayaWarShip.h"

uint32_t CMayaWarShip::s_uClassID = CPersistence::NO_CLASS_ID;

CMayaWarShip::CMayaWarShip(std::istream& stream) : CWarShip(stream)
{
    LoadPeoplePart(stream);
}

CVehicle* CMayaWarShip::Make(int x, int y, int player, int id, int type, int direction, bool underConstruction)
{
    return new CMayaWarShip(x, y, player, id, type, direction, underConstruction);
}

void CMayaWarShip::Store(std::ostream& stream) const
{
    StorePeoplePart(stream);
}
