/*
 * Holds what building roles have in common: saving, the worker, the returned materials, animations
 * and the flag. InitBase ties a role to its building and resets it; a role read from a stream
 * needs BindInfo before the info is used. Animation state exists twice: the logic slots are set by
 * InitAnimationSlots and ActivateTrigger and are saved, while the shown copies are stepped for
 * display. ShowLogicSlots carries the first over to the second, and nothing here flows back, so
 * drawing does not affect the game.
 */
#include "Units/Building/BuildingRole.h"

#include <algorithm>

#include "BaseLib/FieldReader.h"
#include "BaseLib/FieldWriter.h"
#include "BaseLib/ServiceSlot.h"
#include "Pathing/Tiling.h"
#include "Units/Building/Building.h"
#include "Units/Building/BuildingInfo.h"
#include "Units/Building/BuildingMgr.h"
#include "WorldCore/IEcoSectorService.h"
#include "WorldCore/IGameSession.h"
#include "Units/Building/BuildingTypes.h"
#include "Units/Building/IBuildingFlagSprites.h"
#include "Units/Settler/SettlerMgr.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/IGfxFrameCounts.h"
#include "WorldCore/InfoRecords/BuildingInfo.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/PlayerTables.h"
#include "WorldCore/WorldManager.h"
#include "WorldObjects/Pile/PileMgr.h"

namespace
{
constexpr int PORTION = 8;
// Kinds of animation slot: 0 loops without end, 1 plays a round and then pauses, 2 waits for a
// trigger. InitAnimationSlots treats other values like 2.
constexpr uint8_t PERMANENT = 0;
constexpr uint8_t TIMED = 1;
constexpr uint8_t EVENT = 2;

// The shown animations' own generator: drawing never steps the game's.
uint32_t LocalRandom()
{
    static uint32_t s_uState = 12345;
    s_uState = s_uState * 1103515245u + 12345u;
    return (s_uState >> 16) & 0x7FFF;
}

// At least 1, because the callers use the result as a divisor.
int FrameCount(int people, int anim)
{
    return std::max(1, Service<IGfxFrameCounts>().GetBuildingFrameCount(people, anim));
}

// The frame of the flag that all buildings share: display state, never
// saved and never read by the logic. It counts the logic ticks since the
// first flag was drawn after the last load.
struct SFlagClock
{
    bool m_bStarted = false;
    uint32_t m_uFirstTick = 0;
};

SFlagClock& FlagClock()
{
    static SFlagClock s_Clock;
    return s_Clock;
}

// Splits an amount into piles of at most PORTION: 20 goods are dropped as 8, 8 and 4. Zero or less
// drops nothing.
void DropInPortions(int x, int y, int good, int amount)
{
    while (amount > 0)
    {
        const int portion = std::min(amount, PORTION);
        g_cPileMgr.DropGoods(x, y, good, portion);
        amount -= portion;
    }
}
}  // namespace

// One list serves both reading and writing, so the two cannot get out of step. Its order is the
// save format: moving, adding or removing a field changes what older saves are read as. The info
// pointer, the shown copies and the last shown tick are left out.
template <class TSelf, class TVisitor>
void IBuildingRole::Fields(TSelf& self, TVisitor& v)
{
    v.Version(VERSION);
    v.Field(self.m_byState);
    v.Field(self.m_byCounter);
    v.Field(self.m_wBuildingId);
    v.Field(self.m_wWorkerId);
    v.Field(self.m_wElapsed);
    v.Field(self.m_wSearchTarget);
    v.Field(self.m_iSearchTargetPos);
    v.Field(self.m_awSearchCursor[0][0]);
    v.Field(self.m_awSearchCursor[0][1]);
    v.Field(self.m_awSearchCursor[1][0]);
    v.Field(self.m_awSearchCursor[1][1]);
    v.Field(self.m_bSearchWarning);
    v.Field(self.m_bWorkerPresent);
    auto& e = self.m_Effect;
    v.Field(e.m_byEffect);
    v.Field(e.m_byLength);
    v.Field(e.m_byCounter);
    v.Field(e.m_byFrame);
    v.Field(e.m_sOffsetX);
    v.Field(e.m_sOffsetY);
    v.Field(e.m_bySmoke);
    v.Field(e.m_byMiddleLength);
    v.Field(e.m_iSound);
    v.Field(e.m_bySoundChance);
    v.Field(e.m_bySoundFrame);
    for (auto& slot : self.m_aSlots)
    {
        v.Field(slot.m_iAnim);
        v.Field(slot.m_iFrame);
    }
    // The slots are walked a second time on purpose: the stream holds animation and frame of all
    // slots first, then the rest. Joining the loops would change the format.
    for (auto& slot : self.m_aSlots)
    {
        v.Field(slot.m_byCounter);
        v.Field(slot.m_byType);
        v.Field(slot.m_byDelay);
        v.Field(slot.m_byStoredAnim);
        v.Field(slot.m_byLength);
        v.Field(slot.m_byDivider);
        v.Field(slot.m_bActive);
        v.Field(slot.m_iSound);
        v.Field(slot.m_bySoundChance);
        v.Field(slot.m_bySoundFrame);
    }
}

