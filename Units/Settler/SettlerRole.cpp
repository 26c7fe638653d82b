/*
 * Runs the part of a settler's work that roles share. CopyJobPart loads a job part into the role
 * and its settler, LogicUpdate handles waiting itself and hands other tasks to the concrete role,
 * and AdvanceFrame moves the animation on by the ticks passed since its last call. The role keeps
 * the task code, countdown and links, while the settler keeps frame, step remainder and facing, so
 * both must be changed together. Release undoes links, home and cell reservation before the
 * settler gets new work.
 */
#include "Units/Settler/SettlerRole.h"
#include "Units/Settler/IBuildingWorkService.h"
#include "WorldCore/IGameSession.h"
#include "WorldCore/LinkKinds.h"

#include <algorithm>
#include <istream>
#include <ostream>

#include "BaseLib/FieldReader.h"
#include "BaseLib/FieldWriter.h"
#include "BaseLib/ServiceSlot.h"
#include "WorldCore/IEcoSectorService.h"
#include "WorldCore/IGfxFrameCounts.h"
#include "Units/Settler/FleeRole.h"
#include "Units/Settler/JobInfoMgr.h"
#include "Units/Settler/Settler.h"
#include "Units/Settler/SettlerMgr.h"
#include "Units/Settler/SettlerServices.h"
#include "Units/Settler/SettlerTypeInfo.h"
#include "Units/Settler/SettlerWorld.h"
#include "WorldCore/SpiralTable.h"
#include "WorldCore/WorldManager.h"
#include "Pathing/Fogging.h"
#include "Pathing/PathServices.h"
#include "WorldCore/Walking.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldObjects/Pile/Pile.h"

namespace
{
// Release clears this bit on the target cell; the 0x77 mask in FindFreeSpotNear includes it, so
// reserved cells are not offered as free.
constexpr uint8_t RESERVED_CELL = 0x20;

// Task codes whose frames loop on the spot. A code that is neither listed here nor GO or WAIT ends
// up in the role's UpdateJob.
bool IsInPlaceTask(uint8_t task)
{
    switch (task)
    {
    case 1: case 3: case 13: case 16: case 25: case 28: case 29: case 30: case 31:
        return true;
    default:
        return false;
    }
}

bool UsesDrawOffsets(uint8_t task)
{
    switch (task)
    {
    case 0: case 1: case 2: case 4: case 5: case 29: case 30:
        return true;
    default:
        return false;
    }
}

// The step remainder after advancing by amount (IMovingEntity::AdvanceStep).
uint8_t StepAfter(uint8_t remainder, int amount)
{
    // Callers scale a whole step to 256, more than a byte can hold, so a full step's worth of
    // ticks lands here whatever the remainder was.
    if (amount >= remainder)
        return 0;
    if (remainder < IMovingEntity::STEP_BEGUN)
        return uint8_t(remainder - amount);
    return uint8_t(remainder - (amount - 1));
}

uint8_t WalkingFrame(uint8_t frame, int elapsed, int count, uint8_t stepResult)
{
    // STEP_STARTED (72, 0x48) and STEP_WAITING_EVENTS (136, 0x88) both carry bit 0x08, so a
    // settler that is not stepping shows the standing frame.
    if ((stepResult & 0x08) != 0)
        return 0;
    // With 8 frames, frame 6 plus 3 ticks gives 9 % 8 = 1; frame 6 plus 2 ticks gives 0, which is
    // then shown as 1.
    const int next = (frame + elapsed) % count;
    // Frame 0 is the standing frame; a walker in motion never shows it,
    // unless its animation has no other frame.
    return uint8_t(next == 0 && count > 1 ? 1 : next);
}

}  // namespace

