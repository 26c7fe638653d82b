/*
 * Ties one person on the map to a replaceable role object that makes its decisions. An update
 * handles waiting events first, which the role turns into goals, and runs the role's own logic
 * when no event was processed; the walking steps and job lists are carried out here. Creation,
 * type change and death must keep the cell entries, position grid, sector amounts and manager
 * counts in agreement with the settler. Drawing reads the same state but writes to a separate
 * record. A role that is replaced stays alive until the running update returns.
 */
#include "Units/Settler/Settler.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <ostream>

#include "BaseLib/FieldReader.h"
#include "BaseLib/FieldWriter.h"
#include "BaseLib/ServiceSlot.h"
#include "Units/Settler/IBuildingWorkService.h"
#include "WorldCore/EntityGrid.h"
#include "WorldCore/IEcoSectorService.h"
#include "WorldCore/IGameSession.h"
#include "WorldCore/IGfxFrameCounts.h"
#include "WorldCore/MapObjectMgr.h"
#include "Units/Settler/JobInfoMgr.h"
#include "Units/Settler/NullSettlerRole.h"
#include "Units/Settler/SettlerMgr.h"
#include "Units/Settler/SettlerServices.h"
#include "Units/Settler/SettlerTypeInfo.h"
#include "Units/Settler/SettlerWorld.h"
#include "WorldCore/WorldManager.h"
#include "WorldObjects/Pile/PileMgr.h"
#include "Pathing/PathServices.h"
#include "WorldCore/Walking.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/PlayerTables.h"

uint32_t CSettler::s_uClassID = CPersistence::NO_CLASS_ID;
SGfxObjectInfo CSettler::s_DrawInfo;

namespace
{
constexpr uint32_t PLACEHOLDER_CLEARED_FLAGS = 0x100 | 0x800 | 0x2000 | 0x10000 | 0x20000;
constexpr uint32_t BIT_DRAW_OFFSETS = 0x800;
constexpr uint32_t BIT_BOX_SELECTABLE = 0x2000;
constexpr uint32_t BIT_NOT_DRAWN = 0x10000;
constexpr uint32_t BIT_17 = 0x20000;
constexpr uint32_t MARK_FIRST = 0x100000;
constexpr uint32_t MARK_SECOND = 0x200000;
constexpr uint32_t MARK_THIRD = 0x400000;
constexpr uint32_t MARK_FOURTH = 0x800000;
constexpr uint8_t BADGE_SECOND_SELECTION = 91;

// A drawing offset as the record's whole drawing units; one outside them
// is held at the edge.
int16_t WholeDrawOffset(float offset)
{
    // NaN passes through std::clamp unchanged and its conversion to an integer is undefined, so
    // offsets that are not finite become 0 first.
    if (!std::isfinite(offset))
        return 0;
    return int16_t(std::clamp(offset, -32768.0f, 32767.0f));
}

int RaceOf(int player)
{
    return player >= 1 && player <= MAX_PLAYERS ? g_aPlayerRecords[player].m_iRace & 3 : 0;
}

void SetMovingEntityAt(int32_t position, uint16_t id)
{
    const int cell = SettlerWorld::CellOf(position);
    if (cell >= 0)
        g_WorldManager.SetMovingEntityId(cell, id);
}
}  // namespace

void* CSettler::operator new(std::size_t size)
{
    return CSettlerMgr::GetPool().Alloc(size);
}

void CSettler::operator delete(void* block)
{
    CSettlerMgr::GetPool().Free(block);
}