// Rebuilds what is not saved: the shown copies start from the logic slots, and the flag clock
// starts anew. The info is not bound here; that takes a call of BindInfo.
IBuildingRole::IBuildingRole(std::istream& stream)
{
    CFieldReader reader(stream);
    Fields(*this, reader);
    ShowLogicSlots();
    ResetFlagFrame();
}

// The class id goes ahead of the fields. The reading constructor does not expect it, so whoever
// loads must have consumed it by then.
void IBuildingRole::Store(std::ostream& stream) const
{
    WriteClassID(stream);
    CFieldWriter writer(stream);
    Fields(*this, writer);
}

// Keeps a pointer and no copy, so the info must outlive the role.
void IBuildingRole::BindInfo(const CBuilding& building) { m_pInfo = &building.GetInfo(); }

// Must follow each change to the logic slots or effect, or the change is not seen. It discards how
// far the shown animations had got.
void IBuildingRole::ShowLogicSlots()
{
    m_aShownSlots = m_aSlots;
    m_ShownEffect = m_Effect;
}

// Puts a role into operation: the worker and searches are cleared, the building is entered on the
// map and its flags change from laid-out site to operating.
void IBuildingRole::InitBase(CBuilding& building)
{
    m_wWorkerId = 0;
    m_bWorkerPresent = false;
    m_byCounter = 0;
    ResetSearchCursors();
    building.ClearStateFlags(BuildingFlag::SITE_LAID_OUT);
    building.SetStateFlags(BuildingFlag::IN_OPERATION);
    if (g_WorldManager.HasLayers())
        g_WorldManager.SetMovingEntityId(building.GetMapIndex(), building.GetId());
    // Has to come before the health and the animation slots, which both read m_pInfo.
    BindInfo(building);
    m_wBuildingId = building.GetId();
    // Adds the type's hitpoints to the health the building already has, capped at 255: 100 plus
    // 200 gives 255.
    building.SetHealth(std::min(255, building.GetHealth() + m_pInfo->m_byHitpoints));
    InitAnimationSlots(building.GetRace());
}

// Sets the slots from the building info's patches. Without a bound info all slots stay empty.
void IBuildingRole::InitAnimationSlots(int people)
{
    m_aSlots.fill(SAnimSlot{});
    if (m_pInfo)
    {
        for (const SAnimPatch& patch : m_pInfo->m_aPatches)
        {
            if (patch.m_iJob == 0)
                continue;
            // A slot number that is too high lands in the last slot. If several patches name one
            // slot, the last of them wins.
            SAnimSlot& s = m_aSlots[std::min<size_t>(patch.m_bySlot, SLOT_COUNT - 1)];
            s.m_byStoredAnim = uint8_t(patch.m_iJob);
            s.m_byType = patch.m_byType;
            s.m_iSound = patch.m_iSound;
            s.m_bySoundFrame = patch.m_bySoundFrame;
            s.m_bySoundChance = patch.m_bySoundRandom;
            s.m_byDivider = 0;
            if (patch.m_byType == PERMANENT)
            {
                s.m_iAnim = patch.m_iJob;
                s.m_iFrame = 0;
                // For a permanent animation the ticks act as a switch: with 0 it is set up but
                // stands still until a trigger starts it.
                s.m_bActive = patch.m_byTicks != 0;
            }
            else if (patch.m_byType == TIMED)
            {
                s.m_iAnim = patch.m_iJob;
                s.m_iFrame = 0;
                // A timed animation begins with its pause: length 0 means pausing, and the counter
                // holds the ticks left.
                s.m_byCounter = s.m_byDelay = patch.m_byTicks;
                s.m_byLength = 0;
                s.m_bActive = true;
            }
            else
            {
                // Without a given duration the animation runs for as many steps as it has frames.
                s.m_byLength = uint8_t(patch.m_byTicks ? patch.m_byTicks : FrameCount(people, patch.m_iJob));
                s.m_byCounter = 0;
                s.m_bActive = false;
            }
        }
    }
    ShowLogicSlots();
}

