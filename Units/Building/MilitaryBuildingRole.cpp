/*
 * Runs a garrison building through ids and counters: a place list holds the ids of soldiers
 * inside, and present, coming and wanted counts are kept apart for top and low places. Events and
 * reservations change the wanted counts, and the periodic update then heals, sends out surplus and
 * calls missing soldiers. An arriving soldier may first occupy or capture the building, and after
 * that takes a free place. Losses free places and close the gaps. Place list and present counts
 * must change together, because loading rejects a building where they disagree.
 */
#include "Units/Building/MilitaryBuildingRole.h"

#include <algorithm>

#include "BaseLib/FieldReader.h"
#include "BaseLib/FieldWriter.h"
#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/ServiceSlot.h"
#include "BaseLib/TraceF.h"
#include "Pathing/BlockQueries.h"
#include "Pathing/Tiling.h"
#include "Units/Building/Building.h"
#include "Units/Building/BuildingInfo.h"
#include "Units/Building/BuildingMgr.h"
#include "Units/Building/MilitaryUnitFlags.h"
#include "WorldCore/IGameMessages.h"
#include "WorldCore/IGameSession.h"
#include "Units/Building/BuildingTypes.h"
#include "Units/Building/IBuildingDialogs.h"
#include "Units/Settler/Settler.h"
#include "Units/Settler/SettlerMgr.h"
#include "Units/Settler/SettlerTypeInfo.h"
#include "Units/Settler/SettlerWorld.h"
#include "Units/Settler/TowerSoldier.h"
#include "WorldCore/EntityEvent.h"
#include "WorldCore/EntityGrid.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/IGfxFrameCounts.h"
#include "WorldCore/IStatistic.h"
#include "WorldCore/InfoRecords/MilitaryBuildingInfo.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/PlayerTables.h"
#include "WorldCore/SpiralTable.h"
#include "WorldCore/UnitTypes.h"
#include "WorldCore/WorldManager.h"

uint32_t CMilitaryBuildingRole::s_uClassID = CPersistence::NO_CLASS_ID;

namespace
{
// InitMilitary clears these bits before it sets MILITARY_STATE.
constexpr uint32_t LOST_STATE_BITS = 0x3;
constexpr uint32_t MILITARY_STATE = 0x0203000C;
using namespace MilitaryUnitFlag;
// Compared with race numbers in Occupy. The smoke table has rows for peoples 0 to 2, so this one
// gets no plumes.
constexpr int PEOPLE_DARK = 3;

// The smoke stages' (rise, fall) thresholds in percent of full health.
constexpr int SMOKE_RISE[6] = {80, 65, 50, 35, 20, 0};
// Both arrays are indexed by the current stage, 0 to 5. The fall limit of a stage lies above the
// rise limit that led to it, so smoke does not flicker around one health value: stage 2 is entered
// below 65 percent and left at 80 percent.
constexpr int SMOKE_FALL[6] = {100, 100, 80, 65, 50, 35};

// Per people and size (other, small tower, big tower) the five plumes.
constexpr SSmokePlume SMOKE_TABLE[3][3][5] = {
    {{{79, 12, -35}, {79, -20, -91}, {80, 29, -79}, {80, -28, -15}, {81, -5, -59}},
     {{80, 17, -14}, {80, -51, -45}, {81, 65, -35}, {81, -5, -89}, {82, 43, -70}},
     {{81, -114, -42}, {81, 109, -33}, {82, -11, 32}, {82, 0, -184}, {83, -54, -49}}},
    {{{79, 36, -14}, {79, -1, -61}, {80, -24, -30}, {80, 40, -65}, {81, -10, -81}},
     {{80, 15, -12}, {80, -49, -71}, {81, 21, -103}, {81, -27, -111}, {82, -2, -146}},
     {{81, 121, 15}, {81, -105, 51}, {82, -45, -4}, {82, -45, 63}, {83, 62, -94}}},
    {{{79, -32, -3}, {79, 27, -15}, {80, -30, -96}, {80, 22, -91}, {81, -7, -61}},
     {{80, -26, -79}, {80, 17, -85}, {81, -34, -123}, {81, 10, 18}, {82, 29, -162}},
     {{81, -135, -20}, {81, 121, -5}, {82, -24, 59}, {82, -80, -18}, {83, 55, -100}}},
};

// Gives null when the settler's current role is not a tower soldier's; callers use that as the
// test for a garrisoned soldier.
CTowerSoldier* TowerRoleOf(CSettler& settler) { return dynamic_cast<CTowerSoldier*>(settler.GetRole()); }

}  // namespace