// The role must not be null, since it is used here without a test. Position, player and race are
// set before the health, sector and job list lookups that read them. The role is initialised
// before the job list starts because SetJobList calls its TakeJob. Totals and the manager's free
// list are left to CreateSettler.
CSettler::CSettler(int x, int y, int type, int player, bool ownsRole, ISettlerRole* role, int id)
    : IMovingEntity(id), m_bOwnsRole(ownsRole), m_pRole(role)
{
    m_byStepRemainder = 0;
    m_iPosition = int32_t(PackMapPos(x, y));
    m_byKind = EntityKind::SETTLER;
    m_byType = uint8_t(type);
    m_byDirection = uint8_t((DrawGameRandom() >> 16) % 6);
    SetPlayerAndRace(player, RaceOf(player));
    m_byHealth = GetSettlerTypeInfo(GetRace(), type).m_byHealth;
    const uint8_t category = GetSettlerCategory(type);
    ClearStateFlags(BIT_DRAW_OFFSETS | BIT_BOX_SELECTABLE | EntityFlag::CATEGORY_MASK);
    SetStateFlags(EntityFlag::VISIBLE | SettlerFlag::NEW_SETTLER | EntityFlag::COMMANDABLE | category);
    if (category == SettlerCategory::WORKER)
    {
        const int sector = SettlerWorld::GetOwnSector(m_iPosition, player);
        if (sector != 0)
        {
            // A worker counts for its sector at once; outside an own sector nothing is entered.
            // Carriers are counted but not reported as free.
            Service<IEcoSectorService>().ChangeSettlerAmount(sector, type, +1);
            if (type != SettlerType::CARRIER)
                Service<IEcoSectorService>().AddFreeSettler(sector, type, id);
        }
    }
    SetMovingEntityAt(m_iPosition, m_wId);
    SetActivity(Activity::IDLE);
    ReplaceWalker();
    m_pRole->Init(*this);
    StartDefaultJobList();
}

CSettler::CSettler(uint8_t settlerType, int id)
    : IMovingEntity(id)
{
    m_byKind = 0;
    m_byType = settlerType;
    ClearStateFlags(PLACEHOLDER_CLEARED_FLAGS);
    SetActivity(Activity::WALKING);
}

// Enters neither sector amounts nor a health value. Job list 1 is started instead of the one
// numbered like the type; if it is missing or empty, SetJobList falls back to the type's list.
CSettler::CSettler(int x, int y, int player, bool ownsRole, ISettlerRole* role, int id)
    : IMovingEntity(id), m_bOwnsRole(ownsRole), m_pRole(role)
{
    m_byStepRemainder = 0;
    m_iPosition = int32_t(PackMapPos(x, y));
    SetMovingEntityAt(m_iPosition, m_wId);
    m_byKind = EntityKind::SETTLER;
    m_byType = SettlerType::DOOR_GUARD;
    SetPlayerAndRace(player, RaceOf(player));
    ClearStateFlags(EntityFlag::VISIBLE | BIT_DRAW_OFFSETS | BIT_BOX_SELECTABLE | BIT_17 | EntityFlag::CATEGORY_MASK);
    SetStateFlags(SettlerCategory::DOOR_GUARD | BIT_NOT_DRAWN | EntityFlag::COMMANDABLE);
    SetActivity(Activity::WORKING);
    UpdateEntityGridPos(this);
    m_pRole->Init(*this);
    SetJobList(g_pJobInfoMgr != nullptr ? g_pJobInfoMgr->GetJobList(GetRace(), 1) : nullptr, 1);
}

CSettler::~CSettler()
{
    // A role that is not owned is let go, or the unique_ptr would delete an object that belongs
    // elsewhere. Retired roles need no such test, because RetireRole keeps owned ones only.
    if (!m_bOwnsRole)
        (void)m_pRole.release();
}

void CSettler::ReplaceWalker()
{
    std::unique_ptr<CWalking> walker = m_pRole->CreateWalker(*this);
    SetWalker(walker.release(), true);
}

void CSettler::StartDefaultJobList()
{
    SetJobList(g_pJobInfoMgr != nullptr ? g_pJobInfoMgr->GetJobList(GetRace(), m_byType) : nullptr, m_byType);
}

// An index outside the type's table gives list 0, which counts as no list; SetJobList then
// receives null and starts the type's default list.
void CSettler::StartTypeJobList(int index)
{
    const std::vector<uint8_t>& lists = GetSettlerTypeInfo(GetRace(), m_byType).m_AnimLists;
    const int listId = index >= 0 && size_t(index) < lists.size() ? lists[size_t(index)] : 0;
    SetJobList(listId != 0 && g_pJobInfoMgr != nullptr ? g_pJobInfoMgr->GetJobList(GetRace(), listId) : nullptr,
               listId);
}

