/*
 * Builds, loads and stores the war machine by wrapping CCatapult and adding a version mark of its
 * own to the stream.
 */
#include "Units/Vehicle/MayaCatapult.h"

#include <istream>
#include <ostream>

#include "BaseLib/FieldReader.h"
#include "BaseLib/FieldWriter.h"
#include "BaseLib/PersistStream.h"

uint32_t CMayaCatapult::s_uClassID = CPersistence::NO_CLASS_ID;

CMayaCatapult::CMayaCatapult(int x, int y, int player, int id, int type, int direction, bool underConstruction)
    : CCatapult(x, y, player, id, type, direction, underConstruction)
{
    // Called from the final class's constructor, so any virtual call it makes reaches this class's
    // overrides.
    StartIfComplete();
}

CMayaCatapult::CMayaCatapult(std::istream& stream) : CCatapult(stream)
{
    CFieldReader reader(stream);
    reader.Version(PEOPLE_VERSION);
}

CVehicle* CMayaCatapult::Make(int x, int y, int player, int id, int type, int direction, bool underConstruction)
{
    return new CMayaCatapult(x, y, player, id, type, direction, underConstruction);
}

void CMayaCatapult::Store(std::ostream& stream) const
{
    CCatapult::Store(stream);
    CFieldWriter writer(stream);
    // No fields follow; the loading constructor must still read this mark.
    writer.Version(PEOPLE_VERSION);
}