// One template serves both the reading constructor and Store, so the order of the calls is the
// order in the saved data and the two cannot drift apart. TSelf is const when storing.
template <class TSelf, class TVisitor>
void CMilitaryBuildingRole::Fields(TSelf& self, TVisitor& v)
{
    v.Version(OWN_VERSION, OLDEST_VERSION);
    v.Field(self.m_byTopPresent);
    v.Field(self.m_byLowPresent);
    v.Field(self.m_byTopComing);
    v.Field(self.m_byLowComing);
    v.Field(self.m_byTopWanted);
    v.Field(self.m_byLowWanted);
    v.Field(self.m_wDoorGuard);
    v.Field(self.m_wDefender);
    // Fields marked with Since belong to later versions of the record, while OLDEST_VERSION still
    // admits version 1. A field added here needs a higher OWN_VERSION and its own mark.
    v.Field(self.m_uReserved, FIELD.Since(2));
    v.Field(self.m_bSmoking, FIELD.Since(3));
    v.Field(self.m_nSmokeFrames, FIELD.Since(3).InRange(0, 255));
    // The stage indexes the six-entry threshold arrays, so a value above SMOKE_STAGES would read
    // past their end.
    v.Field(self.m_nSmokeStage, FIELD.Since(3).InRange(0, SMOKE_STAGES));
    auto id = [](auto& visitor, auto& value) { visitor.Field(value); };
    v.Sequence(self.m_vExtraIds, FIELD.InRange(0, SBuildingInfo::MAX_SETTLERS), id);
    v.Sequence(self.m_vPlaces, FIELD.InRange(0, SBuildingInfo::MAX_SETTLERS), id);
}

CMilitaryBuildingRole::CMilitaryBuildingRole(std::istream& stream) : IBuildingRole(stream)
{
    CFieldReader reader(stream);
    Fields(*this, reader);
}

void CMilitaryBuildingRole::Store(std::ostream& stream) const
{
    IBuildingRole::Store(stream);
    CFieldWriter writer(stream);
    Fields(*this, writer);
}

// A soldier's stored place index must name any place a building can have.
static_assert(CTowerSoldier::LAST_PLACE_INDEX + 1 == SBuildingInfo::MAX_SETTLERS);

int CMilitaryBuildingRole::GetRoleKind() const { return HouseKind::MILITARY; }

void CMilitaryBuildingRole::Init(CBuilding& building) { InitMilitary(building); }

// Puts the role into its starting state: no soldiers, none wanted, no smoke. With all six counts
// at zero IsEmpty holds, which makes the first update call one soldier although nobody asked for
// it.
void CMilitaryBuildingRole::InitMilitary(CBuilding& building)
{
    InitBase(building);
    building.ClearStateFlags(LOST_STATE_BITS);
    building.SetStateFlags(MILITARY_STATE);
    m_byTopPresent = m_byLowPresent = m_byTopComing = m_byLowComing = m_byTopWanted = m_byLowWanted = 0;
    m_wDoorGuard = m_wDefender = 0;
    m_uReserved = 0;
    m_nSmokeStage = 0;
    m_bSmoking = false;
    m_nSmokeFrames = 0;
    m_vExtraIds.clear();
    // One entry for each settler place of the building type. Id 0 marks a free place, and the
    // index matches m_aSettler in the building info.
    m_vPlaces.assign(m_pInfo->m_bySettlerNumber, 0);
    if (building.HasStateFlags(BuildingFlag::SELECTED))
        FillDialogInfo(building, false);
    // The door is stored as an offset from the building's position. Without a built tiling there
    // is no cell to unblock, so the step is skipped.
    if (g_Tiling.IsBuilt())
        g_Tiling.UnblockCell(building.GetX() + m_pInfo->m_Door.m_cX, building.GetY() + m_pInfo->m_Door.m_cY);
    CreateDoorGuard(building, false);
    building.ScheduleUpdate(FIRST_UPDATE_TICKS);
}

// Checks the saved numbers against each other and against the building type, without looking up
// settlers; CheckLoadedSettlers does that part. It takes the place table from the building itself
// and does not touch m_pInfo.
void CMilitaryBuildingRole::CheckLoaded(const CBuilding& building) const
{
    const SBuildingInfo& info = building.GetInfo();
    // The size test comes first because the loop below uses the same index for m_vPlaces and for
    // the info's settler table.
    if (m_vPlaces.size() != info.m_bySettlerNumber || !m_vExtraIds.empty())
        throw CKZInvalidMapException();
    int top = 0;
    int low = 0;
    // No defender counts as placed. Otherwise the loop must find the defender's id on one of the
    // places, since a defender keeps his place while he is at the door.
    bool defenderPlaced = m_wDefender == 0;
    for (size_t i = 0; i < m_vPlaces.size(); ++i)
    {
        const uint16_t id = m_vPlaces[i];
        if (id == 0)
            continue;
        // An id may stand on one place at most, and the door guard is not one of the placed
        // soldiers.
        if (!IsValidEntityId(id) || id == m_wDoorGuard || std::count(m_vPlaces.begin(), m_vPlaces.end(), id) != 1)
            throw CKZInvalidMapException();
        defenderPlaced = defenderPlaced || id == m_wDefender;
        ++(info.m_aSettler[i].m_bTop ? top : low);
    }
    const int topPlaces = info.m_byTopSettlers;
    const int lowPlaces = info.m_byLowerSettlers;
    // The recounted soldiers must equal the stored present counts, and present plus coming must
    // fit the places. With 3 low places, 2 present and 2 coming is refused, because the last
    // arrival would find no place.
    if (!defenderPlaced || top != m_byTopPresent || low != m_byLowPresent || m_byTopWanted > topPlaces ||
        m_byLowWanted > lowPlaces || m_byTopPresent + m_byTopComing > topPlaces ||
        m_byLowPresent + m_byLowComing > lowPlaces || (m_wDoorGuard != 0 && !IsValidEntityId(m_wDoorGuard)))
        throw CKZInvalidMapException();
}