// Makes the list current from part 0 and then lets the role take it up. A missing or empty list is
// replaced by the type's default, in one recursive call at most because that default is not empty.
// If there is no usable default either, the running job stays.
void CSettler::SetJobList(const CJobList* list, int listId)
{
    if (HasStateFlags(EntityFlag::KILLED))
        return;
    if (list == nullptr || list->empty())
    {
        const CJobList* fallback =
            g_pJobInfoMgr != nullptr ? g_pJobInfoMgr->GetJobList(GetRace(), m_byType) : nullptr;
        if (fallback != nullptr && !fallback->empty() && fallback != list)
            SetJobList(fallback, m_byType);
        return;
    }
    m_pJobList = list;
    m_iJobValue = listId;
    m_iJobPart = 0;
    m_pRole->TakeJob(*this);
}

// The value -1 marks a list without a number in the job table. Store then writes no part, and
// after loading the settler begins its type's default list instead.
void CSettler::SetOwnJobList(const CJobList* list, int part)
{
    m_pJobList = list;
    m_iJobValue = -1;
    m_iJobPart = part;
}

// Puts the role at the head of the chain of waiting roles. The test reads m_bOwnsRole, so that
// flag must still describe the old role; SetRole therefore changes it after this call.
void CSettler::RetireRole(std::unique_ptr<ISettlerRole> role)
{
    if (!role)
        return;
    if (!m_bOwnsRole)
    {
        (void)role.release();
        return;
    }
    role->m_pNextRetired = std::move(m_pRetired);
    m_pRetired = std::move(role);
}

void CSettler::FreeRetiredRoles()
{
    // The next link is moved out before the head is deleted, so the roles go one by one and not
    // through nested destructors.
    while (m_pRetired)
        m_pRetired = std::move(m_pRetired->m_pNextRetired);
}

// A null role leaves the current one in place. On a killed settler the given role is dropped:
// deleted if it was to be owned, otherwise released.
void CSettler::SetRole(bool owns, std::unique_ptr<ISettlerRole> given)
{
    if (HasStateFlags(EntityFlag::KILLED))
    {
        if (!owns)
            (void)given.release();
        return;
    }
    if (!given)
        return;
    // Group calls are forwarded to the role, so the groups are left while the old role is still in
    // place.
    RemoveFromGroups();
    // The old role may be the one whose code called us: keep it until the
    // update or event handling of this settler has returned.
    RetireRole(std::move(m_pRole));
    m_pRole = std::move(given);
    m_bOwnsRole = owns;
    m_pRole->Init(*this);
    ReplaceWalker();
}

// Changes the type on the spot and restores full health. Nothing happens for a killed settler, a
// type outside 1 to LAST, or a position outside the player's own sector. The old type is signed
// off from lists, counts and grid before m_byType is written, and the new one is entered
// afterwards.
void CSettler::ChangeType(int newType, bool restartJob, bool registerAsFree)
{
    if (HasStateFlags(EntityFlag::KILLED) || newType < 1 || newType > SettlerType::LAST)
        return;
    const int player = GetPlayer();
    const int sector = SettlerWorld::GetOwnSector(m_iPosition, player);
    if (sector == 0)
        return;
    IEcoSectorService& eco = Service<IEcoSectorService>();
    const int oldType = m_byType;
    const SSettlerTypeInfo& oldInfo = GetSettlerTypeInfo(GetRace(), oldType);
    if (newType == SettlerType::CARRIER && oldInfo.m_byTool != 0)
        g_cPileMgr.DropGoods(GetX(), GetY(), oldInfo.m_byTool, 1);
    // Whatever the new type, a listed settler leaves the list of its old
    // type before the type changes, or that list would keep a stranger.
    if (HasStateFlags(SettlerFlag::MGR_LISTED))
        g_pSettlerMgr->RemoveFromFreeList(*this);
    g_pSettlerMgr->DecSettlerCount(player, oldType);
    if (GetSettlerCategory(oldType) == SettlerCategory::WORKER)
        eco.ChangeSettlerAmount(sector, oldType, -1);
    if (m_pRole->GetRoleType() == RoleKind::THIEF)
        m_pRole->Release(*this, -1);
    RemoveEntityFromGridIfLinked(this);
    m_byType = uint8_t(newType);
    const uint8_t category = GetSettlerCategory(newType);
    ClearStateFlags(EntityFlag::CATEGORY_MASK | EntityFlag::DISGUISED);
    SetStateFlags(category);
    UpdateEntityGridPos(this);
    SetRole(true, g_pSettlerMgr->CreateRole(GetRace(), newType));
    if (restartJob)
        StartDefaultJobList();
    g_pSettlerMgr->IncSettlerCount(player, newType);
    // Settlers that are not workers join the manager's free list whatever registerAsFree says;
    // that argument decides for workers whether the sector hears of them as free.
    if (category != SettlerCategory::WORKER)
    {
        g_pSettlerMgr->AddToFreeList(*this);
        if (HasStateFlags(EntityFlag::SELECTED_B))
        {
            ClearStateFlags(EntityFlag::SELECTED_B);
            SetStateFlags(EntityFlag::SELECTED_A);
        }
    }
    else
    {
        eco.ChangeSettlerAmount(sector, newType, +1);
        if (registerAsFree)
            eco.AddFreeSettler(sector, newType, m_wId);
    }
    m_byHealth = GetSettlerTypeInfo(GetRace(), newType).m_byHealth;
    // The last value packs both types, the old one in the low 16 bits and the new one above: old 5
    // and new 10 give 655365.
    Service<IGameSession>().OnAIEvent(22, player, m_wId, oldType | newType << 16);
}

