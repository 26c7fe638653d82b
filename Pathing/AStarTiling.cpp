/*
 * Searches for a route over the graph of linked map tiles and writes it as waypoints, a single
 * position or just a cost. FindPath turns both positions into tiles, lets SelectMode translate the
 * flags into exclusion masks, a step cost rule and a result builder, and then expands tiles in
 * order of cost so far plus distance to the goal. Once the goal tile is met, BuildResult walks the
 * parent links back towards the start. Everything between these steps travels through g_Search, so
 * searches must not overlap or nest, and the builders are valid only directly after the loop that
 * filled the nodes.
 */
#include "Pathing/AStarTiling.h"

#include <cstring>

#include "Pathing/PathServices.h"
#include "Pathing/PathTrace.h"
#include "Pathing/SearchHeap.h"
#include "Pathing/Tiling.h"

namespace
{
constexpr int TILE_COUNT = CTiles::TILE_COUNT;
constexpr int MAX_WALK_BACK = 32768;
// Also the last row of the state mask tables, where all four kinds are excluded.
constexpr uint8_t STATE_REJECT = 7;
constexpr int FALLBACK_RANGE = 80;
constexpr int SPARSE_SPACING = 40;

// Exclusion masks of the plain modes (kind bits 26 coast, 27 clearance,
// 28 land, 29 water).
constexpr uint32_t EXCLUDE_FOR_LAND = 0x2C000000;
constexpr uint32_t EXCLUDE_FOR_WATER = 0x1C000000;
constexpr uint32_t EXCLUDE_FOR_CLEARANCE = 0x34000000;
constexpr uint32_t EXCLUDE_ALL = 0x3C000000;
constexpr uint32_t TERRITORY_BITS = 0x1FF0;

// The row is the state of the tile being left and limits the tiles it may lead to. Row 0 bars all
// but land, row 1 admits coast as well, and row 2, reached by stepping on a coast tile, bars all
// but water.
constexpr uint32_t TO_WATER_MASKS[8] = {0x2C000000, 0x28000000, 0x1C000000, EXCLUDE_ALL,
                                        EXCLUDE_ALL, EXCLUDE_ALL, EXCLUDE_ALL, EXCLUDE_ALL};
// Rows 0 to 2 work as above. Row 3, on the water, admits water and coast; row 4, on the far coast,
// and row 5, beyond it, go back to land only.
constexpr uint32_t ACROSS_WATER_MASKS[8] = {0x2C000000, 0x28000000, 0x1C000000, 0x18000000,
                                            0x2C000000, 0x2C000000, EXCLUDE_ALL, EXCLUDE_ALL};

enum class EStep { PLAIN, DANGER, COST_OWN, COST_SAFE };
enum class EBuilder { DEFAULT, SPARSE, COST_ONLY, COAST, CROSSING };
enum class ETransition { NONE, TO_WATER, ACROSS_WATER };

// A node's contents are left over from earlier searches until its visited bit is set, so test that
// bit before reading them. The field order matters because FindPath fills nodes with positional
// initialisers.
struct SNode
{
    int32_t m_iCost;
    uint16_t m_wParent;
    uint8_t m_bClosed;
    uint8_t m_byState;
};

// The search's work memory, sized for the whole tile id space and reused by
// every search; only the visited bits are cleared per call.
struct STileSearch
{
    uint32_t m_auVisited[TILE_COUNT / 32];
    SNode m_aNodes[TILE_COUNT];
    TSearchHeap<TILE_COUNT> m_Heap;

    // Set up at the start of each call.
    uint32_t m_auMask[8];
    ETransition m_eTransition;
    EStep m_eStep;
    EBuilder m_eBuilder;
    int m_iPlayer;
    int m_iTeam;
    uint32_t m_uHostile;
    uint16_t m_wStart;
    uint16_t m_wGoal;
    uint16_t m_wGoalWalkSector;
    // The exact position asked for, while m_wGoal is only the tile containing it. Distances to the
    // goal and the final waypoint use this one.
    int32_t m_iGoal;