// Reading and writing share this one list, so their order cannot drift apart. The order is the
// stored format: moving or inserting a field makes existing saves unreadable.
template <class TSelf, class TVisitor>
void ISettlerRole::HeadFields(TSelf& self, TVisitor& v)
{
    v.Field(self.m_byTaskCode);
    v.Field(self.m_byStepResult);
    v.Field(self.m_cCountdown);
    v.Field(self.m_byFrameCount);
    v.Field(self.m_wElapsedTicks);
    v.Field(self.m_byForward);
    v.Field(self.m_byEntityValue);
    v.Field(self.m_sPartX);
    v.Field(self.m_sPartY);
    v.Field(self.m_wOwnerId);
    v.Field(self.m_iTargetPosition);
    v.Field(self.m_iSavedPosition);
    v.Field(self.m_wHomeBuilding);
    v.Field(self.m_wTargetEntity);
}

ISettlerRole::ISettlerRole(std::istream& stream)
{
    LoadBasePart(stream);
}

void ISettlerRole::LoadBasePart(std::istream& stream)
{
    CFieldReader reader(stream);
    reader.Version(VERSION, uint32_t(1));
    HeadFields(*this, reader);
    m_fDrawOffsetX = ReadPreciseFloat(stream);
    m_fDrawOffsetY = ReadPreciseFloat(stream);
    // Streams hold these two from version 2 on, which is why they follow the offsets instead of
    // sitting in HeadFields.
    reader.Field(m_wSecondLink, FIELD.Since(2));
    reader.Field(m_byExtra, FIELD.Since(2));
}

void ISettlerRole::Store(std::ostream& stream) const
{
    // LoadBasePart begins at the version, so whoever loads a role must have taken the class id off
    // the stream first.
    WriteClassID(stream);
    CFieldWriter writer(stream);
    writer.Version(VERSION);
    HeadFields(*this, writer);
    WritePreciseFloat(stream, m_fDrawOffsetX);
    WritePreciseFloat(stream, m_fDrawOffsetY);
    writer.Field(m_wSecondLink);
    writer.Field(m_byExtra);
}

void ISettlerRole::UpdateJob(CSettler&)
{
}

// Starts a job part. Zero in the trigger, target word or entity value, and a negative direction,
// mean "not given": the earlier value stays, so a target set before the part survives it.
void ISettlerRole::CopyJobPart(CSettler& settler, const CEntityTask& part)
{
    if (UsesDrawOffsets(part.m_byTask))
        settler.SetStateFlags(EntityFlag::ROLE_DRAW_OFFSETS);
    else
        settler.ClearStateFlags(EntityFlag::ROLE_DRAW_OFFSETS);
    settler.m_byStepRemainder = 0;
    m_sPartX = part.m_sX;
    m_sPartY = part.m_sY;
    if (int8_t(part.m_byDirection) >= 0)
        settler.m_byDirection = part.m_byDirection;
    if (part.m_bVisible)
        settler.SetStateFlags(EntityFlag::VISIBLE);
    else
        settler.ClearStateFlags(EntityFlag::VISIBLE);
    if (part.m_byTrigger != 0 && m_wHomeBuilding != 0)
        Service<IBuildingWorkService>().ActivateTrigger(m_wHomeBuilding, part.m_byTrigger);
    m_byStepResult = STEP_STARTED;
    m_byTaskCode = part.m_byTask;
    // The countdown is signed: a duration byte above 127 turns negative, 255 becoming -1.
    m_cCountdown = int8_t(part.m_byDuration);
    // At least one frame, because the count serves as a divisor and count - 1 as the first frame
    // of a backward part.
    m_byFrameCount = std::max<uint8_t>(part.m_byFrameCount, 1);
    if (part.m_awWords[0] != 0)
        m_wTargetEntity = part.m_awWords[0];
    if (part.m_byEntity != 0)
        m_byEntityValue = part.m_byEntity;
    settler.m_wAnimation = uint16_t(part.m_sJob);
    m_byForward = part.m_bForward ? 1 : 0;
    // A backward part starts on its last frame, 7 of 8, and ComputeFrameAdvance counts down from
    // there.
    settler.m_byFrame = uint8_t(part.m_bForward ? 0 : m_byFrameCount - 1);
}

void ISettlerRole::StartHalfSteps()
{
    if (m_byFrameCount < 2)
        m_cCountdown = int8_t(2 * HalfStep());
}