void CSettler::ChangeTypeForBuilding(int newType, int buildingId)
{
    if (HasStateFlags(EntityFlag::KILLED))
        return;
    ChangeType(newType, true, false);
    // This has to follow ChangeType, which may have installed a new role; set earlier, the
    // building would be kept in the role being retired.
    m_pRole->SetHomeBuilding(buildingId);
    PostEvent(CEntityEvent::Work(buildingId));
}

void CSettler::AttachToBuilding(int buildingId)
{
    Service<IBuildingWorkService>().AddInhabitant(buildingId, m_wId);
}

int CSettler::DoWalkStep()
{
    if (HasStateFlags(EntityFlag::KILLED))
        return -1;
    if (m_pWalker == nullptr)
        return ISettlerRole::STEP_STARTED;
    return StepToNeighbour(m_pWalker->Walk(m_iPosition));
}

// The low four bits of the walk result are the direction, and a value of DIRECTION_COUNT or more
// is no step and goes back unchanged. A killed settler gives -1. The higher bits are kept for the
// caller.
int CSettler::StepToNeighbour(int walkResult)
{
    if (HasStateFlags(EntityFlag::KILLED))
        return -1;
    const int direction = walkResult & 0xF;
    if (direction >= DIRECTION_COUNT)
        return walkResult;
    const int32_t from = m_iPosition;
    const int32_t to = StepPosition(from, direction);
    const int fromCell = SettlerWorld::CellOf(from);
    const int toCell = SettlerWorld::CellOf(to);
    // Both cells must exist and the target must be passable and empty. A refused step moves
    // nothing and adds 0x88, so a plain direction 2 comes back as 0x8A.
    if (fromCell < 0 || toCell < 0 || !IsCellPassable(toCell) || !IsCellUnoccupied(toCell))
        return walkResult | 0x88;
    // The old cell is cleared if it still names this settler, so an entry made there for another
    // entity survives.
    if (g_WorldManager.GetMovingEntityId(fromCell) == m_wId)
        g_WorldManager.SetMovingEntityId(fromCell, 0);
    g_WorldManager.SetMovingEntityId(toCell, m_wId);
    m_byDirection = uint8_t(direction);
    m_iPosition = to;
    UpdateEntityGridPos(this);
    m_byStepRemainder = STEP_BEGUN;
    if (m_byType == SettlerType::CARRIER && (walkResult & 0x10) == 0)
        g_WorldManager.IncreaseWalkCount(toCell);
    return walkResult;
}

void CSettler::ClearRoleLink3()
{
    m_pRole->ClearLink(3);
}

void CSettler::ClearRoleLink4()
{
    m_pRole->ClearLink(4);
}

void CSettler::LogicUpdate()
{
    if (HasStateFlags(EntityFlag::KILLED) || !m_pRole)
        return;
    if (HasStateFlags(SettlerFlag::REREGISTER))
    {
        ClearStateFlags(SettlerFlag::REREGISTER);
        if (m_pRole->ReRegister(*this))
        {
            FreeRetiredRoles();
            return;
        }
    }
    // A processed event takes the place of the role's logic in this update. Retired roles are
    // freed after both, when no code of a replaced role is running here any more.
    if (!ProcessEvents())
        m_pRole->LogicUpdate(*this);
    FreeRetiredRoles();
}

