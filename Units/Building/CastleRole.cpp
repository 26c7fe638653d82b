/*
 * Answers the castle's role kind; all other behaviour comes from the military role.
 */
#include "Units/Building/CastleRole.h"

#include "Units/Building/BuildingTypes.h"

uint32_t CCastleRole::s_uClassID = CPersistence::NO_CLASS_ID;

int CCastleRole::GetRoleKind() const { return HouseKind::CASTLE; }