// With 8 frames a half step is 4. A countdown of 20 drops to 16, is cut to 7 and returns true; the
// next call leaves 3, below a half step, and returns false.
bool ISettlerRole::NextHalfStep()
{
    const int half = HalfStep();
    m_cCountdown = int8_t(m_cCountdown - half);
    if (m_cCountdown < half)
        return false;
    // The exchange happens once: what is left after it is less than a
    // half step, so the next one ends the part. An odd frame count (3
    // leaves 2 after the first half step of 1) or a duration longer than
    // the animation would otherwise hand the good over again.
    m_cCountdown = int8_t(std::min(int(m_cCountdown), 2 * half - 1));
    return true;
}

// Works only from the stored frame, remainder and elapsed ticks, so the result can be drawn
// between logic updates without disturbing them.
SFrameAdvance ISettlerRole::ComputeFrameAdvance(const CSettler& settler, int elapsed) const
{
    SFrameAdvance result;
    result.m_byFrame = settler.m_byFrame;
    result.m_byStepRemainder = settler.m_byStepRemainder;
    const int count = std::max<int>(m_byFrameCount, 1);
    if (IsInPlaceTask(m_byTaskCode))
    {
        result.m_bInPlace = true;
        if (m_byForward != 0)
        {
            result.m_byFrame = uint8_t((settler.m_byFrame + elapsed) % count);
        }
        else
        {
            const int d = elapsed % count;
            const int frame = settler.m_byFrame;
            // Adding count keeps the wrapped frame from going negative: with 8 frames, frame 2 and
            // 11 ticks, d is 3 and 2 - 3 + 8 gives frame 7.
            result.m_byFrame = uint8_t(frame >= d ? frame - d : (frame - d + count) % count);
        }
    }
    else if (m_byTaskCode == TaskCode::GO)
    {
        result.m_byFrame = WalkingFrame(settler.m_byFrame, elapsed, count, m_byStepResult);
        // The countdown is the length of the step in ticks as WalkStep set it. After 3 of 9 ticks
        // the amount is 3 * 256 / 9 = 85, after 9 it is 256 and the step is done.
        result.m_byStepRemainder = StepAfter(settler.m_byStepRemainder, elapsed * 256 / std::max<int>(m_cCountdown, 1));
    }
    else if (m_byTaskCode == TaskCode::WAIT)
    {
        result.m_byFrame = WalkingFrame(settler.m_byFrame, elapsed, count, m_byStepResult);
        // The divisor must match the wake-up that LogicUpdate schedules for a step made while
        // waiting, or the drawn step would end before or after the logical one.
        result.m_byStepRemainder = StepAfter(settler.m_byStepRemainder, elapsed * 256 / std::max(count - 1, 1));
    }
    else
    {
        result.m_bRoleUpdate = true;
    }
    return result;
}

void ISettlerRole::AdvanceFrame(CSettler& settler)
{
    if (g_pGameInfoRecord == nullptr)
        return;
    const uint32_t now = g_pGameInfoRecord->m_uTick;
    // Unsigned subtraction stays right when the tick counter wraps. A second call in the same tick
    // gives 0 and returns, so frames never advance twice for one tick.
    const uint16_t elapsed = uint16_t(now - uint32_t(settler.m_iAnimValue));
    if (elapsed == 0)
        return;
    // Stored before UpdateJob runs, since that method is not passed the elapsed ticks.
    m_wElapsedTicks = elapsed;
    settler.m_iAnimValue = int32_t(now);
    const SFrameAdvance advance = ComputeFrameAdvance(settler, elapsed);
    if (advance.m_bRoleUpdate)
    {
        UpdateJob(settler);
        return;
    }
    settler.m_byFrame = advance.m_byFrame;
    settler.m_byStepRemainder = advance.m_byStepRemainder;
    if (!advance.m_bInPlace)
        return;
    PlayJobSoundFor(settler, advance.m_byFrame);
    const uint32_t category = settler.GetStateFlags() & EntityFlag::CATEGORY_MASK;
    if (category >= 2 && category <= 5)
        Service<IGameSession>().SetCombatActivity();
}

