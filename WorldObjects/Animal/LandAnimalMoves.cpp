// The land animal's decisions: what to do next, threats, the land it may
// stand on and the direction of its next step.

#include "WorldObjects/Animal/LandAnimal.h"

#include "BaseLib/ServiceSlot.h"
#include "WorldObjects/Animal/AnimalInfo.h"
#include "WorldObjects/Animal/AnimalMgr.h"
#include "WorldObjects/Effects/Effects.h"
#include "WorldCore/EntityGrid.h"
#include "WorldCore/IAIResourceMap.h"
#include "WorldCore/WorldManager.h"
#include "Pathing/BlockQueries.h"
#include "Pathing/PathServices.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/PlayerTables.h"

namespace
{
// The block tests compare with > so a block whose value is exactly 120 does not count as habitat.
constexpr int HABITAT_VALUE = 120;
constexpr uint32_t ALL_CATEGORIES = 0xFFFFFFFFu;
constexpr uint32_t ALL_PLAYERS = 0xFFu;

// The upper four bits of the ground type decide, so the values 16 to 31 all count as grass.
bool IsGrass(int cell) { return (g_WorldManager.GetGroundType(cell) >> 4) == 1; }
bool IsDark(int cell) { return g_WorldManager.HasFlag(cell, CellFlag::DARK_LAND); }

int PosX(int32_t position) { return MapPosX(uint32_t(position)); }
int PosY(int32_t position) { return MapPosY(uint32_t(position)); }

// Adding the count again lifts a negative remainder back into range: with six directions, -1 % 6
// is -1, plus 6 is 5, so the left neighbour of direction 0 is 5.
int Wrap(int direction) { return (direction % DIRECTION_COUNT + DIRECTION_COUNT) % DIRECTION_COUNT; }

// Bit player - 1 stands for a player, so player 3 sets the value 4. Players of the given race are
// left out, which means the animal does not flee from them; a negative race makes all players a
// threat.
uint32_t ThreatMask(int race)
{
    if (race < 0)
        return ALL_PLAYERS;
    uint32_t mask = 0;
    for (int player = 1; player <= MAX_PLAYERS; ++player)
        if (g_aPlayerRecords[player].m_iRace != race)
            mask |= 1u << (player - 1);
    return mask;
}
}  // namespace

bool CLandAnimal::IsOnRightLand() const
{
    // The comparison works in both directions: the two dark bug types must stand on dark land, all
    // other types must not.
    const bool wantsDark = m_byType == AnimalType::DARKBUG || m_byType == AnimalType::DARKBUGBIG;
    return IsDark(GetMapIndex()) == wantsDark;
}

// The cases are tried in order of urgency: death, wrong land, threat, leaving unsuitable ground,
// and then a random choice. A branch that finds a step returns at once, so just idling and
// standing reach AfterStandOrIdle.
void CLandAnimal::ChooseNextAction()
{
    if (m_iState == AnimalState::DYING)
    {
        EnterDeath();
        return;
    }
    if (!IsOnRightLand())
    {
        ++m_iWrongLandCounter;
        // The position is copied before the removal so that the smoke effect needs no member of an
        // animal that has already been taken out.
        const int x = GetX(), y = GetY();
        g_cAnimalMgr.RemoveAnimal(m_wId);
        if (CEffects* effects = CEffects::GetEffects())
            effects->CreateSimpleEffect(AnimalEffect::SMOKE, AnimalEffect::SMOKE_SOUND, x, y, 0, 0, false);
        return;
    }
    m_iWrongLandCounter = 0;
    if (m_pTypeInfo && m_pTypeInfo->m_byRunaway)
    {
        // A calm animal searches for threats at every second decision: the counter goes to 1
        // without a search, then to 2, which searches and resets it. A fleeing animal searches
        // each time, so it calms down as soon as no threat is found.
        ++m_iDecisionCounter;
        if (m_iState == AnimalState::FLEEING || m_iDecisionCounter > 1)
        {
            const bool found = FindThreat();
            m_iDecisionCounter = 0;
            m_iState = found ? AnimalState::FLEEING : AnimalState::WALKING;
        }
        if (m_iState == AnimalState::FLEEING)
        {
            // With no way to flee, control falls through to the habitat test and the random draw,
            // so the animal still gets an action.
            const int direction = ChooseWalkDirection();
            if (direction >= 0)
            {
                StartFlee(false);
                Step(direction);
                return;
            }
        }
    }
    if (!IsHabitatCell(GetX(), GetY()))
    {
        const int direction = ChooseWalkDirection();
        if (direction >= 0)
        {
            StartWalk(false);
            Step(direction);
            ++m_iWalkSteps;
            return;
        }
    }
    // A single draw selects the action: 10000 idles, 30000 stands for 10 to 13, and 50000 tries to
    // walk.
    const uint32_t d = GameRandomDraw();
    if (d < IDLE_DRAW_END)
        StartIdle(true);
    else if (d < STAND_DRAW_END)
        Stand(10 + int(GameRandomDraw() & 3));
    else
    {
        const int direction = ChooseWalkDirection();
        if (direction >= 0)
        {
            StartWalk(false);
            Step(direction);
            ++m_iWalkSteps;
            return;
        }
        Stand(5);
    }
    AfterStandOrIdle();
}

