/*
 * Implements the part of a building that is the same for every kind and passes the rest to its
 * role object. The constructor places the building and initialises the role; FinishConstruction
 * later swaps the site role for the working one. Updates, events, damage, drawing and deliveries
 * enter here and are forwarded to the role, which must therefore never be null. Crush and Destroy
 * are the two ways down: both clear the map, have the manager kill the entity and then call the
 * role's OnRemove, while OnKilled cuts the ties to inhabitants, linked entity, schedule and
 * building lists.
 */
#include "Units/Building/Building.h"
#include "WorldCore/IGameMessages.h"
#include "WorldCore/IEcoSectorService.h"
#include "WorldCore/LinkKinds.h"

#include <cstdlib>

#include "BaseLib/FieldReader.h"
#include "BaseLib/FieldWriter.h"
#include "BaseLib/PersistStream.h"
#include "BaseLib/ServiceSlot.h"
#include "Units/Building/BuildingInfo.h"
#include "Units/Building/BuildingMgr.h"
#include "WorldCore/IGameSession.h"
#include "Units/Building/BuildingTypes.h"
#include "Units/Building/IBuildingDialogs.h"
#include "WorldCore/EntityGrid.h"
#include "WorldCore/IGameScriptService.h"
#include "WorldCore/ScriptEvent.h"
#include "WorldCore/IStatistic.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/PlayerTables.h"
#include "WorldCore/WorldManager.h"

uint32_t CBuilding::s_uClassID = CPersistence::NO_CLASS_ID;

namespace
{
// Puts x in the low and y in the high 16 bits: (5, 3) becomes 3 * 65536 + 5 = 196613. The masks
// keep a negative x from spilling into the y half.
int32_t Pack(int x, int y) { return int32_t(uint32_t(x & 0xFFFF) | uint32_t(y & 0xFFFF) << 16); }
constexpr int AI_BUILDING_REMOVED = 4;
constexpr int AI_BUILDING_FINISHED = 6;
}  // namespace

void* CBuilding::operator new(std::size_t size) { return GetBuildingMgr().AllocBlock(size); }

void CBuilding::operator delete(void* block) { GetBuildingMgr().FreeBlock(block); }

CBuilding::CBuilding(int x, int y, int type, int player, std::unique_ptr<IBuildingRole> role, int id)
    : IAnimatedEntity(id), m_pRole(std::move(role))
{
    m_iPosition = Pack(x, y);
    m_byBuildingType = uint8_t(type);
    // A player outside 1..MAX_PLAYERS has no record to read and gets people 0.
    const int people = player >= 1 && player <= MAX_PLAYERS ? g_aPlayerRecords[player].m_iRace : 0;
    SetPlayerAndRace(player, people);
    // GetInfo looks up by people and placed type, so both must be set before this line.
    const SBuildingInfo& r = GetInfo();
    m_nDoorPos = Pack(x + r.m_Door.m_cX, y + r.m_Door.m_cY);
    m_nFlagPos = m_nWorkAreaPos = Pack(x + r.m_Flag.m_cX, y + r.m_Flag.m_cY);
    m_byType = uint8_t(GetBaseBuildingType(type));
    m_byKind = EntityKind::BUILDING;
    m_uStateFlags |= BuildingFlag::WORK | BuildingFlag::VISIBLE;
    if (IsMilitaryBuildingType(m_byType))
        m_uStateFlags |= BuildingFlag::MILITARY_BITS;
    UpdateEntityGridPos(this);
    // Init comes last because the role may read the position, type, owner and flags set above.
    m_pRole->Init(*this);
}

// Reads the fields in the exact order Store writes them; a change to one needs the same change in
// the other. The role is not initialised here, since Init would restart its work.
CBuilding::CBuilding(std::istream& stream) : IAnimatedEntity(stream)
{
    m_Inhabitants.Load(stream);
    CFieldReader v(stream);
    v.Version(VERSION);
    v.Field(m_nDoorPos);
    v.Field(m_nFlagPos);
    v.Field(m_nWorkAreaPos);
    v.Field(m_wLinkedId);
    v.FieldAs<int32_t>(m_byBuildingType, FIELD.InRange(0, BuildingType::LAST));
    // The role's kind precedes its data so that the manager knows which class to build from the
    // stream.
    int32_t kind = 0;
    v.Field(kind, FIELD.InRange(0, HouseKind::LAST));
    m_pRole = GetBuildingMgr().LoadBuildingRole(stream, kind);
    // The base type is stored as well as the placed type, and a stream in which the two disagree
    // is rejected.
    if (m_byKind != EntityKind::BUILDING || m_byType != GetBaseBuildingType(m_byBuildingType))
        throw CKZInvalidMapException();
}

