/*
 * Runs the farm as a state machine: LogicUpdate does one step per call and books the next call
 * itself. Without a worker it asks the tribe for one; then it looks for a cell to grow from, waits
 * out the growth, plays a finishing animation and raises the grown count. Planting runs beside
 * this while the worker is inside, and OnWorkerArrived makes it possible again after a trip. Both
 * searches walk the spiral around the work area's centre, each with its own stored cursor, so they
 * resume where they stopped.
 */
#include "Units/Building/DarkMushroomFarmRole.h"

#include <algorithm>

#include "BaseLib/FieldReader.h"
#include "BaseLib/FieldWriter.h"
#include "BaseLib/ServiceSlot.h"
#include "BaseLib/TraceF.h"
#include "Units/Building/Building.h"
#include "Units/Building/BuildingInfo.h"
#include "WorldCore/IGameSession.h"
#include "Units/Building/BuildingTypes.h"
#include "Units/Settler/Settler.h"
#include "Units/Settler/SettlerTypeInfo.h"
#include "Units/Settler/SettlerWorld.h"
#include "WorldCore/EntityEvent.h"
#include "WorldCore/EntityTypes.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/GridGeometry.h"
#include "WorldCore/IGfxFrameCounts.h"
#include "WorldCore/IDarkTribe.h"
#include "WorldCore/PlayerTables.h"
#include "WorldCore/SpiralTable.h"
#include "WorldCore/WorldManager.h"
#include "WorldObjects/Deco/DecoObjMgr.h"
#include "WorldObjects/Deco/DecoObjectTypes.h"
#include "WorldObjects/Effects/Effects.h"
#include "WorldObjects/Search/SearchRoutines.h"

uint32_t CDarkMushroomFarmRole::s_uClassID = CPersistence::NO_CLASS_ID;

namespace
{
constexpr int GROWTH_SEARCH = 0;    // the inhabitant type's first search entry
constexpr int PLANT_OFFSETS = 1;    // the worker type's second entry: where it plants from where it stands
constexpr int PLANTING_SEARCH = 2;  // and its third: where a plant may go
constexpr int PLANTING_WINDOW = 10;
// A draw below this passes over the cell, so plants do not simply fill the spiral in order.
constexpr uint32_t PLANTING_SKIP_BELOW = 0x4000;
constexpr int MUSHROOM_PLANT_KIND = 4;
constexpr int PLANT_EVENT = 6;

int32_t Now() { return g_pGameInfoRecord ? int32_t(g_pGameInfoRecord->m_uTick) : 0; }
}  // namespace

// Loading and saving share this one list, so their order cannot drift apart; TSelf is const when
// saving.
template <class TSelf, class TVisitor>
void CDarkMushroomFarmRole::Fields(TSelf& self, TVisitor& v)
{
    v.Version(OWN_VERSION);
    // The range makes a loaded cursor a valid spiral index. One beyond the current search end is
    // used once and then wraps to 0.
    v.Field(self.m_iGrowthCursor, FIELD.InRange(0, CSpiralTable::ENTRY_COUNT - 1));
    v.Field(self.m_iPlantingCursor, FIELD.InRange(0, CSpiralTable::ENTRY_COUNT - 1));
    // This bound is wider than a farm's real capacity, which is not stored; AfterLoad cuts the
    // value down.
    v.Field(self.m_iGrown, FIELD.InRange(0, 255));
    v.Field(self.m_iHelpers, FIELD.InRange(0, 0xFFFF));
    v.Field(self.m_iBeat, FIELD.InRange(0, BEAT_PERIOD - 1));
    v.Field(self.m_iLastGrowthStart);
    v.Field(self.m_iGrowthEnd);
}

CDarkMushroomFarmRole::CDarkMushroomFarmRole(std::istream& stream) : IBuildingRole(stream)
{
    CFieldReader reader(stream);
    Fields(*this, reader);
}

void CDarkMushroomFarmRole::Store(std::ostream& stream) const
{
    IBuildingRole::Store(stream);
    CFieldWriter writer(stream);
    Fields(*this, writer);
}

void CDarkMushroomFarmRole::Init(CBuilding& building)
{
    InitBase(building);
    m_byState = NO_WORKER;
    // The capacity must be known before the first update, which compares the grown count with it.
    m_iCapacity = ComputeCapacity(building.GetRace());
    m_iGrowthCursor = m_iPlantingCursor = m_iGrown = m_iHelpers = m_iBeat = 0;
    // Spacing is measured from tick 0 for a new farm: one set up at tick 100 can start growing at
    // tick 281 at the earliest, one set up at tick 5000 at once.
    m_iLastGrowthStart = m_iGrowthEnd = 0;
    building.ScheduleUpdate(1);
}