void CMilitaryBuildingRole::CheckLoadedSettlers(const CBuilding& building)
{
    for (const uint16_t id : m_vPlaces)
    {
        if (id == 0)
            continue;
        CSettler* soldier = SettlerWorld::LookUpSettler(id);
        const CTowerSoldier* role = soldier ? TowerRoleOf(*soldier) : nullptr;
        // A null role covers both an unknown settler and one with another kind of role. The test
        // for null stands first, so the later parts can use the soldier.
        if (role == nullptr || soldier->IsKilled() || soldier->GetPlayer() != building.GetPlayer() ||
            role->GetHomeBuilding() != building.GetId())
            throw CKZInvalidMapException();
    }
}

// An index outside the list gives false, the same answer as a low place, so callers that need a
// real place must check the range themselves.
bool CMilitaryBuildingRole::IsTopPlace(int place) const
{
    return place >= 0 && place < int(m_vPlaces.size()) && m_pInfo->m_aSettler[size_t(place)].m_bTop;
}

int CMilitaryBuildingRole::CountPlaces(bool top) const { return top ? m_pInfo->m_byTopSettlers : m_pInfo->m_byLowerSettlers; }

// Counts wishes as well as soldiers: a building without soldiers for which some are wanted is not
// empty in this sense.
bool CMilitaryBuildingRole::IsEmpty() const
{
    return m_byTopPresent + m_byLowPresent + m_byTopComing + m_byLowComing + m_byTopWanted + m_byLowWanted == 0;
}

// Returns the index, or -1 if the settler holds no place. Id 0 is turned away first, because it
// would match the first free place.
int CMilitaryBuildingRole::FindPlaceOf(int settlerId) const
{
    if (settlerId == 0)
        return -1;
    const auto it = std::find(m_vPlaces.begin(), m_vPlaces.end(), uint16_t(settlerId));
    return it == m_vPlaces.end() ? -1 : int(it - m_vPlaces.begin());
}

// Takes the lowest free index of the kind, which CompactLowPlaces relies on to move soldiers
// forward. Returns -1 when all places of the kind are taken.
int CMilitaryBuildingRole::FindFreePlace(bool top) const
{
    for (int i = 0; i < int(m_vPlaces.size()); ++i)
        if (m_vPlaces[size_t(i)] == 0 && IsTopPlace(i) == top)
            return i;
    return -1;
}

void CMilitaryBuildingRole::WarnLocal(const CBuilding& building, int text) const
{
    if (building.GetPlayer() == LocalPlayer)
        Service<IGameMessages>().ShowWarningMessageAt(text, building.GetPlayer(), building.GetX(), building.GetY());
}

// Tests whether one more soldier of the category fits and, unless testOnly is set, books him. With
// 3 low places, 1 present, 1 coming and 2 wanted the booking succeeds and gives 2 coming and 3
// wanted; the next one is refused.
bool CMilitaryBuildingRole::CanReserveSoldierPlace(int category, bool testOnly)
{
    if (category != LOW_CATEGORY && category != TOP_CATEGORY)
        return false;
    const bool top = category == TOP_CATEGORY;
    uint8_t& wanted = top ? m_byTopWanted : m_byLowWanted;
    uint8_t& coming = top ? m_byTopComing : m_byLowComing;
    const int present = top ? m_byTopPresent : m_byLowPresent;
    const int places = CountPlaces(top);
    if (wanted >= places || coming + present >= places)
        return false;
    if (!testOnly)
    {
        // Both counts rise together: the soldier is wanted and already on his way, so CallSoldiers
        // does not call another one for the same wish.
        ++wanted;
        ++coming;
    }
    return true;
}

bool CMilitaryBuildingRole::IsUnderThreat(const CBuilding& building)
{
    return IsEnemyInRadius(building.GetX(), building.GetY(), THREAT_RADIUS, THREAT_CATEGORIES, building.GetPlayer());
}

// Refuses while enemies are near and tells the local player why. If the building cannot be found,
// there is nothing to protect and the answer is true.
bool CMilitaryBuildingRole::CanBeDestroyed()
{
    const CBuilding* building = GetBuilding(m_wBuildingId);
    if (building == nullptr || !IsUnderThreat(*building))
        return true;
    WarnLocal(*building, TEXT_UNDER_THREAT);
    return false;
}

void CMilitaryBuildingRole::OnRemove(CBuilding& building)
{
    g_WorldManager.RecalcTerritoryAround(building.GetX(), building.GetY());
}

// Moves the stage by at most one step per call towards the given health. With 200 hitpoints,
// health 150 gives 15000 < 16000 and starts stage 1; a single blow from 200 down to 20 also gives
// only stage 1, and later calls raise it further.
void CMilitaryBuildingRole::UpdateSmokeStage(int health)
{
    const int full = m_pInfo ? m_pInfo->m_byHitpoints : 0;
    int& s = m_nSmokeStage;
    // The bound on s is checked in the same condition, and SMOKE_RISE has a sixth entry so that
    // reading it at stage 5 stays inside the array.
    if (100 * health < SMOKE_RISE[s] * full && s < SMOKE_STAGES)
        ++s;
    if (s > 0 && 100 * health >= SMOKE_FALL[s] * full)
        --s;
    if (!m_bSmoking && s > 0)
    {
        m_bSmoking = true;
        // Read once when smoking starts, and clamped to the range that Fields accepts for the
        // stored value.
        m_nSmokeFrames = std::clamp(Service<IGfxFrameCounts>().GetEffectFrameCount(SMOKE_EFFECT), 0, 255);
    }
    // Full health ends the smoke at once, whatever stage was reached.
    if (health >= full)
    {
        m_bSmoking = false;
        s = 0;
    }
}