CBuilding::~CBuilding() = default;

void CBuilding::Store(std::ostream& stream) const
{
    IAnimatedEntity::Store(stream);
    m_Inhabitants.Store(stream);
    CFieldWriter v(stream);
    v.Version(VERSION);
    v.Field(m_nDoorPos);
    v.Field(m_nFlagPos);
    v.Field(m_nWorkAreaPos);
    v.Field(m_wLinkedId);
    v.FieldAs<int32_t>(m_byBuildingType);
    v.FieldAs<int32_t>(m_pRole->GetRoleKind());
    m_pRole->Store(stream);
}

const SBuildingInfo& CBuilding::GetInfo() const
{
    return BuildingInfoTable::Get().GetInfo(GetRace(), m_byBuildingType);
}

int CBuilding::GetFlagCellIndex() const
{
    return MapPosX(uint32_t(m_nFlagPos)) + MapPosY(uint32_t(m_nFlagPos)) * g_WorldManager.GetWidth();
}

int CBuilding::GetDoorCellIndex() const
{
    return MapPosX(uint32_t(m_nDoorPos)) + MapPosY(uint32_t(m_nDoorPos)) * g_WorldManager.GetWidth();
}

// The sector is that of the flag cell, not of the building's own position. Gives 0 while the map
// layers are missing or when the flag lies off the map.
int CBuilding::GetEcoSectorId() const
{
    const int x = MapPosX(uint32_t(m_nFlagPos));
    const int y = MapPosY(uint32_t(m_nFlagPos));
    if (!g_WorldManager.HasLayers() || !g_WorldManager.IsInside(x, y))
        return 0;
    return GetCellEcoSector(GetFlagCellIndex());
}

// Does more than drop the selection: it also enters the building in the entity grid and runs the
// role's AfterLoad. The type record is fetched only after that call, because AfterLoad is where
// roles such as the temple bind it.
void CBuilding::ClearSelectionFlags()
{
    ClearStateFlags(EntityFlag::SELECTED);
    UpdateEntityGridPos(this);
    m_pRole->AfterLoad(*this);
    const SBuildingInfo* info = m_pRole->GetInfo();
    if (info && info->m_byWaterSide && HasStateFlags(BuildingFlag::IN_OPERATION))
        m_pRole->MarkWaterCells(*this);
}

void CBuilding::RemoveMovingLayerEntry()
{
    if (!g_WorldManager.HasLayers())
        return;
    const int cell = GetMapIndex();
    // The cell may hold another entity by now, so it is emptied only if it still names this
    // building.
    if (g_WorldManager.GetMovingEntityId(cell) == m_wId)
        g_WorldManager.SetMovingEntityId(cell, 0);
}

void CBuilding::OnKilled()
{
    RemoveEntityFromGridIfLinked(this);
    if (HasStateFlags(BuildingFlag::SITE_LAID_OUT) && g_WorldManager.HasLayers())
        g_WorldManager.SetStaticObjectId(GetMapIndex(), 0);
    // The inhabitants must hear of the end before the list is emptied, or there would be nobody
    // left to tell. The event carries the cause that Destroy left in m_byFrameExtra.
    m_Inhabitants.PostEventToAll(CEntityEvent::Voided(m_wId, m_byFrameExtra));
    m_Inhabitants.ClearAndUnlink();
    if (m_wLinkedId != 0 && g_pMapObjectMgr)
    {
        // The link may have outlived its entity; only a living entity that
        // still names this building as its home is told.
        IEntity* linked = g_pMapObjectMgr->GetEntity(m_wLinkedId);
        if (linked && !linked->IsKilled() && linked->GetLink(LinkKind::HOME) == m_wId)
            linked->UnlinkEntity(m_wId);
    }
    if (m_iRingBucket >= 0 && g_pMapObjectMgr)
        g_pMapObjectMgr->UnscheduleEntity(m_iRingBucket, m_wId);
    GetBuildingMgr().RemoveBuilding(m_wId);
    Service<IGameSession>().OnAIEvent(AI_BUILDING_REMOVED, GetPlayer(), m_wId, 0);
}