void CSettler::HandleEvent(const CEntityEvent& event)
{
    if (m_pRole)
        m_pRole->ConvertEventIntoGoal(*this, event);
}

bool CSettler::IsAwaitingWork() const
{
    return m_pRole && m_pRole->IsAwaitingWork();
}

// A negative amount heals completely, as does one that would pass the maximum: at 90 of 100, both
// 20 and -1 give 100, while 5 gives 95.
int CSettler::HealBy(int amount)
{
    const int maximum = GetMaxHealth();
    if (amount >= 0 && m_byHealth + amount <= maximum)
        m_byHealth = uint8_t(m_byHealth + amount);
    else
        m_byHealth = uint8_t(maximum);
    return m_byHealth;
}

void CSettler::Heal(int amount)
{
    HealBy(amount);
}

void CSettler::Damage(int amount)
{
    IMovingEntity::Damage(m_pRole ? m_pRole->ModifyDamage(amount) : amount);
}

int CSettler::GetMaxHealth() const
{
    return GetSettlerTypeInfo(GetRace(), m_byType).m_byHealth;
}

void CSettler::SetLink(int kind, int id)
{
    if (!m_pRole)
        return;
    m_pRole->SetLink(kind, id);
    if (kind == 0)
    {
        if (id > 0)
            SetStateFlags(SettlerFlag::HOME_LINKED);
        else
            ClearStateFlags(SettlerFlag::HOME_LINKED);
    }
}

int CSettler::GetLink(int kind) const
{
    return m_pRole ? m_pRole->GetLink(kind) : 0;
}

uint32_t CSettler::GetGroupMask() const
{
    return m_pRole ? m_pRole->GetGroupMask() : 0;
}

uint32_t CSettler::SetGroupMask(uint32_t mask)
{
    return m_pRole ? m_pRole->SetGroupMask(mask) : 0;
}

uint32_t CSettler::AddGroupBits(uint32_t bits)
{
    return m_pRole ? m_pRole->AddGroupBits(bits) : 0;
}

uint32_t CSettler::ClearGroupBits(uint32_t bits)
{
    return m_pRole ? m_pRole->ClearGroupBits(bits) : 0;
}

// Signs the settler off from map, grid, update ring and counts. The role is released first but
// must still exist for OnSettlerRemoved, which asks for its kind.
void CSettler::OnKilled()
{
    if (!m_pRole)
        return;
    ClearStateFlags(EntityFlag::DISGUISED);
    const uint8_t category = GetSettlerCategory(m_byType);
    // DISGUISED serves as a temporary mark here: it records that a worker was on the map before
    // the removal below. OnSettlerRemoved reads it to decide whether the sector amount drops, and
    // the last line of this method clears it.
    if (m_byType <= SettlerType::LAST && category == SettlerCategory::WORKER && !HasStateFlags(EntityFlag::OFF_MAP))
        SetStateFlags(EntityFlag::DISGUISED);
    RemoveFromMapIfPlaced();
    if (IsGridLinked())
        RemoveEntityFromGridIfLinked(this);
    if (m_iRingBucket >= 0)
        RequireMapObjectMgr().UnscheduleEntity(m_iRingBucket, m_wId);
    m_pRole->Release(*this, -1);
    if (m_byType <= SettlerType::LAST &&
        (category != SettlerCategory::WORKER || m_pRole->GetRoleType() == RoleKind::FLEE) &&
        HasStateFlags(EntityFlag::VISIBLE))
    {
        const uint32_t draw = DrawGameRandom() >> 16;
        const int animation = draw < 21626 ? 1 : draw < 43253 ? 2 : 3;
        Service<IGameSession>().CreateSettlerAnimation(animation, 41, GetX(), GetY(), GetPlayer(), 0);
    }
    if (g_pSettlerMgr != nullptr)
        g_pSettlerMgr->OnSettlerRemoved(*this);
    ClearStateFlags(EntityFlag::DISGUISED);
}

// The record is one static object shared by the settlers, so its content lasts until the next
// call. Null means nothing is to be drawn: the settler is killed, not visible or hidden.
SGfxObjectInfo* CSettler::GetDrawInfo()
{
    if (!m_pRole)
    {
        // The placeholder: an invisible object of kind 0.
        s_DrawInfo = SGfxObjectInfo{};
        return &s_DrawInfo;
    }
    if (HasStateFlags(EntityFlag::KILLED) || !HasStateFlags(EntityFlag::VISIBLE) ||
        HasStateFlags(EntityFlag::HIDDEN))
        return nullptr;
    // A box the player drags gathers the units drawn inside it.
    SelectIfInBox();
    FillDisplay(s_DrawInfo);
    return &s_DrawInfo;
}