void ISettlerRole::PlayJobSoundFor(const CSettler& settler, uint8_t frame)
{
    if (g_pJobInfoMgr == nullptr)
        return;
    SJobSoundInfo sound;
    g_pJobInfoMgr->GetJobSound(settler.m_wAnimation, sound);
    // The frame must match exactly: when several ticks pass at once and the sound's frame is
    // skipped, the sound is skipped too.
    if (sound.m_iSound <= 0 || frame != sound.m_byFrame)
        return;
    // A chance of 100 or more skips the roll. The roll uses LocalRandom, which keeps it out of the
    // DrawGameRandom sequence that the logic draws from.
    if (sound.m_byChance < 100 && sound.m_byChance < CSettlerMgr::LocalRandom() % 100)
        return;
    if (!g_Fogging.IsVisible(settler.GetX(), settler.GetY()))
        return;
    Service<IGameSession>().PlaySoundAtPosition(sound.m_iSound, settler.GetX(), settler.GetY());
}

// A waiting settler still asks its walker for a step, so it can move to a neighbouring cell
// without leaving the WAIT part.
void ISettlerRole::LogicUpdate(CSettler& settler)
{
    if (m_byTaskCode != TaskCode::WAIT)
    {
        LogicUpdateJob(settler);
        return;
    }
    settler.m_byStepRemainder = 0;
    m_byFrameCount = 1;
    CWalking* walker = settler.GetWalker();
    // Without a walker this value stands: its low nibble is 8, not a direction, so the settler
    // takes the idle branch below.
    int result = STEP_STARTED;
    if (walker != nullptr)
    {
        walker->SetTarget(-1, 0);
        result = settler.StepToNeighbour(walker->Walk(settler.GetPosition()));
    }
    m_byStepResult = uint8_t(result);
    if ((result & 0xF) < DIRECTION_COUNT)
    {
        const CEntityTask* part = settler.GetCurrentTask();
        m_byFrameCount = part != nullptr ? std::max<uint8_t>(part->m_byFrameCount, 1) : 1;
        settler.m_byFrame = 0;
        settler.m_byStepRemainder = IMovingEntity::STEP_BEGUN;
        // With 8 frames the settler wakes after 7 ticks, just when ComputeFrameAdvance reaches 7 *
        // 256 / 7 = 256 and the step remainder hits zero.
        settler.ScheduleUpdate(std::max(m_byFrameCount - 1, 1));
        return;
    }
    settler.m_byFrame = 0;
    // Two random bits give a pause of 1 to 4 ticks, which spreads the wake-ups of idle settlers.
    settler.ScheduleUpdate(int((DrawGameRandom() >> 16) & 3) + 1);
}

void ISettlerRole::WalkStep(CSettler& settler)
{
    const int result = settler.DoWalkStep();
    // A negative result leaves the role as it was, and no wake-up is scheduled here.
    if (result < 0)
        return;
    m_byStepResult = uint8_t(result);
    // The flag bits are tested before the direction: 0x20 ends the walk and moves on to the next
    // part, 0x40 gives the job up through Release. Both may change the role's state, so nothing
    // here runs after them.
    if ((result & 0x20) != 0)
    {
        NextJobPart(settler);
        return;
    }
    if ((result & 0x40) != 0)
    {
        Release(settler, -1);
        return;
    }
    if ((result & 0xF) >= DIRECTION_COUNT)
    {
        settler.ScheduleUpdate(1);
        return;
    }
    settler.m_byStepRemainder = IMovingEntity::STEP_BEGUN;
    // The countdown is both the wake-up delay and the divisor for the drawn step, so the two stay
    // in time. A step takes 9 ticks; carriers and donkeys need 8 on a path and 7 on a worn path.
    m_cCountdown = 9;
    if (settler.GetType() == SettlerType::CARRIER || settler.GetType() == SettlerType::DONKEY)
    {
        const int cell = SettlerWorld::CellOf(settler.GetPosition());
        // A negative cell must not index the layer, so a fixed cost stands in for it.
        const uint8_t cost = cell >= 0 ? g_WorldManager.GetWalkCountLayer()->GetMoveCost(size_t(cell)) : 2;
        if (cost == MoveCost::PATH)
            m_cCountdown = 8;
        else if (cost == MoveCost::WORN_PATH)
            m_cCountdown = 7;
    }
    settler.ScheduleUpdate(m_cCountdown);
}