// The base class works out the damage; this override returns it unchanged and only updates the
// smoke. The health passed on is what will be left after the blow, as the damage has not been
// taken off yet. A blow that leaves no health does not touch the smoke.
int CMilitaryBuildingRole::AdjustDamage(int attack)
{
    const int damage = IBuildingRole::AdjustDamage(attack);
    const CBuilding* building = GetBuilding(m_wBuildingId);
    if (damage > 0 && building != nullptr && !building->HasStateFlags(EntityFlag::KILLED) &&
        building->GetHealth() - damage > 0)
        UpdateSmokeStage(building->GetHealth() - damage);
    return damage;
}

// The periodic step, which schedules its own successor at the end; without that last call the
// building would stop healing and calling soldiers.
void CMilitaryBuildingRole::LogicUpdate(CBuilding& building)
{
    const int health = building.GetHealth();
    // The random draw is made only while health is missing. HEAL_CHANCE is 21626 of 65536, so a
    // damaged building gains one point in about a third of its updates.
    if (health < m_pInfo->m_byHitpoints && GameRandomDraw() < HEAL_CHANCE)
    {
        building.SetHealth(health + 1);
        UpdateSmokeStage(health + 1);
    }
    // Nobody is sent out while an enemy is near, even if more soldiers are inside than wanted.
    if (!IsUnderThreat(building))
        SendOutSurplus(building);
    CallSoldiers(building);
    if (building.HasStateFlags(BuildingFlag::SELECTED))
        FillDialogInfo(building, true);
    building.ScheduleUpdate(UPDATE_TICKS);
}

// Sends out at most one soldier per call, so a large surplus leaves over several updates. Low
// soldiers go first, and the search runs from the last place backwards.
void CMilitaryBuildingRole::SendOutSurplus(CBuilding& building)
{
    auto lastHolding = [&](bool top, bool skipDefender) {
        for (int i = int(m_vPlaces.size()) - 1; i >= 0; --i)
        {
            const uint16_t id = m_vPlaces[size_t(i)];
            if (id != 0 && IsTopPlace(i) == top && !(skipDefender && id == m_wDefender))
                return i;
        }
        return -1;
    };
    int place = -1;
    if (m_byLowPresent > m_byLowWanted)
    {
        // The defender is passed over here. If he is the only low soldier, a top soldier may go
        // instead, provided the top places have a surplus too.
        place = lastHolding(false, true);
        if (place < 0 && m_byTopPresent > m_byTopWanted)
            place = lastHolding(true, true);
    }
    else if (m_byTopPresent > m_byTopWanted)
    {
        place = lastHolding(true, false);
    }
    if (place < 0)
        return;
    // Read before the soldier leaves, to choose which kind of places needs its gap closed.
    const bool top = IsTopPlace(place);
    SoldierLeaves(building, place);
    if (top)
        ResortTopPlaces();
    else
        CompactLowPlaces();
}

// Turns a garrisoned soldier back into a free one standing near the door. It leaves the gap in the
// list as it is, so callers can walk the places by index and tidy up afterwards.
void CMilitaryBuildingRole::SoldierLeaves(CBuilding& building, int place)
{
    // Place, count and defender are put right before the settler is looked up, so the bookkeeping
    // also holds when he no longer exists.
    const int id = m_vPlaces[size_t(place)];
    m_vPlaces[size_t(place)] = 0;
    uint8_t& present = IsTopPlace(place) ? m_byTopPresent : m_byLowPresent;
    if (present > 0)
        --present;
    if (id == m_wDefender)
        m_wDefender = 0;
    CSettler* soldier = SettlerWorld::LookUpSettler(id);
    if (soldier == nullptr || g_pSettlerMgr == nullptr)
        return;
    // Events and schedule of the tower role are dropped before the role is replaced, so that
    // nothing meant for the old role reaches the new one.
    soldier->ClearEvents();
    soldier->Unschedule();
    // The category is rebuilt from the settler type, and FIGHTER comes back, which TakeInSoldier
    // had removed.
    soldier->ClearStateFlags(EntityFlag::CATEGORY_MASK);
    soldier->SetStateFlags(uint32_t(GetSettlerCategory(soldier->GetType())) | FIGHTER);
    soldier->SetRole(true, g_pSettlerMgr->CreateRole(soldier->GetRace(), soldier->GetType()));
    g_pSettlerMgr->PlaceSettlerNear(id, DoorX(building), DoorY(building));
    soldier->ClearStateFlags(EntityFlag::OFF_MAP);
    soldier->SetStateFlags(LEFT_BUILDING);
    // Done after the settler has his new position and is no longer marked as off the map.
    UpdateEntityGridPos(soldier);
    Service<IGameSession>().OnAIEvent(AI_SOLDIER_LEFT, building.GetPlayer(), id, building.GetId());
}