void CDarkMushroomFarmRole::AfterLoad(CBuilding& building)
{
    BindInfo(building);
    m_iCapacity = ComputeCapacity(building.GetRace());
    // The image may have fewer frames than when the game was saved, and GetDrawInfo uses the count
    // to pick a frame.
    m_iGrown = std::min(m_iGrown, m_iCapacity);
}

void CDarkMushroomFarmRole::OnRemove(CBuilding& building)
{
    // Only causes from 1 to MAX_PLAYERS name a player; a farm removed for another cause is not
    // counted.
    const int destroyer = building.GetCause();
    if (destroyer >= 1 && destroyer <= MAX_PLAYERS)
        Service<IGameSession>().CountMushroomFarmDestroyed(destroyer);
}

int CDarkMushroomFarmRole::ComputeCapacity(int people)
{
    IGfxFrameCounts& frames = Service<IGfxFrameCounts>();
    const int image = frames.GetBuildingFirstSprite(people, BuildingType::MUSHROOMFARM) + MUSHROOM_IMAGE;
    // A capacity of 0 would make the farm count as full before its first step.
    return std::max(1, frames.GetBuildingFrameCount(people, image));
}

bool CDarkMushroomFarmRole::OnWorkerArrived(CBuilding&, int settlerId)
{
    // Inside, the worker frees the door it came in by.
    if (CSettler* settler = SettlerWorld::LookUpSettler(settlerId))
    {
        settler->ClearStateFlags(EntityFlag::VISIBLE);
        settler->RemoveFromMapIfPlaced();
    }
    m_wWorkerId = uint16_t(settlerId);
    // From here Plant may send the worker out, and a full farm may send it back to the temple.
    m_bWorkerPresent = true;
    return true;
}

void CDarkMushroomFarmRole::AttachHelper(CBuilding& building, int settlerId)
{
    building.AddInhabitant(settlerId);
    ++m_iHelpers;
}

void CDarkMushroomFarmRole::DetachHelper(CBuilding& building, int settlerId)
{
    building.RemoveInhabitant(settlerId);
    // The count must not go below 0: SearchGrowth would then try no cell at all, and the stored
    // field's range starts at 0.
    if (m_iHelpers > 0)
        --m_iHelpers;
}

// Counts calls, not ticks: the eighth call posts the event and starts again from 0. LogicUpdate
// does not call it while a growth is still running, so beats come further apart then.
void CDarkMushroomFarmRole::Beat(CBuilding& building)
{
    if (++m_iBeat >= BEAT_PERIOD)
    {
        m_iBeat = 0;
        building.PostEventToInhabitants(CEntityEvent(BEAT_EVENT));
    }
}

// Gives the index one past the last cell to search. Without building info the radius is 0, and the
// clamp keeps a large radius inside the spiral table.
int CDarkMushroomFarmRole::SearchEnd() const
{
    const int radius = m_pInfo ? std::clamp(int(m_pInfo->m_iWorkingAreaRadius), 0, CSpiralTable::RING_COUNT - 2) : 0;
    return CSpiralTable::Get().GetRingLast(radius) + 1;
}

// Tries one cell plus one for each helper, so 3 helpers give 4 cells per call. On success it sets
// m_iGrowthEnd, which the GROWING state waits for; starting the state is left to the caller.
bool CDarkMushroomFarmRole::SearchGrowth(CBuilding& building)
{
    const SSearchEntry* entry =
        m_pInfo ? GetSettlerSearchEntry(building.GetRace(), m_pInfo->m_byInhabitant, GROWTH_SEARCH) : nullptr;
    const TSearchCellTest test = entry ? GetSearchTypeInfo(entry->m_bySearchType).m_pTest : nullptr;
    if (!test)
        return false;
    const CSpiralTable& spiral = CSpiralTable::Get();
    const int cx = MapPosX(uint32_t(building.GetWorkAreaPos()));
    const int cy = MapPosY(uint32_t(building.GetWorkAreaPos()));
    const int end = SearchEnd();
    for (int tried = 0; tried <= m_iHelpers; ++tried)
    {
        const int i = m_iGrowthCursor;
        // The cursor moves on before the cell is tested, so a cell that was just used is not the
        // first one tried next time.
        if (++m_iGrowthCursor >= end)
            m_iGrowthCursor = 0;
        const int x = cx + spiral[i].m_cDx;
        const int y = cy + spiral[i].m_cDy;
        if (g_WorldManager.IsInside(x, y) && test(x, y, 0) != 0)
        {
            // The beam is only for show; the end tick below comes from the distance, so the growth
            // lasts as long without effects.
            if (CEffects* effects = CEffects::GetEffects())
                effects->CreateBeam(x, y, building.GetX(), building.GetY(), 0);
            const int distance = GetHexDistance(building.GetX() - x, building.GetY() - y);
            // A cell 10 away takes 16 + 4 * 10 = 56 ticks.
            m_iGrowthEnd = Now() + GROWTH_RISE_TICKS + GROWTH_TICKS_PER_CELL * distance;
            return true;
        }
        // The cursor has wrapped, so the call ends here even with helpers' tries left; otherwise a
        // small area could be searched twice in one call.
        if (m_iGrowthCursor == 0)
            return false;
    }
    return false;
}