void IBuildingRole::ResetSearchCursors()
{
    std::fill(&m_awSearchCursor[0][0], &m_awSearchCursor[0][0] + 4, uint16_t(0));
    m_bSearchWarning = false;
}

// A trigger can do two independent things: change an animation slot and start an effect. A patch
// animation in the trigger's data takes precedence; only without one does the trigger's number
// itself act as a command to a slot.
void IBuildingRole::ActivateTrigger(CBuilding& building, int trigger)
{
    const int people = building.GetRace();
    const SBuildingTrigger& t = BuildingInfoTable::Get().GetTrigger(people, trigger);
    if (t.m_iPatchAnim > 0)
    {
        SAnimSlot& s = m_aSlots[std::min<size_t>(t.m_byPatchSlot, SLOT_COUNT - 1)];
        s.m_iAnim = t.m_iPatchAnim;
        s.m_iFrame = 0;
        s.m_byStoredAnim = uint8_t(t.m_iPatchAnim);
        s.m_byType = EVENT;
        s.m_iSound = t.m_iPatchSound;
        s.m_bySoundFrame = t.m_byPatchSoundFrame;
        s.m_bySoundChance = t.m_byPatchSoundChance;
        // The update moves the frame on before it compares it with the sound frame, so a sound on
        // frame 0 has to be started here. A chance of 100 or more plays without drawing a random
        // number.
        if (s.m_iSound > 0 && s.m_bySoundFrame == 0 && (s.m_bySoundChance >= 100 || s.m_bySoundChance >= LocalRandom() % 100))
            Service<IGameSession>().PlaySoundAtPosition(s.m_iSound, building.GetX(), building.GetY());
        s.m_byLength = uint8_t(t.m_byPatchDuration ? t.m_byPatchDuration : FrameCount(people, t.m_iPatchAnim));
        s.m_byCounter = 0;
        s.m_bActive = true;
    }
    else if (trigger >= 17 && trigger <= 26)
    {
        // Triggers 17 to 26 start slots 0 to 9, 27 to 36 stop them and 37 to 46 clear them; 29,
        // for example, stops slot 2. The stored animation survives clearing, which is why a
        // cleared slot can be started again.
        SAnimSlot& s = m_aSlots[size_t(trigger - 17)];
        s.m_iAnim = s.m_byStoredAnim;
        s.m_bActive = true;
    }
    else if (trigger >= 27 && trigger <= 36)
    {
        // Only stops the slot; its animation and frame stay as they are.
        m_aSlots[size_t(trigger - 27)].m_bActive = false;
    }
    else if (trigger >= 37 && trigger <= 46)
    {
        SAnimSlot& s = m_aSlots[size_t(trigger - 37)];
        s.m_iAnim = 0;
        s.m_iFrame = 0;
        s.m_bActive = false;
        s.m_byCounter = 0;
    }
    if (t.m_iEffect > 0)
    {
        m_Effect = SBuildingEffect{};
        m_Effect.m_byEffect = uint8_t(t.m_iEffect);
        m_Effect.m_byLength = t.m_byEffectDuration;
        m_Effect.m_sOffsetX = t.m_sEffectX;
        m_Effect.m_sOffsetY = t.m_sEffectY;
        m_Effect.m_bySmoke = t.m_bySmoke ? 1 : 0;
        // With smoke the effect numbered one lower comes first and lasts for its own frame count,
        // while the given duration becomes the middle length. Effect 12 with duration 50 starts as
        // effect 11 with middle length 50.
        if (t.m_bySmoke)
        {
            m_Effect.m_byMiddleLength = t.m_byEffectDuration;
            m_Effect.m_byEffect = uint8_t(t.m_iEffect - 1);
            m_Effect.m_byLength = uint8_t(Service<IGfxFrameCounts>().GetEffectFrameCount(t.m_iEffect - 1));
        }
        m_Effect.m_iSound = t.m_iEffectSound;
        m_Effect.m_bySoundChance = t.m_byEffectSoundChance;
        m_Effect.m_bySoundFrame = t.m_byEffectSoundFrame;
    }
    // Copies all slots, so the other shown animations of the building go back to their logic state
    // as well.
    ShowLogicSlots();
}