// Calls at most one soldier of each kind per update. Both parts use the emptiness found at the
// start, because the first part changes the counts it depends on.
void CMilitaryBuildingRole::CallSoldiers(CBuilding& building)
{
    const bool empty = IsEmpty();
    if (m_byLowPresent + m_byLowComing < m_byLowWanted || empty)
    {
        if (CallSoldier(building, LOW_CATEGORY))
        {
            ++m_byLowComing;
            // The soldier called for an empty building becomes a wish as well; otherwise he would
            // be surplus on arrival and be sent out again.
            if (empty)
                m_byLowWanted = 1;
        }
    }
    // For an empty building a bowman is tried only if no swordsman could be called, so that one
    // soldier comes and not two.
    if (m_byTopPresent + m_byTopComing < m_byTopWanted || (empty && m_byLowComing == 0))
    {
        if (CallSoldier(building, TOP_CATEGORY))
        {
            ++m_byTopComing;
            if (empty)
                m_byTopWanted = 1;
        }
    }
    // Reached with nobody inside and nobody on the way, so the warning is repeated at each update
    // until someone can be called.
    if (m_byTopPresent + m_byLowPresent + m_byTopComing + m_byLowComing == 0)
        WarnLocal(building, TEXT_NO_SOLDIERS);
}

// Tries soldiers already linked to this building first, then free ones in growing distance.
// Returns whether one was assigned; the caller raises the coming count.
bool CMilitaryBuildingRole::CallSoldier(CBuilding& building, int category)
{
    if (g_pSettlerMgr == nullptr)
        return false;
    if (g_pSettlerMgr->AssignLinkedSoldier(building.GetId(), category) != 0)
        return true;
    const int first = category == TOP_CATEGORY ? SETTLER_BOWMAN_03 : SETTLER_SWORDSMAN_03;
    // All three types are tried at one distance before the next, starting with the highest type
    // value. A lower type within 20 is therefore taken before a higher one found only at 40.
    for (const int distance : {20, 40, 80})
        for (int type = first; type > first - 3; --type)
            if (g_pSettlerMgr->AssignNearestFreeSettler(building.GetId(), type, distance) != 0)
                return true;
    return false;
}

// Changes the wanted counts only; soldiers are called or sent out by later updates. Raising a
// single wish goes through CanReserveSoldierPlace instead.
void CMilitaryBuildingRole::HandleEvent(CBuilding& building, const CEntityEvent& event)
{
    if (event.m_iType == BuildingEvent::MAN_FULLY)
    {
        m_byTopWanted = uint8_t(CountPlaces(true));
        m_byLowWanted = uint8_t(CountPlaces(false));
    }
    else if (event.m_iType == BuildingEvent::CHANGE_MANNING)
    {
        const int kind = event.m_aiArgs[0];
        const int amount = event.m_aiArgs[1];
        // A negative amount means reducing the garrison to one soldier, a low one if possible.
        // With 2 low and 1 top present, low wanted becomes 1 and top wanted 0.
        if (amount < 0)
        {
            // The one soldier kept is chosen from those present or on their
            // way before the called ones are sent away.
            const bool low = m_byLowPresent > 0 || (m_byLowComing > 0 && m_byTopPresent == 0);
            const bool top = m_byTopPresent > 0 || m_byTopComing > 0;
            CancelCalledSoldiers(building);
            m_byLowWanted = low ? 1 : 0;
            m_byTopWanted = !low && top ? 1 : 0;
        }
        else if (kind != 0)
        {
            // The last wish of a kind can be dropped only if the other kind is wanted and has a
            // soldier inside, so the building is not left without a garrison. Top 1, low 1 with no
            // swordsman present yet stays as it is.
            if (m_byTopWanted > 1 || (m_byTopWanted == 1 && m_byLowWanted > 0 && m_byLowPresent > 0))
                --m_byTopWanted;
        }
        else if (m_byLowWanted > 1 || (m_byLowWanted == 1 && m_byTopWanted > 0 && m_byTopPresent > 0))
        {
            --m_byLowWanted;
        }
    }
    building.SetStateFlags(BuildingFlag::RUN_ROLE_AFTER_EVENT);
}

// The event must go out before the list is cleared, since the list names those who receive it.
// Soldiers already on a place are not affected.
void CMilitaryBuildingRole::CancelCalledSoldiers(CBuilding& building)
{
    building.PostEventToInhabitants(CEntityEvent::Voided(building.GetId()));
    building.GetInhabitants().ClearAndUnlink();
    m_byTopComing = m_byLowComing = 0;
}

// Lowers the coming count that matches the settler's category. The guards against zero matter
// because the counts are unsigned bytes and would wrap to 255.
void CMilitaryBuildingRole::OnInhabitantRemoved(CBuilding& building, int settlerId)
{
    // A soldier that dies on its way is still in the table while its death
    // is handled, with its category.
    const IEntity* settler = g_pMapObjectMgr ? g_pMapObjectMgr->GetEntity(settlerId) : nullptr;
    if (settler == nullptr || settler->GetKind() != EntityKind::SETTLER)
        return;
    const int category = Category(*settler);
    if (category == TOP_CATEGORY && m_byTopComing > 0)
        --m_byTopComing;
    else if (category == LOW_CATEGORY && m_byLowComing > 0)
        --m_byLowComing;
    // The settler belongs to another player than the building, so the remaining called soldiers
    // are dismissed as well.
    if (settler->GetPlayer() != building.GetPlayer())
    {
        CancelCalledSoldiers(building);
        ShowDoorGuard();
    }
}