// Picks a standing cell and a plant cell, blocks the ground for the plant and sends the worker out
// with an event naming both plant type and target.
bool CDarkMushroomFarmRole::Plant(CBuilding& building)
{
    CSettler* worker = SettlerWorld::LookUpSettler(m_wWorkerId);
    if (!worker)
        return false;
    const int race = worker->GetRace();
    const SSearchEntry* search = GetSettlerSearchEntry(race, worker->GetType(), PLANTING_SEARCH);
    const TSearchCellTest test = search ? GetSearchTypeInfo(search->m_bySearchType).m_pTest : nullptr;
    // The worker leaves by the door: while it is taken, the planting waits.
    const int door = building.GetDoorCellIndex();
    if (!test || door < 0 || g_WorldManager.HasFlag(door, CellFlag::BLOCKED) || g_WorldManager.GetMovingEntityId(door))
        return false;
    const SSearchEntry* offsets = GetSettlerSearchEntry(race, worker->GetType(), PLANT_OFFSETS);
    // The offset leads from the plant to the worker: with (1, 0) and a standing cell of (20, 30)
    // the plant goes to (19, 30). Without an entry both are the same cell.
    const int dx = offsets ? offsets->m_cDx : 0;
    const int dy = offsets ? offsets->m_cDy : 0;
    const CSpiralTable& spiral = CSpiralTable::Get();
    const int32_t centre = building.GetWorkAreaPos();
    const int cx = MapPosX(uint32_t(centre));
    const int cy = MapPosY(uint32_t(centre));
    // The standing cell must share the walk sector of the area's centre.
    const int area = SettlerWorld::GetWalkSector(centre);
    const int end = SearchEnd();
    for (int tried = 0; tried < PLANTING_WINDOW; ++tried)
    {
        const int i = m_iPlantingCursor;
        if (++m_iPlantingCursor >= end)
            m_iPlantingCursor = 0;
        // Drawn before the cell is looked at, so each try costs one random draw whatever the cell
        // holds. A skipped cell still uses up one of the ten tries.
        if (GameRandomDraw() < PLANTING_SKIP_BELOW)
            continue;
        const int x = cx + spiral[i].m_cDx;
        const int y = cy + spiral[i].m_cDy;
        const int px = x - dx;
        const int py = y - dy;
        if (!g_WorldManager.IsInside(x, y) || !g_WorldManager.IsInside(px, py) ||
            SettlerWorld::GetWalkSector(int32_t(PackMapPos(x, y))) != area || test(px, py, 0) == 0)
            continue;
        // The target is where the worker walks to, not the cell of the plant.
        m_iSearchTargetPos = int32_t(PackMapPos(x, y));
        const int plant =
            GetRandomPlantType(MUSHROOM_PLANT_KIND, race, g_WorldManager.GetGroundType(g_WorldManager.GetCellIndex(px, py)));
        // The ground is blocked before the worker sets out, so the place is already taken while it
        // walks there.
        DecoObjMgr::Get().BlockObjectCells(px, py, plant);
        TraceF("DarkMushroomFarm Set plant flags to pos x %u, y %u\n", unsigned(px), unsigned(py));
        // Undoes what OnWorkerArrived did: back on the map at the door, which was found free
        // above, then visible, and only then given its task.
        worker->PlaceOnMap(building.GetDoorPos());
        worker->SetStateFlags(EntityFlag::VISIBLE);
        worker->PostEvent(CEntityEvent(PLANT_EVENT, 0, 0, plant, m_iSearchTargetPos));
        // Until the worker arrives again there is no planting, and a full farm waits for it.
        m_bWorkerPresent = false;
        return true;
    }
    return false;
}

int CDarkMushroomFarmRole::SlotFrames(const CBuilding& building, int slot) const
{
    const int anim = m_aSlots[size_t(slot)].m_byStoredAnim;
    return std::max(1, Service<IGfxFrameCounts>().GetBuildingFrameCount(building.GetRace(), anim));
}