// Steps the shown slots at most once per game tick, however often it is called. If several ticks
// have passed, it still makes one step and does not catch up.
void IBuildingRole::UpdateAnimationSlots(CBuilding& building)
{
    const uint32_t tick = g_pGameInfoRecord ? g_pGameInfoRecord->m_uTick : 0;
    const uint16_t elapsed = uint16_t(tick - m_uLastShownTick);
    if (elapsed == 0)
        return;
    m_uLastShownTick = tick;
    const int people = building.GetRace();
    for (SAnimSlot& s : m_aShownSlots)
    {
        if (!s.m_bActive)
            continue;
        // For Romans and Vikings a slot moves on only at every third step.
        if (people == People::ROMAN || people == People::VIKING)
        {
            if (++s.m_byDivider < 3)
                continue;
            s.m_byDivider = 0;
        }
        const int frames = FrameCount(people, s.m_iAnim);
        if (s.m_byType == PERMANENT)
        {
            s.m_iFrame = (s.m_iFrame + 1) % frames;
        }
        else if (s.m_byType == TIMED)
        {
            // A timed slot alternates between two phases: a length other than 0 means it is
            // playing, 0 means the counter is running down the pause.
            if (s.m_byLength != 0)
            {
                if (++s.m_iFrame >= frames)
                {
                    s.m_iFrame = 0;
                    if (s.m_byDelay != 0)
                    {
                        // The pause is the delay plus a random part of up to about half of it: a
                        // delay of 10 gives 10 to 14. The divisor cannot be 0, as a delay of 0 is
                        // excluded above.
                        s.m_byCounter = uint8_t(s.m_byDelay + LocalRandom() % ((s.m_byDelay + 1) / 2));
                        s.m_byLength = 0;
                    }
                    return;
                }
            }
            else if (s.m_byCounter > 0)
            {
                --s.m_byCounter;
            }
            else
            {
                s.m_byLength = uint8_t(frames);
                s.m_iFrame = 0;
            }
        }
        else if (s.m_byLength != 0)
        {
            // The count includes the step that stops it: with length 5 the frame moves on four
            // times and the fifth step switches the slot off, leaving the last frame in place.
            if (++s.m_byCounter < s.m_byLength)
                s.m_iFrame = (s.m_iFrame + 1) % frames;
            else
                s.m_bActive = false;
        }
        if (s.m_iSound > 0 && s.m_iFrame == s.m_bySoundFrame &&
            (s.m_bySoundChance >= 100 || s.m_bySoundChance >= LocalRandom() % 100))
            Service<IGameSession>().PlaySoundAtPosition(s.m_iSound, building.GetX(), building.GetY());
    }
}

// Flag and event are changed together, so that the inhabitants hear of each change of the work
// state.
void IBuildingRole::ToggleWork(CBuilding& building)
{
    if (building.HasStateFlags(BuildingFlag::WORK))
    {
        building.ClearStateFlags(BuildingFlag::WORK);
        building.PostEventToInhabitants(CEntityEvent::Stop());
    }
    else
    {
        building.SetStateFlags(BuildingFlag::WORK);
        building.PostEventToInhabitants(CEntityEvent::Start());
    }
}