// Sets drawing offset, direction and tower task for a soldier on a place. A negative place means
// looking it up by id. Direction 0 or more is used as given, -1 takes the direction of the place,
// and -2 does so only if the soldier is waiting, so a busy one keeps his facing.
void CMilitaryBuildingRole::PlaceSoldier(int soldierId, int place, int direction, bool hidden)
{
    CSettler* soldier = SettlerWorld::LookUpSettler(soldierId);
    CTowerSoldier* role = soldier ? TowerRoleOf(*soldier) : nullptr;
    if (role == nullptr)
        return;
    if (place < 0)
        place = FindPlaceOf(soldierId);
    if (place < 0)
        return;
    const SSettlerPlace& p = m_pInfo->m_aSettler[size_t(place)];
    if (hidden)
        role->SetDrawOffset(0, 0);
    else
        role->SetDrawOffset(float(p.m_iX), float(p.m_iY));
    if (direction >= 0)
        soldier->m_byDirection = uint8_t(direction);
    else if (direction == -1 || role->GetTaskCode() == TaskCode::WAIT)
        soldier->m_byDirection = p.m_byDirection;
    // Low places keep PLACE_NONE. Among the top places the first one is the stone thrower's, the
    // others are archers'; a hidden soldier counts as door guard whatever his place.
    int kind = CTowerSoldier::PLACE_NONE;
    if (hidden)
        kind = CTowerSoldier::PLACE_DOOR_GUARD;
    else if (p.m_bTop)
        kind = place == m_pInfo->m_byFirstTopSettler ? CTowerSoldier::PLACE_STONE_THROWER : CTowerSoldier::PLACE_ARCHER;
    role->SetTowerPlace(place, kind, soldier->m_byDirection);
}

// Fills the first top place when it is empty, by moving one soldier there from another top place.
// Other gaps among the top places remain.
void CMilitaryBuildingRole::ResortTopPlaces()
{
    const int first = m_pInfo->m_byFirstTopSettler;
    if (first == SBuildingInfo::NO_TOP_SETTLER || first >= int(m_vPlaces.size()) || m_vPlaces[size_t(first)] != 0)
        return;
    int best = -1;
    int bestType = -1;
    for (int i = 0; i < int(m_vPlaces.size()); ++i)
    {
        const CSettler* s = IsTopPlace(i) ? SettlerWorld::LookUpSettler(m_vPlaces[size_t(i)]) : nullptr;
        // The highest type wins, and with equal types the later place, because the comparison
        // includes equality.
        if (s != nullptr && s->GetType() >= bestType)
        {
            best = i;
            bestType = s->GetType();
        }
    }
    if (best < 0)
        return;
    m_vPlaces[size_t(first)] = m_vPlaces[size_t(best)];
    m_vPlaces[size_t(best)] = 0;
    PlaceSoldier(m_vPlaces[size_t(first)], first, -2, false);
}

// Moves low soldiers forward until the gaps lie at the end. Low places holding 0, 7, 9 become 7,
// 0, 9 and then 7, 9, 0.
void CMilitaryBuildingRole::CompactLowPlaces()
{
    for (int i = 0; i < int(m_vPlaces.size()); ++i)
    {
        if (IsTopPlace(i) || m_vPlaces[size_t(i)] == 0)
            continue;
        const int free = FindFreePlace(false);
        if (free < 0 || free > i)
            continue;
        const int id = m_vPlaces[size_t(i)];
        m_vPlaces[size_t(free)] = uint16_t(id);
        m_vPlaces[size_t(i)] = 0;
        // The defender stays hidden when his place changes, so he is not drawn on the building
        // while he stands at the door.
        PlaceSoldier(id, free, -1, id == m_wDefender);
    }
}

// Sorts out an arrival: a defender coming back, the first soldier who occupies the building, or
// one more for the garrison. False means the settler was not accepted.
bool CMilitaryBuildingRole::OnWorkerArrived(CBuilding& building, int settlerId)
{
    CSettler* soldier = SettlerWorld::LookUpSettler(settlerId);
    if (soldier == nullptr)
        return false;
    // The defender's id now belongs to another player's settler, so he must not get back to his
    // place; he is killed instead.
    if (soldier->GetPlayer() != building.GetPlayer() && settlerId == m_wDefender)
    {
        if (g_pSettlerMgr != nullptr)
            g_pSettlerMgr->KillSettler(settlerId);
        TraceF("[MM] Settler tried to turn into enemy guard!\n");
        return false;
    }
    // Occupy runs only while nobody holds the building, and it sets m_bWorkerPresent itself. It
    // returns true just when the building is to be destroyed rather than held.
    if (m_bWorkerPresent || !Occupy(building, *soldier))
    {
        // A returning defender still has his place in the list; taking him in again would give him
        // a second one and raise the present count twice.
        if (settlerId == m_wDefender)
            TakeBackDefender(building, true);
        else
            TakeInSoldier(building, *soldier);
        return true;
    }
    if (g_pSettlerMgr != nullptr)
        g_pSettlerMgr->KillSettler(settlerId);
    building.Damage(DARK_TRIBE_DAMAGE);
    return true;
}