void CSettler::ShowFrame(SGfxObjectInfo& record)
{
    record.m_wSprite = m_wAnimation;
    record.m_byFrame = m_byFrame;
    record.m_byStepRemainder = m_byStepRemainder;
    if (!m_pRole || g_pGameInfoRecord == nullptr)
        return;
    // The display copy: what the frame advance would give now, shown
    // without touching the fields the logic reads and saves.
    const uint32_t now = g_pGameInfoRecord->m_uTick;
    // Cutting the difference to 16 bits keeps it right when the lower half of the tick wraps: tick
    // 65541 less a start of 65530 gives 11.
    const int elapsed = int(uint16_t(now - uint32_t(m_iAnimValue)));
    if (elapsed != 0)
    {
        const SFrameAdvance shown = m_pRole->ComputeFrameAdvance(*this, elapsed);
        record.m_byFrame = shown.m_byFrame;
        record.m_byStepRemainder = shown.m_byStepRemainder;
        if (shown.m_bInPlace && now != m_uShownTick)
            ISettlerRole::PlayJobSoundFor(*this, shown.m_byFrame);
    }
    m_uShownTick = now;
}

void CSettler::FillDisplay(SGfxObjectInfo& record)
{
    record = SGfxObjectInfo{};
    ShowFrame(record);
    if (HasStateFlags(BIT_DRAW_OFFSETS))
    {
        record.m_byDirection = 255;
        record.m_sOffsetX = WholeDrawOffset(m_pRole->GetDrawOffsetX());
        record.m_sOffsetY = WholeDrawOffset(m_pRole->GetDrawOffsetY());
    }
    else
    {
        record.m_byDirection = m_byDirection;
    }
    record.m_byKind = m_byKind;
    record.m_byPlayer = uint8_t(GetPlayer());
    record.m_byHighlight = 1;
    ShowSelection(record);
    record.m_byMark = MarkIcon(GetStateFlags());
    if (HasStateFlags(EntityFlag::DISGUISED) && GetPlayerTeam(LocalPlayer) != GetPlayerTeam(GetPlayer()))
        ShowDisguised(record);
}

void CSettler::ShowSelection(SGfxObjectInfo& record) const
{
    if (HasStateFlags(EntityFlag::SELECTED_A))
    {
        record.m_byBadge = uint8_t(m_pRole->GetBadgeIcon());
        const int maximum = GetMaxHealth();
        // The bar value falls as health rises, from 9 at none to 2 at full: 50 of 100 gives 9 - 3
        // = 6 by integer division. Health above the maximum counts as full.
        if (maximum != 0)
            record.m_byHealthBar = uint8_t(9 - std::min<int>(m_byHealth, maximum) * 7 / maximum);
    }
    else if (HasStateFlags(EntityFlag::SELECTED_B))
    {
        record.m_byBadge = BADGE_SECOND_SELECTION;
    }
}

uint8_t CSettler::MarkIcon(uint32_t stateFlags)
{
    if ((stateFlags & MARK_FIRST) != 0)
        return 32;
    if ((stateFlags & MARK_SECOND) != 0)
        return 35;
    if ((stateFlags & MARK_THIRD) != 0)
        return 33;
    if ((stateFlags & MARK_FOURTH) != 0)
        return 34;
    return 0;
}

void CSettler::FillSpriteRecord(SGfxObjectInfo& record)
{
    if (!m_pRole)
        return;
    // A local record takes the frame so that the caller's stays untouched for a settler that is
    // not visible. Fields not assigned below, such as the badge, keep the caller's values.
    SGfxObjectInfo shown;
    ShowFrame(shown);
    if (!HasStateFlags(EntityFlag::VISIBLE))
        return;
    record.m_wSprite = shown.m_wSprite;
    record.m_byFrame = shown.m_byFrame;
    record.m_byDirection = m_byDirection;
    record.m_byStepRemainder = shown.m_byStepRemainder;
    record.m_byKind = m_byKind;
    record.m_byPlayer = uint8_t(GetPlayer());
    record.m_byHighlight = 1;
    record.m_sOffsetX = WholeDrawOffset(m_pRole->GetDrawOffsetX());
    record.m_sOffsetY = WholeDrawOffset(m_pRole->GetDrawOffsetY());
}

