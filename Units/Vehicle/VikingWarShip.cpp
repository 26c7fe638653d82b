/*
 * Pays the war ship's shots from its player's mana instead of a loaded stock. Mana is read anew
 * for each question, so ships of one player share it and a shot by one lowers the count of the
 * others. The shipyard refill inherited from CWarShip stops early, as this class reports no pile.
 */
#include "Units/Vehicle/VikingWarShip.h"

#include <algorithm>

#include "BaseLib/ServiceSlot.h"
#include "WorldCore/IMagicService.h"
#include "WorldCore/MagicTable.h"

namespace
{
constexpr int MANA_BAR_SHOTS = 40;
}  // namespace

uint32_t CVikingWarShip::s_uClassID = CPersistence::NO_CLASS_ID;

CVikingWarShip::CVikingWarShip(std::istream& stream) : CWarShip(stream)
{
    LoadPeoplePart(stream);
}

CVehicle* CVikingWarShip::Make(int x, int y, int player, int id, int type, int direction, bool underConstruction)
{
    return new CVikingWarShip(x, y, player, id, type, direction, underConstruction);
}

void CVikingWarShip::Store(std::ostream& stream) const
{
    // Writes the CWarShip part too; a separate call to CWarShip::Store would put it in the stream
    // twice.
    StorePeoplePart(stream);
}

int CVikingWarShip::ShotCost() { return CMagicTable::Frozen().GetVikingWarmachineShotCost(); }

bool CVikingWarShip::HasAmmunition() const
{
    return ::Service<IMagicService>().GetCurrentManaAmount(GetPlayer()) >= ShotCost();
}

int CVikingWarShip::GetAmmunition() const
{
    // Mana below zero counts as none, so the number of shots is never negative.
    return std::max(0, ::Service<IMagicService>().GetCurrentManaAmount(GetPlayer())) / ShotCost();
}

int CVikingWarShip::UseAmmunition()
{
    ::Service<IMagicService>().SpendManaForWarMachineShot(GetPlayer());
    return GetAmmunition();
}

int CVikingWarShip::GetAmmunitionBar() const
{
    const int mana = std::max(0, ::Service<IMagicService>().GetCurrentManaAmount(GetPlayer()));
    // With a cost of 10, 250 mana gives 80 - 1000 / 400 = 78; from 400 on the bar stays at 76.
    return std::max(76, 80 - mana * 4 / (MANA_BAR_SHOTS * ShotCost()));
}