// Counts the idle or stand decisions made on the same cell. The first one on a new cell sets the
// counter to 0, and the 151st repeat there removes the animal. Walking does not come through here,
// so the comparison is with the cell of the last idle or stand.
void CLandAnimal::AfterStandOrIdle()
{
    if (m_iPosition == m_iLastPosition)
    {
        if (++m_iStuckCounter > STUCK_LIMIT)
        {
            g_cAnimalMgr.RemoveAnimal(m_wId);
            return;
        }
    }
    else
        m_iStuckCounter = 0;
    m_iLastPosition = m_iPosition;
}

// The position found is kept in m_iThreatPosition because ChooseFleeDirection takes its bearing
// from it; -1 means no threat.
bool CLandAnimal::FindThreat()
{
    const int radius = m_pTypeInfo ? m_pTypeInfo->m_iSearchRadius : 0;
    const int race = m_pTypeInfo ? m_pTypeInfo->m_iRace : -1;
    m_iThreatPosition = FindNearestSettlerPos(GetX(), GetY(), radius, ALL_CATEGORIES, ThreatMask(race));
    return m_iThreatPosition != -1;
}

bool CLandAnimal::IsHabitatCell(int x, int y) const
{
    if (!g_WorldManager.IsInside(x, y))
        return false;
    const int cell = g_WorldManager.GetCellIndex(x, y);
    const int land = m_pTypeInfo ? m_pTypeInfo->m_iLandType : 0;
    // Land types 1 to 4 need grass that is not dark, whereas the fallback at the end accepts grass
    // even on dark land.
    if (land >= 1 && land <= 4)
        return IsGrass(cell) && !IsDark(cell);
    if (land == AnimalLand::DARK)
        return IsDark(cell);
    if (land == AnimalLand::NEAR_BUILDINGS)
        return !IsDark(cell);
    return IsGrass(cell);
}

// Judges a whole map block, for travel over longer distances, where IsHabitatCell judges the
// single cell of a step.
bool CLandAnimal::IsHabitatBlock(int bx, int by) const
{
    if (bx < 0 || by < 0 || bx >= BLOCK_COLUMNS || by >= BLOCK_COLUMNS)
        return false;
    const SAIResourceMapBlock block = Service<IAIResourceMap>().GetBlock(bx, by);
    const int land = m_pTypeInfo ? m_pTypeInfo->m_iLandType : 0;
    if (land == AnimalLand::NEAR_BUILDINGS)
        return GetEntityGridCell(bx, by).m_awCount[GridList::BUILDINGS] != 0 && block.m_byDarkLandValue == 0;
    // The tree range includes the minimum and excludes the maximum: with limits 5 and 20, 19 trees
    // pass and 20 fail. A minimum of 0 switches off both limits.
    if (m_pTypeInfo && m_pTypeInfo->m_iMinTrees > 0 &&
        (block.m_wTreeCount < m_pTypeInfo->m_iMinTrees || block.m_wTreeCount >= m_pTypeInfo->m_iMaxTrees))
        return false;
    if (land == AnimalLand::DARK)
        return block.m_byDarkLandValue > HABITAT_VALUE;
    return block.m_byLandValue > HABITAT_VALUE;
}

CLandAnimal::ECellClass CLandAnimal::ClassifyCell(int32_t position) const
{
    const int x = PosX(position), y = PosY(position);
    // This must come first, as the cell index is worked out from coordinates that have to be
    // inside the map. The later order matters too: a cell with both a moving entity and an object
    // reports CELL_MOVING.
    if (!g_WorldManager.IsInside(x, y))
        return CELL_OUTSIDE;
    const int cell = g_WorldManager.GetCellIndex(x, y);
    if (g_WorldManager.HasFlag(cell, CellFlag::BLOCKED))
        return CELL_BLOCKED;
    if (g_WorldManager.GetMovingEntityId(cell) != 0)
        return CELL_MOVING;
    if (g_WorldManager.GetStaticObjectId(cell) != 0 ||
        g_WorldManager.GetWalkCountLayer()->GetMoveCost(size_t(cell)) == MoveCost::OBJECT)
        return CELL_OBJECT;
    return CELL_FREE;
}

bool CLandAnimal::IsPassableAndSuited(int32_t position) const
{
    const ECellClass kind = ClassifyCell(position);
    // CELL_OBJECT is let through here, so callers that need an empty cell must also ask
    // ClassifyCell.
    if (kind == CELL_OUTSIDE || kind == CELL_BLOCKED || kind == CELL_MOVING)
        return false;
    return IsHabitatCell(PosX(position), PosY(position));
}

bool CLandAnimal::HasOtherMovingNeighbour(int32_t position) const
{
    for (int d = 0; d < DIRECTION_COUNT; ++d)
    {
        const int32_t next = StepPosition(position, d);
        // The animal's own cell borders every cell it can step to and would otherwise count as a
        // neighbour.
        if (next == m_iPosition || !g_WorldManager.IsInside(PosX(next), PosY(next)))
            continue;
        const uint16_t id = g_WorldManager.GetMovingEntityId(g_WorldManager.GetCellIndex(PosX(next), PosY(next)));
        if (id != 0 && id != m_wId)
            return true;
    }
    return false;
}

