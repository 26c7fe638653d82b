/*
 * Saves and restores a catapult as the CCatapult part followed by a version number of its own,
 * with no further fields. Store and the stream constructor must keep that same order.
 */
#include "Units/Vehicle/RomanCatapult.h"

#include <istream>
#include <ostream>

#include "BaseLib/FieldReader.h"
#include "BaseLib/FieldWriter.h"
#include "BaseLib/PersistStream.h"

uint32_t CRomanCatapult::s_uClassID = CPersistence::NO_CLASS_ID;

CRomanCatapult::CRomanCatapult(int x, int y, int player, int id, int type, int direction, bool underConstruction)
    : CCatapult(x, y, player, id, type, direction, underConstruction)
{
    // Runs in this body, once the base is complete, so virtual calls made from it resolve to this
    // class.
    StartIfComplete();
}

CRomanCatapult::CRomanCatapult(std::istream& stream) : CCatapult(stream)
{
    CFieldReader reader(stream);
    reader.Version(PEOPLE_VERSION);
}

CVehicle* CRomanCatapult::Make(int x, int y, int player, int id, int type, int direction, bool underConstruction)
{
    return new CRomanCatapult(x, y, player, id, type, direction, underConstruction);
}

void CRomanCatapult::Store(std::ostream& stream) const
{
    CCatapult::Store(stream);
    CFieldWriter writer(stream);
    writer.Version(PEOPLE_VERSION);
}
