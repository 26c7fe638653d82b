/*
 * Keeps buildings standing whose role kind has no class of its own. The kind chooses the class
 * name, and through it the persistent id, and decides whether a flag is drawn.
 */
#include "Units/Building/NullBuildingRole.h"

#include "BaseLib/FieldReader.h"
#include "BaseLib/FieldWriter.h"
#include "BaseLib/PersistentClassTable.h"
#include "BaseLib/TraceF.h"
#include "Units/Building/Building.h"
#include "Units/Building/BuildingTypes.h"

namespace
{
// The class names of the role kinds 1..20, whose fixed ids the stream carries.
constexpr const char* ROLE_CLASS_NAMES[21] = {
    "CBuildingSiteRole",     "CSimpleBuildingRole",    "CWorkUpBuildingRole",   "CAnimalRanchRole",
    "CProductionBuildingRole", "CWorkshopBuildingRole", "CGatherBuildingRole",   "CMineRole",
    "CFarmBuildingRole",     "CLookoutTowerRole",      "CMilitaryBuildingRole", "CBarrackRole",
    "CStorageBuildingRole",  "CTradingBuildingRole",   "CResidenceBuildingRole", "CCastleRole",
    "CSmallTempleRole",      "CBigTempleRole",         "CDarkTempleRole",       "CEyeCatcherRole",
    "CDarkMushroomFarmRole"};

// The simple, production, gathering, mine, farm and lookout roles draw
// the building's flag; the military ones their own occupation flag.
constexpr bool DRAWS_FLAG[21] = {false, true,  false, false, true,  false, true,  true,  true,  true, false,
                                 false, false, false, false, false, false, false, false, false, false};

// Shared by all null roles whatever their kind, so only the first building initialised is named in
// the trace.
bool s_bTraced = false;
}  // namespace

// A kind outside 0 to 20 gets an empty name instead of reading past the table.
const char* GetRoleClassName(int kind) { return kind >= 0 && kind <= 20 ? ROLE_CLASS_NAMES[kind] : ""; }

CNullBuildingRole::CNullBuildingRole(int kind) : m_iKind(kind) {}

// The kind comes from the caller, not from the stream, which holds just the base part and a
// version, in the order Store writes them.
CNullBuildingRole::CNullBuildingRole(std::istream& stream, int kind) : IBuildingRole(stream), m_iKind(kind)
{
    CFieldReader reader(stream);
    reader.Version(OWN_VERSION);
}

uint32_t CNullBuildingRole::GetClassID() const { return GetPersistentClassID(GetRoleClassName(m_iKind)); }

void CNullBuildingRole::Store(std::ostream& stream) const
{
    IBuildingRole::Store(stream);
    CFieldWriter writer(stream);
    writer.Version(OWN_VERSION);
}

void CNullBuildingRole::Init(CBuilding& building)
{
    InitBase(building);
    if (!s_bTraced)
    {
        s_bTraced = true;
        TraceF("building role %s not built yet: building %u stands without work\n", GetRoleClassName(m_iKind),
               unsigned(building.GetId()));
    }
}

// Schedules nothing, so the role asks for no further updates.
void CNullBuildingRole::LogicUpdate(CBuilding&) {}

void CNullBuildingRole::GetDrawInfo(CBuilding& building, SBuildingDrawInfo& record)
{
    // The range test protects the table; other kinds leave the record untouched.
    if (m_iKind >= 0 && m_iKind <= 20 && DRAWS_FLAG[m_iKind])
        GetFlagDrawInfo(building, record);
}