// The role fills a freshly reset record, then the fields common to all buildings are written over
// it. The pointer returned is to a member, so the next call overwrites its contents.
SGfxObjectInfo* CBuilding::GetDrawInfo()
{
    SelectIfInBox();
    m_DrawInfo = SBuildingDrawInfo{};
    m_pRole->GetDrawInfo(*this, m_DrawInfo);
    m_DrawInfo.m_byKind = m_byKind;
    m_DrawInfo.m_byPlain = (m_uStateFlags & 0x80100) == 0x100;
    m_DrawInfo.m_bySelectionMarker = HasStateFlags(BuildingFlag::SELECTED) ? SELECTION_MARKER : 0;
    return &m_DrawInfo;
}

// The role may reduce the damage, and nothing happens if none is left. With health 50, an amount
// of 49 leaves 1, while 50 or more destroys the building; the comparison also keeps the byte from
// wrapping below 0.
void CBuilding::Damage(int amount)
{
    amount = m_pRole->AdjustDamage(amount);
    if (amount <= 0)
        return;
    if (amount < m_byHealth)
    {
        m_byHealth = uint8_t(m_byHealth - amount);
        return;
    }
    m_byHealth = 0;
    // A building already killed must not go through Destroy again.
    if (IsKilled())
        return;
    m_pRole->OnDestroyed(*this);
    Destroy(0);
}

// Only the HOME link is kept. The LINKED flag follows the id, so passing 0 removes the link.
void CBuilding::SetLink(int linkKind, int id)
{
    if (linkKind != LinkKind::HOME)
        return;
    m_wLinkedId = uint16_t(id);
    if (id > 0)
        SetStateFlags(BuildingFlag::LINKED);
    else
        ClearStateFlags(BuildingFlag::LINKED);
}

int CBuilding::GetLink(int linkKind) const { return linkKind == LinkKind::HOME ? m_wLinkedId : 0; }

void CBuilding::LogicUpdate()
{
    // Sampled before ProcessEvents, which may empty the queue. An update that had events does not
    // reach the role's LogicUpdate unless RUN_ROLE_AFTER_EVENT is set during their handling; the
    // flag is cleared first so that an old request does not count.
    const bool hadEvents = m_Events.size() != 0;
    ClearStateFlags(BuildingFlag::RUN_ROLE_AFTER_EVENT);
    ProcessEvents();
    if (!hadEvents || HasStateFlags(BuildingFlag::RUN_ROLE_AFTER_EVENT))
        m_pRole->LogicUpdate(*this);
}

void CBuilding::HandleEvent(const CEntityEvent& event) { m_pRole->HandleEvent(*this, event); }

void CBuilding::RemoveInhabitant(int id)
{
    m_Inhabitants.RemoveAndUnlink(id);
    m_pRole->OnInhabitantRemoved(*this, id);
}

void CBuilding::UpdateAnimationSlots() { m_pRole->UpdateAnimationSlots(*this); }

bool CBuilding::AddInhabitant(int id)
{
    m_Inhabitants.Add(m_wId, id);
    return true;
}

void CBuilding::PostEventToInhabitants(const CEntityEvent& event) const { m_Inhabitants.PostEventToAll(event); }

// Measured on the base type's record. An extent of 9 by 10 gives 90 and so the big effect in Crush
// and Destroy, 9 by 9 gives 81 and the small one.
int CBuilding::GetBoundingArea() const
{
    const SBuildingInfo& r = BuildingInfoTable::Get().GetInfo(GetRace(), m_byType);
    return (r.m_cMaxY - r.m_cMinY) * (r.m_cMaxX - r.m_cMinX);
}