// Keeps one direction for five calls: the step count runs 1, 2, 3, 4 and at 5 becomes -1, which
// makes the sixth call choose again. The choice is among directly away from the threat and the
// directions on either side, for example 0, 5 and 1.
int CLandAnimal::ChooseFleeDirection()
{
    if (m_iFleeSteps < 0 || m_iFleeDirection < 0)
    {
        const int away = OppositeDirection(GetPackedDirection(m_iPosition, m_iThreatPosition));
        const int options[3] = {away, Wrap(away - 1), Wrap(away + 1)};
        int free[3];
        int count = 0;
        for (int option : options)
            if (ClassifyCell(StepPosition(m_iPosition, option)) == CELL_FREE)
                free[count++] = option;
        m_iFleeDirection = count == 0 ? away : free[GameRandomDraw() % uint32_t(count)];
        m_iFleeSteps = 0;
    }
    if (++m_iFleeSteps >= FLEE_STEPS)
        m_iFleeSteps = -1;
    return m_iFleeDirection;
}

// Returns -1 to keep the present heading, which holds until nine walking steps are counted. Then a
// suitable block becomes the new home; in an unsuitable one the animal heads for a random suitable
// neighbour block or, failing that, back to its last home.
int CLandAnimal::ChooseTravelDirection()
{
    if (m_iWalkSteps < WALK_STEPS_HOME)
        return -1;
    m_iWalkSteps = 0;
    const int bx = GetX() >> BLOCK_SHIFT, by = GetY() >> BLOCK_SHIFT;
    if (IsHabitatBlock(bx, by))
    {
        m_iHomePosition = m_iPosition;
        return -1;
    }
    int suited[DIRECTION_COUNT];
    int count = 0;
    for (int d = 0; d < DIRECTION_COUNT; ++d)
        if (IsHabitatBlock(bx + g_acDirDx[d], by + g_acDirDy[d]))
            suited[count++] = d;
    if (count > 0)
        return suited[GameRandomDraw() % uint32_t(count)];
    return GetPackedDirection(m_iPosition, m_iHomePosition);
}

// Starts from a wanted direction v and collects candidates in widening stages: ahead and to both
// sides, then behind, then any free cell regardless of habitat. The last stage lets an animal
// leave land that does not suit it.
int CLandAnimal::ChooseWalkDirection()
{
    int v = m_iState == AnimalState::FLEEING ? ChooseFleeDirection() : ChooseTravelDirection();
    if (v < 0)
        v = m_byDirection % DIRECTION_COUNT;
    // This draw is used twice: below STAND_DRAW_END it permits going straight on, and later its
    // remainder picks from the list. With left and right listed, 50001 gives index 1, so right.
    const uint32_t d = GameRandomDraw();
    int list[DIRECTION_COUNT];
    int count = 0;
    auto add = [&](int direction) {
        for (int i = 0; i < count; ++i)
            if (list[i] == direction)
                return;
        list[count++] = direction;
    };
    const int left = Wrap(v - 1), right = Wrap(v + 1);
    const int32_t leftPos = StepPosition(m_iPosition, left);
    if (IsPassableAndSuited(leftPos) && !HasOtherMovingNeighbour(leftPos))
        add(left);
    const int32_t straightPos = StepPosition(m_iPosition, v);
    if (d < STAND_DRAW_END && IsPassableAndSuited(straightPos) && !HasOtherMovingNeighbour(straightPos))
    {
        if (ClassifyCell(straightPos) == CELL_FREE)
            return v;
        add(v);
    }
    const int32_t rightPos = StepPosition(m_iPosition, right);
    if (IsPassableAndSuited(rightPos) && !HasOtherMovingNeighbour(rightPos))
        add(right);
    if (count == 0)
        for (int k = 2; k <= 4; ++k)
            if (IsPassableAndSuited(StepPosition(m_iPosition, Wrap(v + k))))
                add(Wrap(v + k));
    if (count == 0)
        for (int direction = 0; direction < DIRECTION_COUNT; ++direction)
        {
            const int32_t target = StepPosition(m_iPosition, direction);
            if (ClassifyCell(target) != CELL_FREE)
                continue;
            const int cell = g_WorldManager.GetCellIndex(PosX(target), PosY(target));
            if (IsCellPassable(cell) && IsCellUnoccupied(cell))
                add(direction);
        }
    if (count == 0)
        return -1;
    bool inList = false;
    for (int i = 0; i < count; ++i)
        inList = inList || list[i] == v;
    // v survives when it is listed and the draw allowed it, as with a straight cell that holds an
    // object.
    if (d >= STAND_DRAW_END || !inList)
        v = list[d % uint32_t(count)];
    // The candidates from behind and from the last stage were not tested for moving neighbours
    // before, so the test is made here for the final choice.
    return HasOtherMovingNeighbour(StepPosition(m_iPosition, v)) ? -1 : v;
}