bool IBuildingRole::OnWorkerArrived(CBuilding& building, int)
{
    SetPilesBusy(building, false);
    return true;
}

// Clears the worker's id, without which RequestWorker would go on reporting the lost one as
// assigned, and schedules the building so that it gets its turn again.
void IBuildingRole::OnWorkerLost(int)
{
    m_byState = 1;
    m_byCounter = 0;
    m_wWorkerId = 0;
    if (g_pMapObjectMgr)
        g_pMapObjectMgr->ScheduleEntity(1, m_wBuildingId);
    m_bWorkerPresent = false;
}

// Gives back half of each material, rounded down: of 5 boards 2 are dropped.
void IBuildingRole::DropBuildingMaterials(CBuilding& building)
{
    const SBuildingInfo& r = building.GetInfo();
    DropInPortions(building.GetX(), building.GetY(), BuildingGood::BOARD, r.m_byBoards / 2);
    DropInPortions(building.GetX(), building.GetY(), BuildingGood::STONE, r.m_byStone / 2);
    DropInPortions(building.GetX(), building.GetY(), BuildingGood::GOLDBAR, r.m_byGold / 2);
}

// Lets the worker go and shows it on the map again. The id is cleared first, so a second call does
// nothing, and a worker that no longer exists is simply forgotten.
void IBuildingRole::ReleaseWorker(CBuilding& building)
{
    if (m_wWorkerId == 0)
        return;
    IEntity* worker = g_pMapObjectMgr ? g_pMapObjectMgr->GetEntity(m_wWorkerId) : nullptr;
    m_wWorkerId = 0;
    if (!worker)
        return;
    // A worker at the building's own position is inside and must be put outside; one that is
    // elsewhere stays where it is and is only made visible.
    if (worker->GetPosition() == building.GetPosition())
    {
        int x = MapPosX(uint32_t(building.GetDoorPos()));
        int y = MapPosY(uint32_t(building.GetDoorPos()));
        IEcoSectorService& eco = Service<IEcoSectorService>();
        const int doorSector = g_WorldManager.HasLayers() ? GetCellEcoSector(building.GetDoorCellIndex()) : 0;
        // Looks for a free tile in the door's sector first, then in the building's own, each only
        // if it belongs to the worker's player. If neither sector qualifies, the door position
        // itself is used.
        const bool found = doorSector != 0 && eco.GetSectorPlayer(doorSector) == worker->GetPlayer() && g_pSettlerMgr &&
                           g_pSettlerMgr->FindFreeTileInSector(x, y, doorSector);
        if (!found && g_WorldManager.HasLayers())
        {
            const int ownSector = GetCellEcoSector(building.GetMapIndex());
            if (ownSector != 0 && eco.GetSectorPlayer(ownSector) == worker->GetPlayer() && g_pSettlerMgr)
                g_pSettlerMgr->FindFreeTileInSector(x, y, ownSector);
        }
        // Packs the position with x in the low 16 bits and y in the high ones: x = 3, y = 2 gives
        // 131075.
        worker->PlaceOnMap(int32_t(uint32_t(x) | uint32_t(y) << 16));
    }
    worker->SetStateFlags(EntityFlag::VISIBLE);
    worker->ClearStateFlags(EntityFlag::OFF_MAP | EntityFlag::HIDDEN);
}

// Weakens an attack but lets each real one do at least 1 damage: 25 becomes 10, 6 becomes 1, and 0
// or less stays without effect.
int IBuildingRole::AdjustDamage(int attack)
{
    if (attack <= 0)
        return 0;
    return std::max(1, (attack - 5) / 2);
}

// True means that a worker is assigned, not that it has arrived; m_bWorkerPresent tells that.
// Repeated calls do not ask for a second one.
bool IBuildingRole::RequestWorker(CBuilding& building)
{
    if (m_wWorkerId != 0)
        return true;
    // On land without a sector or an owner there is nobody to ask. No further update is scheduled
    // in this case.
    const int sector = building.GetEcoSectorId();
    if (sector == 0 || Service<IEcoSectorService>().GetSectorPlayer(sector) == 0)
        return false;
    const int inhabitant = m_pInfo ? m_pInfo->m_byInhabitant : 0;
    m_wWorkerId = uint16_t(Service<IEcoSectorService>().RequestWorker(sector, inhabitant, building.GetId()));
    if (m_wWorkerId == 0)
    {
        // Has the building updated again later, so that the request can be repeated.
        building.ScheduleUpdate(31);
        return false;
    }
    return true;
}