void CBuilding::Crush()
{
    RemoveMovingLayerEntry();
    m_pRole->ReleaseWorker(*this);
    RemoveFootprint();
    m_pRole->DropBuildingMaterials(*this);
    Service<IGameSession>().AddEffect(
        GetBoundingArea() < 90 ? EBuildingEffect::CRUSH_SMALL : EBuildingEffect::CRUSH_BIG, GetX(), GetY());
    if (GetRace() != People::DARK)
        Service<IEcoSectorService>().CleanUpBuildingNeed(GetEcoSectorId(), m_wId);
    RequireMapObjectMgr().KillEntity(m_wId, 0);
    // The role is still used after KillEntity, so the object has to outlive that call; Destroy
    // relies on the same.
    m_pRole->OnRemove(*this);
}

void CBuilding::Destroy(int cause)
{
    RemoveMovingLayerEntry();
    RemoveFootprint();
    EBuildingEffect effect = GetBoundingArea() < 90 ? EBuildingEffect::DESTROY_SMALL : EBuildingEffect::DESTROY_BIG;
    if (m_byType == BuildingType::MUSHROOMFARM)
        effect = EBuildingEffect::MUSHROOMFARM_CRASH;
    Service<IGameSession>().AddEffect(effect, GetX(), GetY());
    m_pRole->ReleaseWorker(*this);
    if (GetRace() != People::DARK)
        Service<IEcoSectorService>().CleanUpBuildingNeed(GetEcoSectorId(), m_wId);
    if (GetPlayer() == LocalPlayer)
        Service<IGameMessages>().ShowWarningMessageAt(TEXT_DESTROYED, GetPlayer(), GetX(), GetY());
    // Set before the kill because OnKilled passes it on to the inhabitants, and reset once the
    // role is done.
    m_byFrameExtra = uint8_t(cause);
    RequireMapObjectMgr().KillEntity(m_wId, 0);
    m_pRole->OnRemove(*this);
    m_byFrameExtra = 0;
}

bool CBuilding::AskDestroy()
{
    if (!m_pRole->CanBeDestroyed())
        return false;
    int32_t value = IBuildingDialogs::ASK_CRUSH;
    // The mushroom farm (49) is no tower: the question never warns of it.
    const bool tower = m_byType == 46 || m_byType == 47 || m_byType == 48 || m_byType == 50 || m_byType == 51;
    // The stronger question is put only for a working, manned tower when the manager finds no
    // sufficient other occupied military buildings.
    if (tower && HasStateFlags(BuildingFlag::IN_OPERATION) && m_pRole->IsWorkerPresent() &&
        !GetBuildingMgr().HasOccupiedMilitaryBuildings(GetPlayer(), 2))
        value = IBuildingDialogs::ASK_LAST_TOWER;
    Service<IBuildingDialogs>().AskDestroy(value);
    return true;
}

void CBuilding::FinishConstruction()
{
    CBuildingMgr& mgr = GetBuildingMgr();
    const int player = GetPlayer();
    // Index 0 counts sites and 1 finished buildings: 2 and 3 become 1 and 4.
    mgr.ChangeAmount(player, m_byType, 0, -1);
    mgr.ChangeAmount(player, m_byType, 1, +1);
    Service<IStatistic>().AddBuildings(player, m_byType, 1);
    Service<IStatistic>().CountBuildingBuilt(player, m_byType, 1);
    Service<IGameSession>().OnAIEvent(AI_BUILDING_FINISHED, player, m_wId, 0);
    // The site role is destroyed here, so pointers to it obtained from GetRole become invalid. If
    // the manager returns null, ReplaceRole keeps the old role.
    ReplaceRole(mgr.CreateBuildingRole(m_byBuildingType, GetRace(), false));
    m_pRole->Init(*this);
    // Set after Init, so a role cannot count on finding this flag there.
    SetStateFlags(BuildingFlag::FINISHED);
}

void CBuilding::ReplaceRole(std::unique_ptr<IBuildingRole> role)
{
    if (role)
        m_pRole = std::move(role);
}

void CBuilding::OnGoodDelivered(int good)
{
    // The scripts hear of the delivery before the role acts on it.
    IGameScriptService& scripts = Service<IGameScriptService>();
    if (scripts.GetSubscriberCount(SCRIPT_EVENT_GOODARRIVE) > 0)
        scripts.RaiseEvent(SCRIPT_EVENT_GOODARRIVE, GetBuildingType(), good, 1);
    m_pRole->OnGoodDelivered(good);
}