// Moves a soldier from the list of those on their way to a free place of his category. A settler
// of any other category is treated like one who finds no place.
void CMilitaryBuildingRole::TakeInSoldier(CBuilding& building, CSettler& soldier)
{
    const int id = soldier.GetId();
    RemoveInhabitantFrom(building, id);
    const int category = Category(soldier);
    const bool top = category == TOP_CATEGORY;
    const int place = category == TOP_CATEGORY || category == LOW_CATEGORY ? FindFreePlace(top) : -1;
    if (place < 0)
    {
        // Every place of its kind is taken: the soldier stays outside.
        TraceF("building %d: no free place for soldier %d\n", building.GetId(), id);
        if (g_pSettlerMgr != nullptr)
            g_pSettlerMgr->PlaceSettlerNear(id, DoorX(building), DoorY(building));
        soldier.ClearStateFlags(EntityFlag::OFF_MAP);
        soldier.SetStateFlags(LEFT_BUILDING);
        UpdateEntityGridPos(&soldier);
        return;
    }
    // The tower role must be set before PlaceSoldier, which does nothing for a settler with
    // another role.
    soldier.SetRole(true, std::make_unique<CTowerSoldier>());
    soldier.GetRole()->SetHomeBuilding(building.GetId());
    soldier.SetPosition(building.GetPosition());
    soldier.StartDefaultJobList();
    soldier.ClearStateFlags(HOME_LINKED | FIGHTER);
    m_vPlaces[size_t(place)] = uint16_t(id);
    PlaceSoldier(id, place, -1, false);
    uint8_t& present = top ? m_byTopPresent : m_byLowPresent;
    uint8_t& coming = top ? m_byTopComing : m_byLowComing;
    ++present;
    // An arrival who was not counted as coming leaves the count at zero instead of wrapping it.
    if (coming > 0)
        --coming;
}

// Makes the soldier's player the holder of the building and changes its owner if needed. Returns
// true if the building cannot be held and must be destroyed, false if the soldier may go in.
bool CMilitaryBuildingRole::Occupy(CBuilding& building, CSettler& soldier)
{
    // The Dark Tribe cannot hold another people's building; its own
    // fortress takes its soldiers in.
    if (soldier.GetRace() == PEOPLE_DARK && building.GetRace() != PEOPLE_DARK)
        return true;
    m_bWorkerPresent = true;
    // While map buildings are being loaded only the military radius is marked; messages, territory
    // and door guard are left out.
    if (GetBuildingMgr().IsLoadingMapBuildings())
    {
        g_WorldManager.MarkMilitaryRadius(building.GetX(), building.GetY(), building.GetBuildingType(), building.GetPlayer());
        return false;
    }
    // The old guard goes before the owner can change, and the new one is created at the end, when
    // the building already has its final owner.
    RemoveDoorGuard();
    const int id = building.GetId();
    const int owner = building.GetPlayer();
    const int newOwner = soldier.GetPlayer();
    IGameSession& game = Service<IGameSession>();
    if (newOwner == owner)
    {
        game.OnAIEvent(AI_OCCUPIED, owner, id, 0);
        game.NotifyPlayerRecord(RECORD_OCCUPIED, owner, id);
    }
    else
    {
        RequireMapObjectMgr().RenewEntitySerial(id);
        // Must come before ChangeOwner: WarnLocal compares the building's player with the local
        // one, and the message is for the player who loses the building.
        WarnLocal(building, TEXT_CAPTURED);
        game.NotifyPlayerRecord(RECORD_CAPTURED, owner, id);
        if (owner == LocalPlayer)
            building.ClearSelectionFlags();
        GetBuildingMgr().ChangeOwner(id, newOwner);
        g_WorldManager.SetMovingEntityId(building.GetMapIndex(), 0);
        // The building's footprint and its entry at the map index are taken off while the
        // territory is recalculated for the new owner, and put back afterwards.
        building.RemoveFootprint();
        g_WorldManager.RecalcTerritoryAround(building.GetX(), building.GetY());
        building.PlaceFootprint();
        g_WorldManager.SetMovingEntityId(building.GetMapIndex(), uint16_t(id));
        Service<IStatistic>().CountBuildingConquered(newOwner, owner, building.GetType());
        game.OnAIEvent(AI_CAPTURED, newOwner, id, owner);
    }
    g_WorldManager.RecalcTerritoryAround(building.GetX(), building.GetY());
    CreateDoorGuard(building, false);
    return false;
}

// Handles the loss of the door guard, of a soldier inside or of one on his way. An id that fits
// none of these goes the last way too.
void CMilitaryBuildingRole::OnWorkerLost(int settlerId)
{
    CBuilding* building = GetBuilding(m_wBuildingId);
    if (building == nullptr || settlerId == 0)
        return;
    if (settlerId == m_wDoorGuard)
    {
        m_wDoorGuard = 0;
        SetGuardAnimation(false);
        ChooseDefender(*building);
        return;
    }
    const int place = FindPlaceOf(settlerId);
    if (place < 0)
    {
        // A soldier on its way: taking it off the list lowers its count.
        building->RemoveInhabitant(settlerId);
        return;
    }
    // Freed before the places are tidied: ResortTopPlaces does nothing while the first top place
    // is taken, and CompactLowPlaces would move the lost soldier.
    m_vPlaces[size_t(place)] = 0;
    if (IsTopPlace(place))
    {
        if (m_byTopPresent > 0)
            --m_byTopPresent;
        ResortTopPlaces();
    }
    else
    {
        if (m_byLowPresent > 0)
            --m_byLowPresent;
        CompactLowPlaces();
    }
    if (settlerId == m_wDefender)
    {
        m_wDefender = 0;
        // Chosen after the places have been tidied, so the choice is made from the final order.
        ChooseDefender(*building);
    }
}