int CDarkMushroomFarmRole::StartSlot(CBuilding& building, int slot)
{
    SAnimSlot& s = m_aSlots[size_t(slot)];
    const int frames = SlotFrames(building, slot);
    s.m_iAnim = s.m_byStoredAnim;
    s.m_iFrame = 0;
    s.m_byCounter = 0;
    // The slot's length is a byte: an animation of 300 frames is entered as 255, while the caller
    // still gets 300 for its timing.
    s.m_byLength = uint8_t(std::min(frames, 255));
    s.m_bActive = true;
    ShowLogicSlots();
    return frames;
}

void CDarkMushroomFarmRole::StopSlot(int slot)
{
    m_aSlots[size_t(slot)].m_bActive = false;
    ShowLogicSlots();
}

// Each named state books the next update before it returns; without that the farm would stand
// still.
void CDarkMushroomFarmRole::LogicUpdate(CBuilding& building)
{
    IDarkTribe& tribe = Service<IDarkTribe>();
    const int32_t now = Now();
    switch (m_byState)
    {
    case NO_WORKER:
        // The state changes as soon as a worker is made, not when it arrives, so growing can begin
        // while it is still on its way.
        if (tribe.CreateFarmWorker(building.GetId()) > 0)
        {
            m_byState = WORKING;
            building.ScheduleUpdate(1);
        }
        else
            building.ScheduleUpdate(NO_WORKER_TICKS);
        return;
    case WORKING:
        Beat(building);
        // A full farm whose worker is out planting stays in this state, growing nothing, until the
        // worker is back inside.
        if (m_bWorkerPresent && m_iGrown >= m_iCapacity)
        {
            const int worker = m_wWorkerId;
            // The worker's role lets go of it before the tribe sends it to the temple.
            if (CSettler* settler = SettlerWorld::LookUpSettler(worker))
                if (ISettlerRole* role = settler->GetRole())
                    role->Release(*settler, -1);
            tribe.SendToDarkTemple(worker, 1);
            m_iGrown = 0;
            m_byState = NO_WORKER;
            m_wWorkerId = 0;
            m_bWorkerPresent = false;
            building.ScheduleUpdate(1);
            return;
        }
        if (m_bWorkerPresent)
            Plant(building);
        // The search comes last because it moves the cursor even when it fails. Growths start at
        // least 281 ticks apart, measured from start to start.
        if (m_iGrown < m_iCapacity && now - m_iLastGrowthStart > GROWTH_SPACING && SearchGrowth(building))
        {
            m_iLastGrowthStart = now;
            m_byState = GROWING;
            // The next look comes after a full pass of the animation. With 20 frames, a growth of
            // 56 ticks is noticed as finished at tick 60.
            building.ScheduleUpdate(StartSlot(building, GROWING_SLOT));
        }
        else
            building.ScheduleUpdate(1);
        return;
    case GROWING:
        // Planting goes on during a growth, as the two share only the worker.
        if (m_bWorkerPresent)
            Plant(building);
        if (now < m_iGrowthEnd)
        {
            building.ScheduleUpdate(SlotFrames(building, GROWING_SLOT));
            return;
        }
        Beat(building);
        m_byState = STEP_DONE;
        StopSlot(GROWING_SLOT);
        // The update comes one tick before the frames run out, 11 ticks for 12 frames, and a
        // single frame still waits one tick.
        building.ScheduleUpdate(std::max(1, StartSlot(building, FINISHING_SLOT) - 1));
        return;
    case STEP_DONE:
        if (m_bWorkerPresent)
            Plant(building);
        Beat(building);
        // The step counts only now, after its finishing animation, so the mushroom picture changes
        // at this point.
        ++m_iGrown;
        StopSlot(FINISHING_SLOT);
        m_byState = WORKING;
        building.ScheduleUpdate(1);
        return;
    default:
        TraceF("Unknown update for DarkMushroomFarm Logicupdate!\n");
        return;
    }
}

// The picture follows the grown count: after 3 steps it shows frame 2 of the mushroom image.
void CDarkMushroomFarmRole::GetDrawInfo(CBuilding& building, SBuildingDrawInfo& record)
{
    UpdateAnimationSlots(building);
    record.m_byVariant = 1;
    record.m_byPlayer = uint8_t(building.GetPlayer());
    // The mushroom image shows the steps grown so far, nothing before the first.
    record.m_sThirdImageFrame = m_iGrown > 0 ? int16_t(m_iGrown - 1) : SBuildingDrawInfo::NO_IMAGE;
    GetFlagDrawInfo(building, record);
}