void CSettler::ShowDisguised(SGfxObjectInfo& record) const
{
    // Another alliance sees a settler of the territory's owner, or of its
    // own people on land without owner.
    const int owner = SettlerWorld::GetCellOwner(m_iPosition);
    const int shown = owner != 0 ? owner : LocalPlayer;
    record.m_byPlayer = uint8_t(shown);
    if (m_wAnimation == 279 || m_wAnimation == 280)
    {
        const int job = owner != 0 ? 39 : 276;
        IGfxFrameCounts& frames = Service<IGfxFrameCounts>();
        const int own = frames.GetSettlerFrameCount(RaceOf(shown), m_wAnimation);
        const int other = std::max(frames.GetSettlerFrameCount(RaceOf(shown), job), 1);
        record.m_wSprite = uint16_t(job);
        // Half the difference in length is taken off so that the middles of both animations meet.
        // With 20 own and 12 other frames, frame 10 becomes 6, frame 2 becomes 0 and frame 19
        // becomes 11. The other count is at least 1, which keeps the clamp bounds in order.
        record.m_byFrame = uint8_t(std::clamp(record.m_byFrame - (own - other) / 2, 0, other - 1));
        return;
    }
    record.m_wSprite = uint16_t(owner != 0 ? m_pRole->GetEntityValue() + 1 : 274);
}

// Writer and reader share this one field order, so the two cannot drift apart. The part position
// is in the stream only if the job value is not -1; a reader has filled in that value before the
// test.
template <class TSelf, class TVisitor>
static void SettlerFields(TSelf& self, TVisitor& v, int16_t& jobValue, uint8_t& partPosition, uint8_t& roleKind)
{
    (void)self;
    v.Version(CSettler::VERSION);
    v.Field(jobValue);
    if (jobValue != -1)
        v.Field(partPosition);
    v.Field(roleKind);
}

void CSettler::Store(std::ostream& stream) const
{
    IMovingEntity::Store(stream);
    if (!m_pRole)
        return;
    CFieldWriter writer(stream);
    int16_t jobValue = int16_t(m_iJobValue);
    uint8_t partPosition = uint8_t(m_iJobPart);
    uint8_t roleKind = uint8_t(m_pRole->GetRoleType());
    SettlerFields(*this, writer, jobValue, partPosition, roleKind);
    m_pRole->Store(stream);
}

// Reads in the order Store writes, with the role last because its kind must be known. A job value
// of -1, or a number without a list, starts the type's default list at part 0.
CSettler::CSettler(std::istream& stream)
    : IMovingEntity(stream)
{
    CFieldReader reader(stream);
    int16_t jobValue = 0;
    uint8_t partPosition = 0;
    uint8_t roleKind = 0;
    SettlerFields(*this, reader, jobValue, partPosition, roleKind);
    m_pRole = CSettlerMgr::LoadRole(stream, roleKind, GetId());
    m_bOwnsRole = true;
    const CJobList* list =
        jobValue != -1 && g_pJobInfoMgr != nullptr ? g_pJobInfoMgr->GetJobList(GetRace(), jobValue) : nullptr;
    if (jobValue != -1 && (jobValue < 0 || jobValue >= CJobInfoMgr::LIST_COUNT))
        throw CKZInvalidMapException();
    if (list != nullptr)
    {
        if (partPosition >= list->size())
            throw CKZInvalidMapException();
        m_pJobList = list;
        m_iJobValue = jobValue;
        m_iJobPart = partPosition;
    }
    else
    {
        m_iJobValue = m_byType;
        m_pJobList = g_pJobInfoMgr != nullptr ? g_pJobInfoMgr->GetJobList(GetRace(), m_byType) : nullptr;
        m_iJobPart = 0;
    }
}

void CSettler::AfterLoad()
{
    // A role read from the stand-in's form starts afresh.
    if (CSettlerMgr::IsStandInSettler(GetId()) && dynamic_cast<CNullSettlerRole*>(m_pRole.get()) == nullptr)
        m_pRole->Init(*this);
    else
        m_pRole->AfterLoad(*this);
}