// Empties the building with its soldiers alive. The defender is taken back first, while his place
// is still in the list.
void CMilitaryBuildingRole::ReleaseWorker(CBuilding& building)
{
    TakeBackDefender(building, false);
    RemoveDoorGuard();
    for (int i = 0; i < int(m_vPlaces.size()); ++i)
        if (m_vPlaces[size_t(i)] != 0)
            SoldierLeaves(building, i);
}

// Unlike ReleaseWorker, the soldiers inside die with the building.
void CMilitaryBuildingRole::OnDestroyed(CBuilding& building)
{
    Service<IStatistic>().CountMilitaryBuildingLost(building.GetPlayer());
    TakeBackDefender(building, false);
    RemoveDoorGuard();
    for (uint16_t& id : m_vPlaces)
    {
        CSettler* soldier = SettlerWorld::LookUpSettler(id);
        // The place and the soldier's home are cleared before KillEntity, so anything that handles
        // the death finds no link between the two.
        id = 0;
        if (soldier == nullptr)
            continue;
        soldier->GetRole()->SetHomeBuilding(0);
        soldier->ClearStateFlags(EntityFlag::VISIBLE);
        RequireMapObjectMgr().KillEntity(soldier->GetId(), 0);
    }
    m_byTopPresent = m_byLowPresent = 0;
}

// Copies the current state into the dialog's record without changing the role.
void CMilitaryBuildingRole::FillMilitaryInfo(const CBuilding& building, CMilitaryBuildingInfo& record) const
{
    record.Clear();
    record.m_iKind = CMilitaryBuildingInfo::KIND;
    record.m_byBuildingType = uint8_t(building.GetBuildingType());
    record.m_byPeople = uint8_t(building.GetRace());
    record.m_byOccupied = m_bWorkerPresent ? 1 : 0;
    record.m_byStopButton = 0;
    record.m_byWorking = building.HasStateFlags(BuildingFlag::WORK) ? 1 : 0;
    record.m_byWorkAreaButton = 0;
    const CBuildingMgr& mgr = GetBuildingMgr();
    record.m_bySites = CBuildingInfo::CountByte(mgr.GetBuildingAmount(building.GetPlayer(), building.GetType(), 0));
    record.m_byFinished = CBuildingInfo::CountByte(mgr.GetBuildingAmount(building.GetPlayer(), building.GetType(), 1));
    auto fillArea = [&](SInfoPair (&area)[CMilitaryBuildingInfo::SLOTS], bool top) {
        // The slots are written in layers, each from the front: wishes, then soldiers inside, then
        // those on their way. With 3 wanted, 1 present and 1 coming the row shows the soldier, one
        // on the way and one still wanted.
        const int wanted = std::min<int>(top ? m_byTopWanted : m_byLowWanted, CMilitaryBuildingInfo::SLOTS);
        for (int i = 0; i < wanted; ++i)
            area[i] = {CMilitaryBuildingInfo::WANTED, 0};
        int at = 0;
        for (size_t i = 0; i < m_vPlaces.size() && at < CMilitaryBuildingInfo::SLOTS; ++i)
        {
            const CSettler* s = IsTopPlace(int(i)) == top ? SettlerWorld::LookUpSettler(m_vPlaces[i]) : nullptr;
            if (s == nullptr)
                continue;
            area[at++] = {uint8_t(s->GetType()), CMilitaryBuildingInfo::HealthPercent(s->GetHealth(), s->GetMaxHealth())};
        }
        const int end = std::min<int>(at + (top ? m_byTopComing : m_byLowComing), CMilitaryBuildingInfo::SLOTS);
        for (; at < end; ++at)
            area[at] = {CMilitaryBuildingInfo::ON_THE_WAY, 0};
    };
    fillArea(record.m_aTopSlots, true);
    fillArea(record.m_aOtherSlots, false);
}

void CMilitaryBuildingRole::FillDialogInfo(CBuilding& building, bool refresh)
{
    CMilitaryBuildingInfo record;
    FillMilitaryInfo(building, record);
    Service<IBuildingDialogs>().ShowMilitaryBuildingInfo(record, refresh);
}

// Returns one plume for each stage reached, so smoke grows by adding plumes. A small tower of
// people 1 at stage 2 gives effect 80 at (15, -12) and at (-49, -71).
std::vector<SSmokePlume> CMilitaryBuildingRole::GetSmokePlumes(const CBuilding& building) const
{
    std::vector<SSmokePlume> plumes;
    const int people = building.GetRace();
    // Also keeps the table index in range, since the table covers three peoples.
    if (!m_bSmoking || people < 0 || people > 2)
        return plumes;
    const int size = building.GetBuildingType() == BuildingType::GUARDTOWERSMALL ? 1
                     : building.GetBuildingType() == BuildingType::GUARDTOWERBIG ? 2
                                                                                 : 0;
    for (int i = 0; i < std::min(m_nSmokeStage, SMOKE_STAGES); ++i)
    {
        const SSmokePlume& plume = SMOKE_TABLE[people][size][i];
        if (plume.m_sEffect == 0)
            break;
        plumes.push_back(plume);
    }
    return plumes;
}

// The occupation flag in the owner's colour while soldiers hold the building.
void CMilitaryBuildingRole::GetDrawInfo(CBuilding& building, SBuildingDrawInfo& record)
{
    GetFlagDrawInfo(building, record);
}