    bool IsVisited(uint16_t t) const { return (m_auVisited[t >> 5] >> (t & 31)) & 1; }
    void MarkVisited(uint16_t t) { m_auVisited[t >> 5] |= 1u << (t & 31); }
};

STileSearch g_Search;

int Distance(uint32_t a, uint32_t b)
{
    return GetHexDistance(MapPosX(b) - MapPosX(a), MapPosY(b) - MapPosY(a));
}

uint32_t TilePosition(uint16_t tile) { return g_Tiling.GetTile(tile).m_uPosition; }
uint32_t TileKindWord(uint16_t tile) { return g_Tiling.GetTile(tile).m_uKind; }

// The base cost is the distance between the two tiles' positions, doubled on a SLOW target and at
// least 1; the step rule then scales it. The two cost modes shift it down and can reach 0.
int StepCost(uint16_t from, uint16_t to)
{
    const STile& target = g_Tiling.GetTile(to);
    const int d = Distance(TilePosition(from), target.m_uPosition);
    int c = (target.m_uKind & TileKind::SLOW) ? 2 * d : d;
    if (c < 1)
        c = 1;
    switch (g_Search.m_eStep)
    {
    case EStep::PLAIN:
        return c;
    case EStep::DANGER:
    {
        // Strength of the others in the block; counters that read below
        // zero (wrapped or out of step) count as no strength, so the cost
        // never drops below the plain one.
        int s = GetForeignStrength(target.m_uPosition, g_Search.m_iTeam);
        if (s < 0)
            s = 0;
        // Strength 16 doubles the cost and 48 or more fixes it at four times: with c = 10,
        // strength 16 gives 10 * 32 / 16 = 20.
        return s < 48 ? c * (s + 16) / 16 : 4 * c;
    }
    case EStep::COST_OWN:
        // Ownership is tested first, so a player's own tile stays cheap even beside hostile
        // blocks. A base cost of 9 becomes 4 on own land, 18 near hostile owners and 9 elsewhere.
        if (CTiles::GetOwner(target.m_uKind) == g_Search.m_iPlayer)
            return c >> 1;
        if (g_Tiling.GetBlockOwnersAround(CTilesEx::BlockIndex(target.m_uPosition)) & g_Search.m_uHostile)
            return c << 1;
        return c;
    case EStep::COST_SAFE:
        if (g_Tiling.GetBlockOwnersAround(CTilesEx::BlockIndex(target.m_uPosition)) & g_Search.m_uHostile)
            return c;
        return c >> 2;
    }
    return c;
}

// Gives the state a route has after entering the tile. The crossing mode counts 1 land, 2 coast, 3
// water, 4 far coast, 5 land again, and the step from 4 to 5 is accepted only into the goal's walk
// sector. The goal tile itself never passes through here, because FindPath returns on it first.
uint8_t NextState(uint8_t state, uint16_t tile)
{
    const uint32_t kind = TileKindWord(tile);
    const bool coast = (kind & TileKind::COAST) != 0;
    switch (g_Search.m_eTransition)
    {
    case ETransition::NONE:
        return state;
    case ETransition::TO_WATER:
        switch (state)
        {
        case 0: return 1;
        case 1: return coast ? 2 : 1;
        case 2: return 2;
        default: return STATE_REJECT;
        }
    case ETransition::ACROSS_WATER:
        switch (state)
        {
        case 0: return 1;
        case 1: return coast ? 2 : 1;
        case 2: return 3;
        case 3: return coast ? 4 : 3;
        case 4:
            return CTiles::WalkSector(g_Tiling.GetTile(tile).m_uSector) == g_Search.m_wGoalWalkSector ? 5
                                                                                                     : STATE_REJECT;
        case 5: return 5;
        default: return STATE_REJECT;
        }
    }
    return state;
}

void SelectMode(uint32_t flags)
{
    STileSearch& s = g_Search;
    const int mode = int((flags & TileSearch::MODE_MASK) >> TileSearch::MODE_SHIFT);
    const int v = int(flags & TileSearch::PLAYER_MASK);
    s.m_iPlayer = v;
    s.m_iTeam = GetPlayerTeam(v);
    s.m_uHostile = GetPlayerHostileMask(v);
    s.m_eTransition = ETransition::NONE;
    s.m_eStep = (flags & TileSearch::DANGER) ? EStep::DANGER : EStep::PLAIN;
    s.m_eBuilder = (flags & TileSearch::SPARSE) ? EBuilder::SPARSE : EBuilder::DEFAULT;

    uint32_t mask = EXCLUDE_FOR_LAND;
    // Flips the player's own bit out of the territory bits, leaving the others as exclusions: for
    // player 2, 0x40 ^ 0x1FF0 = 0x1FB0.
    const uint32_t ownOnly = (flags & TileSearch::OWN_TERRITORY) ? ((0x10u << v) ^ TERRITORY_BITS) : 0;
    switch (mode)
    {
    case TileSearch::MODE_LAND: mask = EXCLUDE_FOR_LAND | ownOnly; break;
    case TileSearch::MODE_WATER: mask = EXCLUDE_FOR_WATER | ownOnly; break;
    case TileSearch::MODE_CLEARANCE: mask = EXCLUDE_FOR_CLEARANCE | ownOnly; break;
    // The two transition modes return early because their masks differ by state. They replace the
    // SPARSE builder and ignore OWN_TERRITORY, but a DANGER step cost stays in force.
    case TileSearch::MODE_TO_WATER:
        std::memcpy(s.m_auMask, TO_WATER_MASKS, sizeof s.m_auMask);
        s.m_eTransition = ETransition::TO_WATER;
        s.m_eBuilder = EBuilder::COAST;
        return;
    case TileSearch::MODE_ACROSS_WATER:
        std::memcpy(s.m_auMask, ACROSS_WATER_MASKS, sizeof s.m_auMask);
        s.m_eTransition = ETransition::ACROSS_WATER;
        s.m_eBuilder = EBuilder::CROSSING;
        return;
    case TileSearch::MODE_COST_OWN:
        s.m_eStep = EStep::COST_OWN;
        s.m_eBuilder = EBuilder::COST_ONLY;
        break;
    case TileSearch::MODE_COST_SAFE:
        s.m_eStep = EStep::COST_SAFE;
        s.m_eBuilder = EBuilder::COST_ONLY;
        break;
    case TileSearch::MODE_ALLIED:
        // The shift by 5 never reaches bit 4, so tiles with that bit remain excluded whatever the
        // allies mask holds.
        mask = EXCLUDE_FOR_LAND | ((GetPlayerAlliesMask(v) << 5) ^ TERRITORY_BITS);
        break;
    }
    // Without a transition the state stays 0; filling all rows keeps the lookup by state the same
    // for every mode.
    for (uint32_t& m : s.m_auMask)
        m = mask;
}

// Writes the positions of the tiles from `tile` back to the start tile
// (exclusive); false when the parent chain does not end.
bool PushAncestors(uint16_t tile, SAStarPath& result)
{
    for (int steps = 0; tile != g_Search.m_wStart; ++steps)
    {
        if (steps > MAX_WALK_BACK)
            return false;
        result.Push(int32_t(TilePosition(tile)));
        tile = g_Search.m_aNodes[tile].m_wParent;
    }
    return true;
}

int BuildDefault(SAStarPath& result, int32_t goal, uint16_t goalTile)
{
    result.m_iTarget = goal;
    result.m_iCost = g_Search.m_aNodes[goalTile].m_iCost;
    // The exact goal goes in instead of its tile's position, so the walk back begins at the goal
    // tile's parent. Pushing from the goal end leaves the waypoint nearest to the start as the
    // most recent.
    result.Push(goal);
    if (goalTile == g_Search.m_wStart || PushAncestors(g_Search.m_aNodes[goalTile].m_wParent, result))
        return TileSearch::FOUND;
    PathTrace("AStarTiling::DefaultConstructPath(): Endless loop detected!");
    result.Reset();
    return TileSearch::FAILED;
}

int BuildSparse(SAStarPath& result, int32_t goal, uint16_t goalTile)
{
    result.m_iTarget = goal;
    result.m_iCost = g_Search.m_aNodes[goalTile].m_iCost;
    result.Push(goal);
    uint32_t previous = uint32_t(goal);
    int sum = 0;
    uint16_t tile = g_Search.m_aNodes[goalTile].m_wParent;
    for (int steps = 0; goalTile != g_Search.m_wStart && tile != g_Search.m_wStart; ++steps)
    {
        if (steps > MAX_WALK_BACK)
        {
            PathTrace("AStarTiling::DefaultConstructPath(): Endless loop detected!");
            result.Reset();
            return TileSearch::FAILED;
        }
        const uint32_t position = TilePosition(tile);
        sum += Distance(previous, position);
        previous = position;
        // Tiles are skipped until the distance walked exceeds 40. With gaps of 15 the sums are 15,
        // 30 and 45, so the third tile is written and counting starts again at 0.
        if (sum > SPARSE_SPACING)
        {
            result.Push(int32_t(position));
            sum = 0;
        }
        tile = g_Search.m_aNodes[tile].m_wParent;
    }
    // Removes the waypoint closest to the start, but only if at least two remain: goal, A, B
    // becomes goal, A.
    if (result.m_iStored > 2)
        result.DropMostRecent();
    return TileSearch::FOUND;
}

// Finds the last coast tile of the route by walking back from the goal, and returns it as the only
// waypoint with cost 0. Both failures leave before anything is written, so the result needs no
// reset here.
int BuildCoastTile(SAStarPath& result)
{
    uint16_t tile = g_Search.m_wGoal;
    for (int steps = 0; !(TileKindWord(tile) & TileKind::COAST); ++steps)
    {
        if (steps > MAX_WALK_BACK)
        {
            PathTrace("AStarTiling::ConstructPathCoastTile(): Endless loop detected!");
            return TileSearch::FAILED;
        }
        if (tile == g_Search.m_wStart)
        {
            // The route reached the goal without touching a coast tile.
            PathTrace("AStarTiling::FindPath() failed: No path found!");
            return TileSearch::FAILED;
        }
        tile = g_Search.m_aNodes[tile].m_wParent;
    }
    result.m_iTarget = int32_t(TilePosition(tile));
    result.m_iCost = 0;
    result.Push(result.m_iTarget);
    return TileSearch::FOUND;
}

// Walks back from the goal while the parent is a land tile, which stops at the first land tile
// after the crossing. That tile becomes the route's end, and BuildDefault adds the way from there
// to the start. If the step limit ends this walk, BuildDefault meets the same endless chain and
// reports it.
int BuildCrossing(SAStarPath& result)
{
    uint16_t tile = g_Search.m_wGoal;
    for (int steps = 0; tile != g_Search.m_wStart; ++steps)
    {
        const uint16_t parent = g_Search.m_aNodes[tile].m_wParent;
        if (!(TileKindWord(parent) & TileKind::LAND) || steps > MAX_WALK_BACK)
            break;
        tile = parent;
    }
    return BuildDefault(result, int32_t(TilePosition(tile)), tile);
}

int BuildResult(SAStarPath& result)
{
    const STileSearch& s = g_Search;
    switch (s.m_eBuilder)
    {
    case EBuilder::DEFAULT: return BuildDefault(result, s.m_iGoal, s.m_wGoal);
    case EBuilder::SPARSE: return BuildSparse(result, s.m_iGoal, s.m_wGoal);
    // Delivers the goal as its single waypoint and a return code of its own, so callers can tell a
    // cost from a walkable route.
    case EBuilder::COST_ONLY:
        result.m_iTarget = s.m_iGoal;
        result.m_iCost = s.m_aNodes[s.m_wGoal].m_iCost;
        result.Push(s.m_iGoal);
        return TileSearch::COST_ONLY;
    case EBuilder::COAST: return BuildCoastTile(result);
    case EBuilder::CROSSING: return BuildCrossing(result);
    }
    return TileSearch::FAILED;
}

int BuildNearest(SAStarPath& result, uint16_t fallback)
{
    result.m_iTarget = int32_t(TilePosition(fallback));
    result.m_iCost = 0;
    result.Push(result.m_iTarget);
    if (!PushAncestors(g_Search.m_aNodes[fallback].m_wParent, result))
    {
        PathTrace("AStarTiling::DefaultConstructPath(): Endless loop detected!");
        result.Reset();
        return TileSearch::FAILED;
    }
    return TileSearch::NEAREST_TILE;
}

// The estimate fills the high half and the cost so far the low half, so keys order by f first and,
// for equal f, by the smaller g.
uint64_t HeapKey(int f, int g) { return uint64_t(uint32_t(f)) << 32 | uint32_t(g); }

// The tile of a packed position on the search's map, 0 for none or for a
// position off the map.
uint16_t TileAt(int32_t position, bool clearance)
{
    const int x = MapPosX(uint32_t(position));
    const int y = MapPosY(uint32_t(position));
    if (position < 0 || !g_Tiling.IsInside(x, y))
        return 0;
    const int cell = g_Tiling.CellIndex(x, y);
    const uint16_t entry = clearance ? g_Tiling.GetClearanceTile(cell) : g_Tiling.GetLandTile(cell);
    return g_Tiling.IsRealTile(entry) ? entry : 0;
}
}  // namespace