// Tells the other side before emptying the slot. A completed link is reported only if it leads to
// a pile, an abandoned one to whatever entity is found. The slot is zeroed even when the entity is
// gone, so a repeated call does nothing.
void ISettlerRole::ReleaseLink(CSettler& settler, int kind, bool completed)
{
    if (kind == 0)
        return;
    const int id = GetLink(kind);
    if (id == 0)
        return;
    if (id != SettlerWorld::NO_LINK)
    {
        if (completed)
        {
            if (auto* pile = dynamic_cast<CPile*>(SettlerWorld::LookUp(id, EntityKind::PILE)))
                pile->CompleteRequest(settler.GetId());
        }
        else if (IEntity* linked = SettlerWorld::LookUp(id))
        {
            linked->UnlinkEntity(settler.GetId());
        }
    }
    SetLink(kind, 0);
}

void ISettlerRole::ClearLink(int kind)
{
    // NO_LINK is not 0: the slot still counts as set, for example in CheckHome, but ReleaseLink
    // will empty it without notifying anyone.
    if (kind != 0)
        SetLink(kind, SettlerWorld::NO_LINK);
}

bool ISettlerRole::Release(CSettler& settler, int)
{
    // Kinds that GetLink does not know return 0 and are skipped, so the loop may cover more kinds
    // than this class stores.
    for (int kind = 1; kind <= 4; ++kind)
        ReleaseLink(settler, kind, false);
    if (m_wHomeBuilding != 0)
    {
        if (IEntity* home = SettlerWorld::LookUp(m_wHomeBuilding))
        {
            // The building service hears of the loss while the settler is still linked to the
            // building; the unlink follows.
            if (home->GetKind() == EntityKind::BUILDING)
                Service<IBuildingWorkService>().OnWorkerLost(m_wHomeBuilding, settler.GetId());
            home->UnlinkEntity(settler.GetId());
        }
        m_wHomeBuilding = 0;
    }
    if (m_iTargetPosition != 0)
    {
        const int cell = SettlerWorld::CellOf(m_iTargetPosition);
        if (cell >= 0)
            g_WorldManager.ClearFlag(cell, RESERVED_CELL);
    }
    if ((settler.GetStateFlags() & EntityFlag::CATEGORY_MASK) == SettlerCategory::WORKER)
    {
        if (SettlerWorld::GetCellOwner(settler.GetPosition()) != settler.GetPlayer())
        {
            // The settler has a new role from here on. Returning true warns the caller, and the
            // default job list must not be started over the flight.
            settler.SetRole(true, std::make_unique<CFleeRole>());
            return true;
        }
        const int sector = SettlerWorld::GetEcoSector(settler.GetPosition());
        // The flag check keeps a settler from being listed twice; sector 0 means there is none to
        // list it in.
        if (!settler.HasStateFlags(SettlerFlag::SECTOR_LISTED) && sector != 0)
            Service<IEcoSectorService>().AddFreeSettler(sector, settler.GetType(), settler.GetId());
    }
    settler.StartDefaultJobList();
    return false;
}

bool ISettlerRole::ReRegister(CSettler& settler)
{
    // A settler that has just been sent fleeing must not be counted in a sector, so the amount is
    // raised only if this role is still in place.
    if (Release(settler, -1))
        return false;
    const int sector = SettlerWorld::GetOwnSector(settler.GetPosition(), settler.GetPlayer());
    if (sector != 0)
        Service<IEcoSectorService>().ChangeSettlerAmount(sector, settler.GetType(), +1);
    return false;
}

// Only these two kinds have a slot; any other is dropped silently and GetLink reports 0 for it. A
// role that stores more kinds must override both methods together.
void ISettlerRole::SetLink(int kind, int id)
{
    if (kind == LinkKind::HOME)
        m_wHomeBuilding = uint16_t(id);
    else if (kind == LinkKind::PICKUP)
        m_wSecondLink = uint16_t(id);
}

