/*
 * Replaces the catapult's stock of ammunition by the mana of its player, read from the magic
 * service whenever it is asked for. A shot is possible from one shot's cost upwards, and
 * UseAmmunition spends the mana. As nothing is kept per catapult, a player's war machines draw on
 * the same mana.
 */
#include "Units/Vehicle/VikingCatapult.h"

#include <algorithm>
#include <istream>
#include <ostream>

#include "BaseLib/FieldReader.h"
#include "BaseLib/FieldWriter.h"
#include "BaseLib/PersistStream.h"
#include "BaseLib/ServiceSlot.h"
#include "WorldCore/IMagicService.h"
#include "WorldCore/MagicTable.h"

uint32_t CVikingCatapult::s_uClassID = CPersistence::NO_CLASS_ID;

CVikingCatapult::CVikingCatapult(int x, int y, int player, int id, int type, int direction, bool underConstruction)
    : CCatapult(x, y, player, id, type, direction, underConstruction)
{
    // Within this constructor virtual calls reach this class's overrides; from the base
    // constructor they would stop at CCatapult's.
    StartIfComplete();
}

CVikingCatapult::CVikingCatapult(std::istream& stream) : CCatapult(stream)
{
    // Reads in the order Store writes: the catapult's part, then this version.
    CFieldReader reader(stream);
    reader.Version(PEOPLE_VERSION);
}

CVehicle* CVikingCatapult::Make(int x, int y, int player, int id, int type, int direction, bool underConstruction)
{
    return new CVikingCatapult(x, y, player, id, type, direction, underConstruction);
}

void CVikingCatapult::Store(std::ostream& stream) const
{
    CCatapult::Store(stream);
    CFieldWriter writer(stream);
    writer.Version(PEOPLE_VERSION);
}

int CVikingCatapult::GetShotCost() { return CMagicTable::Frozen().GetVikingWarmachineShotCost(); }

bool CVikingCatapult::HasAmmunition() const
{
    return Service<IMagicService>().GetCurrentManaAmount(GetPlayer()) >= GetShotCost();
}

int CVikingCatapult::GetAmmunition() const
{
    return Service<IMagicService>().GetCurrentManaAmount(GetPlayer()) / GetShotCost();
}

int CVikingCatapult::UseAmmunition()
{
    Service<IMagicService>().SpendManaForWarMachineShot(GetPlayer());
    return GetAmmunition();
}

int CVikingCatapult::GetAmmunitionMarker() const
{
    const int mana = Service<IMagicService>().GetCurrentManaAmount(GetPlayer());
    // With a cost of 10 the bar spans 400 mana: 0 gives 64, 250 gives 64 - 1000 / 400 = 62, and
    // 400 or more stays at 60.
    return std::max(FULL_MARKER, 64 - mana * 4 / (FULL_SHOTS * GetShotCost()));
}