// Blocks the type's water cells in the tiling. Does nothing for types without a water side, before
// the tiling is built, or when the building is flagged to keep its water cells.
void IBuildingRole::MarkWaterCells(CBuilding& building)
{
    if (building.HasStateFlags(BuildingFlag::WATER_CELLS_KEPT) || !m_pInfo || !m_pInfo->m_byWaterSide || !g_Tiling.IsBuilt())
        return;
    ForEachCell(*m_pInfo, m_pInfo->m_WaterAndBlockPosLines, [&](int dx, int dy) {
        g_Tiling.BlockWaterCell(building.GetX() + dx, building.GetY() + dy);
    });
}

void IBuildingRole::RemoveInhabitantFrom(CBuilding& building, int id) { building.GetInhabitants().RemoveAndUnlink(id); }

// The clock starts again with the next flag that is drawn.
void IBuildingRole::ResetFlagFrame() { FlagClock() = SFlagClock{}; }

// The flag is shown only while the worker is present; otherwise the record is left untouched.
void IBuildingRole::GetFlagDrawInfo(const CBuilding& building, SBuildingDrawInfo& record) const
{
    if (!m_bWorkerPresent)
        return;
    const uint32_t tick = g_pGameInfoRecord ? g_pGameInfoRecord->m_uTick : 0;
    SFlagClock& clock = FlagClock();
    if (!clock.m_bStarted)
    {
        clock.m_bStarted = true;
        clock.m_uFirstTick = tick;
    }
    const uint32_t frames = uint32_t(std::max(1, Service<IBuildingFlagSprites>().GetFlagFrameCount()));
    const int player = building.GetPlayer();
    const SBuildingInfo& r = building.GetInfo();
    SBuildingFlagDraw& flag = record.m_Flag;
    flag.m_bShown = 1;
    flag.m_byColourSet = uint8_t(player >= 1 && player <= MAX_PLAYERS ? g_aPlayerRecords[player].m_iColour : 0);
    // Variant 1 is for a building that is working, 2 for one whose work is stopped.
    flag.m_byVariant = building.HasStateFlags(BuildingFlag::WORK) ? 1 : 2;
    // All buildings count from the same first tick, so their flags wave in step. With 8 frames and
    // a first tick of 100, tick 113 shows frame 5.
    flag.m_wFrame = uint16_t((tick - clock.m_uFirstTick) % frames);
    flag.m_iOffsetX = r.m_iMiniFlagX;
    flag.m_iOffsetY = r.m_iMiniFlagY;
}

// Fills the fields that the building dialogs share. The stop button is on and the work area button
// off, so a role that needs it otherwise must change the record after this call.
void IBuildingRole::FillDialogHeader(const CBuilding& building, CBuildingInfo& record, uint8_t slider) const
{
    const int player = building.GetPlayer();
    const int type = building.GetType();
    record.m_byBuildingType = uint8_t(building.GetBuildingType());
    record.m_byPeople = uint8_t(building.GetRace());
    record.m_byOccupied = m_bWorkerPresent ? 1 : 0;
    record.m_byStopButton = 1;
    record.m_byWorking = building.HasStateFlags(BuildingFlag::WORK) ? 1 : 0;
    record.m_byWorkAreaButton = 0;
    record.m_bySlider = slider;
    record.m_bySites = CBuildingInfo::CountByte(int(GetBuildingMgr().GetBuildingAmount(player, type, 0)));
    record.m_byFinished = CBuildingInfo::CountByte(int(GetBuildingMgr().GetBuildingAmount(player, type, 1)));
    // Stays 0 until the worker has arrived, even when one is already assigned.
    record.m_byWorkerType = m_bWorkerPresent && m_pInfo ? m_pInfo->m_byInhabitant : 0;
}