int ISettlerRole::GetLink(int kind) const
{
    if (kind == LinkKind::HOME)
        return m_wHomeBuilding;
    if (kind == LinkKind::PICKUP)
        return m_wSecondLink;
    return 0;
}

bool ISettlerRole::FindFreeSpotNear(CSettler& settler, int ring)
{
    const CSpiralTable& spiral = CSpiralTable::Get();
    if (ring < 0 || ring + 1 >= CSpiralTable::RING_COUNT)
        return false;
    const int sector = SettlerWorld::GetEcoSector(settler.GetPosition());
    // Runs backwards from the end of ring + 1 to the start of ring, so both rings are searched,
    // the outer one first. That is why ring + 1 must exist as well.
    for (int i = spiral.GetRingLast(ring + 1); i >= spiral.GetRingFirst(ring); --i)
    {
        const int x = settler.GetX() + spiral[i].m_cDx;
        const int y = settler.GetY() + spiral[i].m_cDy;
        if (!SettlerWorld::IsOnMap(x, y))
            continue;
        const int32_t position = int32_t(PackMapPos(x, y));
        if (SettlerWorld::GetEcoSector(position) != sector)
            continue;
        if ((g_WorldManager.GetFlags(g_WorldManager.GetCellIndex(x, y)) & 0x77) != 0)
            continue;
        // The spot is only remembered here, not reserved, and a failed search leaves the earlier
        // saved position in place.
        m_iSavedPosition = position;
        return true;
    }
    return false;
}

bool ISettlerRole::CheckHome(CSettler& settler)
{
    if (m_wHomeBuilding != 0)
        return true;
    // Release may replace the role, and its result is not passed on, so a caller that gets false
    // must stop working with this role.
    Release(settler, -1);
    return false;
}

void ISettlerRole::GoTo(CSettler& settler, CJobList& list, int x, int y, uint32_t flags)
{
    if (!list.empty())
    {
        const CEntityTask* current = settler.GetCurrentTask();
        // Queuing is refused while the settler is already in its WAIT: the list is then cleared
        // and the walk starts at once.
        const bool queue = (flags & 2) != 0 && (current == nullptr || current->m_byTask != TaskCode::WAIT);
        // The old closing WAIT goes, so a running walk, WAIT becomes walk, walk, WAIT and the
        // settler does not pause between the two.
        if (queue && list.back().m_byTask == TaskCode::WAIT)
            list.pop_back();
        else if (!queue)
            list.clear();
    }
    const int job = Service<IGfxSpriteIndex>().GetFirstSpriteIndex(settler.GetRace(), settler.GetType());
    const int frames = Service<IGfxFrameCounts>().GetSettlerFrameCount(settler.GetRace(), job);
    list.push_back(CJobInfoMgr::MakePart(TaskCode::GO_TO_POS, 0, CEntityTask::NO_DIRECTION, 255, frames, 0,
                                         int16_t(x), int16_t(y), int16_t(job), true, true));
    list.push_back(CJobInfoMgr::MakePart(TaskCode::WAIT, 0, CEntityTask::NO_DIRECTION, 255, frames, 0,
                                         int16_t(flags & 1), 0, int16_t(job), true, true));
    // Two parts mean the list holds nothing but this walk, so it starts from part 0. A longer list
    // keeps the current part index and the running walk goes on undisturbed.
    if (list.size() == 2)
    {
        settler.SetOwnJobList(&list, 0);
        TakeJob(settler);
        return;
    }
    settler.SetOwnJobList(&list, settler.GetJobPart());
}

void ISettlerRole::SetTargetPos(CSettler& settler, int32_t position)
{
    // Overwrites the spot that FindFreeSpotNear left in the same field; a caller that wants to go
    // there must pass it in as the position.
    m_iSavedPosition = settler.GetPosition();
    m_iTargetPosition = position;
}

int32_t ISettlerRole::SetTargetXY(CSettler& settler, int x, int y)
{
    SetTargetPos(settler, int32_t(PackMapPos(x, y)));
    return m_iTargetPosition;
}
