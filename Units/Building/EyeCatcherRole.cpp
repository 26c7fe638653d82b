/*
 * Creates, stores, draws and describes a building whose update does nothing: Init prepares the
 * base and fills the dialog if the building is selected, and the saved form adds only a version
 * number to the base data.
 */
#include "Units/Building/EyeCatcherRole.h"

#include "BaseLib/FieldReader.h"
#include "BaseLib/FieldWriter.h"
#include "BaseLib/ServiceSlot.h"
#include "Units/Building/Building.h"
#include "Units/Building/BuildingDialogHeader.h"
#include "Units/Building/BuildingTypes.h"

uint32_t CEyeCatcherRole::s_uClassID = CPersistence::NO_CLASS_ID;

CEyeCatcherRole::CEyeCatcherRole(std::istream& stream) : IBuildingRole(stream)
{
    // The base constructor has already taken its part of the stream, so the version comes next,
    // just as Store writes it.
    CFieldReader reader(stream);
    reader.Version(OWN_VERSION);
}

void CEyeCatcherRole::Store(std::ostream& stream) const
{
    IBuildingRole::Store(stream);
    CFieldWriter writer(stream);
    writer.Version(OWN_VERSION);
}

void CEyeCatcherRole::Init(CBuilding& building)
{
    InitBase(building);
    if (building.HasStateFlags(BuildingFlag::SELECTED))
        FillDialogInfo(building, false);
}

void CEyeCatcherRole::GetDrawInfo(CBuilding& building, SBuildingDrawInfo& record)
{
    record.m_byVariant = 1;
    record.m_byPlayer = uint8_t(building.GetPlayer());
}

void CEyeCatcherRole::FillDialogInfo(CBuilding& building, bool refresh)
{
    CBuildingDialogHeader::ShowWithoutWork(building, refresh);
}