int AStarTiling::FindPath(int32_t start, int32_t goal, SAStarPath& result, uint32_t flags)
{
    result.Reset();
    const bool clearance = ((flags & TileSearch::MODE_MASK) >> TileSearch::MODE_SHIFT) == TileSearch::MODE_CLEARANCE;
    const uint16_t startTile = TileAt(start, clearance);
    const uint16_t goalTile = TileAt(goal, clearance);
    // With NEAREST the goal may lie on no tile. Its tile id is then 0, and the outcome rests on
    // the fallback tile.
    if (startTile == 0 || (goalTile == 0 && !(flags & TileSearch::NEAREST)))
    {
        PathTrace("AStarTiling::FindPath() failed: Invalid start or end tile.");
        return TileSearch::FAILED;
    }
    // Answered before the mode is set up, so no kind check applies and even the cost modes return
    // FOUND, with cost 0.
    if (startTile == goalTile)
    {
        result.m_iTarget = goal;
        result.Push(goal);
        return TileSearch::FOUND;
    }

    STileSearch& s = g_Search;
    SelectMode(flags);
    if (TileKindWord(startTile) & s.m_auMask[0])
    {
        PathTrace("AStarTiling::FindPath() failed: Start tile failed type check!");
        return TileSearch::FAILED;
    }
    s.m_wStart = startTile;
    s.m_wGoal = goalTile;
    s.m_iGoal = goal;
    s.m_wGoalWalkSector = goalTile ? CTiles::WalkSector(g_Tiling.GetTile(goalTile).m_uSector) : 0;

    // Without NEAREST the bound is 0, which no distance can undercut, so no fallback is ever
    // recorded. With it, only tiles nearer than 80 qualify.
    int best = (flags & TileSearch::NEAREST) ? FALLBACK_RANGE : 0;
    uint16_t fallback = 0;
    std::memset(s.m_auVisited, 0, sizeof s.m_auVisited);
    s.m_Heap.Clear();
    s.MarkVisited(startTile);
    // The start is its own parent at cost 0. No later cost can be lower, so it is never given
    // another parent and the walks back can end at it.
    s.m_aNodes[startTile] = SNode{0, startTile, 0, 0};
    s.m_Heap.Push(HeapKey(Distance(TilePosition(startTile), uint32_t(goal)), 0), startTile);

    while (!s.m_Heap.IsEmpty())
    {
        const uint16_t j = uint16_t(s.m_Heap.Pop().m_uNode);
        SNode& nodeJ = s.m_aNodes[j];
        nodeJ.m_bClosed = 1;
        const int gJ = nodeJ.m_iCost;
        const uint8_t stateJ = nodeJ.m_byState;
        const uint32_t exclude = s.m_auMask[stateJ];
        const uint32_t list = g_Tiling.GetLinkList(j);
        const int count = g_Tiling.GetLinkCount(list);
        for (int i = 0; i < count; ++i)
        {
            const uint16_t m = g_Tiling.GetLink(list, i);
            if (TileKindWord(m) & exclude)
                continue;
            const int n = gJ + StepCost(j, m);
            SNode& nodeM = s.m_aNodes[m];
            // The search ends as soon as a link touches the goal, without queueing it. The cost is
            // that of this first arrival, which need not be the lowest possible.
            if (m == goalTile)
            {
                nodeM.m_iCost = n;
                nodeM.m_wParent = j;
                return BuildResult(result);
            }
            const uint8_t state = NextState(stateJ, m);
            if (state == STATE_REJECT)
                continue;
            if (s.IsVisited(m))
            {
                // Equal costs are refused as well, so steps of cost 0 cannot link parents into a
                // circle.
                if (n >= nodeM.m_iCost)
                    continue;
                // An open tile must leave the heap before it is pushed again under its new key. A
                // closed one is no longer in there and is simply reopened.
                if (!nodeM.m_bClosed)
                    s.m_Heap.Remove(m);
            }
            const int h = Distance(TilePosition(m), uint32_t(goal));
            if (h < best)
            {
                fallback = m;
                best = h;
            }
            s.m_Heap.Push(HeapKey(n + h, n), m);
            s.MarkVisited(m);
            nodeM = SNode{n, j, 0, state};
        }
    }
    // Reached only when the heap has run empty without meeting the goal.
    if (fallback != 0 && fallback != startTile)
        return BuildNearest(result, fallback);
    PathTrace("AStarTiling::FindPath() failed: No path found!");
    return TileSearch::FAILED;
}

// Reports the start and then the stored waypoints in walking order. At most 16 waypoints are held,
// so on a longer route the callback stops short of the goal.
bool AStarTiling::TraceTilePath(int32_t start, int32_t goal, const std::function<void(int, int)>& callback,
                                uint32_t flags)
{
    SAStarPath path;
    if (FindPath(start, goal, path, flags) <= 0)
        return false;
    // The walks back stop before the start tile, so the start has to be reported separately.
    callback(MapPosX(uint32_t(start)), MapPosY(uint32_t(start)));
    for (int i = 0; i < path.m_iStored; ++i)
    {
        const uint32_t p = uint32_t(path.GetWaypoint(i));
        callback(MapPosX(p), MapPosY(p));
    }
    return true;
}
