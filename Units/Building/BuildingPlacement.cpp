// Where a building may stand and how much ground must be levelled for it.

#include <algorithm>
#include <cstdlib>

#include "Pathing/Tiling.h"
#include "Units/Building/BuildingInfo.h"
#include "Units/Building/BuildingMgr.h"
#include "Units/Building/BuildingSiteRole.h"
#include "WorldCore/GridGeometry.h"
#include "WorldCore/GroundTypes.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/PlayerTables.h"
#include "WorldCore/SpiralTable.h"
#include "WorldCore/WorldManager.h"

namespace
{
// One of these bits is enough to make a cell taken for a footprint.
constexpr uint8_t FLAGS_TAKEN = 0x5F;
// Cells with one of these bits keep their height during levelling. The bits are all part of
// FLAGS_TAKEN too.
constexpr uint8_t FLAGS_FIXING = 0x49;
// Offset of the building's position in the levelling window: window column dx is map column x -
// HALF + dx, and rows work the same way.
constexpr int HALF = 15;
// How far a neighbour in the row above or below may lie under or over a cell. The pairs mirror
// each other: if the upper neighbour may be 7 higher, then seen from there the lower one may be 7
// lower. Change them together, and with the numbers in LevelDarkTribeWindow.
constexpr int LEVEL_SLOPE_DOWN_ABOVE = 5;
constexpr int LEVEL_SLOPE_UP_ABOVE = 7;
constexpr int LEVEL_SLOPE_DOWN_BELOW = 7;
constexpr int LEVEL_SLOPE_UP_BELOW = 5;
// The grid is triangular, so a cell has six neighbours; (1, -1) and (-1, 1) are not among them.
const int NEIGHBOURS[6][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 0}, {-1, -1}, {0, -1}};

int Height(int x, int y) { return g_WorldManager.GetRenderLayer()->At(x, y).m_byHeight; }
int GroundAt(int x, int y) { return g_WorldManager.GetRenderLayer()->At(x, y).m_byGroundType; }
int Flags(int x, int y) { return g_WorldManager.GetFlags(g_WorldManager.GetCellIndex(x, y)); }
int Owner(int x, int y) { return GetCellTerritoryOwner(g_WorldManager.GetCellIndex(x, y)); }

// Neighbours outside the map count as free, and the cell itself is not tested.
bool NeighboursFree(int x, int y, uint8_t mask)
{
    for (const auto& d : NEIGHBOURS)
    {
        if (g_WorldManager.IsInside(x + d[0], y + d[1]) && (Flags(x + d[0], y + d[1]) & mask))
            return false;
    }
    return true;
}

// An invalid player gives -1 here, unlike the menus' lookup, which gives 0.
int PeopleOf(int player) { return player >= 1 && player <= MAX_PLAYERS ? g_aPlayerRecords[player].m_iRace : -1; }

constexpr int ClassBit(int groundClass) { return 1 << groundClass; }

// The ground classes the people's buildings stand on.
int ClassSet(int people)
{
    // One bit for each ground class, so that a cell's class is checked with a single AND.
    const int common = ClassBit(GroundType::CLASS_GRASS) | ClassBit(GroundType::CLASS_NEEDS_FREE_NEIGHBOURS);
    if (people == People::MAYA)
        return common | ClassBit(GroundType::CLASS_MAYA_LAND);
    if (people == People::VIKING)
        return common | ClassBit(GroundType::CLASS_VIKING_LAND);
    return common;
}

// Index into the window arrays, column by column. Both offsets must already be window offsets,
// that is, with HALF added and not negative.
size_t W(int dx, int dy) { return size_t(dx * CBuildingMgr::WINDOW + dy); }
}  // namespace

// Turns height units of work into a rating from 1 to 8: one plus the number of limits reached.
// Work 100 reaches 40 and 90 and rates 3; 490 or more rates 8.
int CBuildingMgr::RateWork(int work)
{
    static constexpr int LIMITS[] = {40, 90, 150, 220, 300, 390, 490};
    int rating = 1;
    for (int limit : LIMITS)
        rating += work >= limit ? 1 : 0;
    return rating;
}

// Levels in the manager's own scratch, so each call overwrites the targets that the previous one
// left in m_Level.
int CBuildingMgr::CanPlaceBuilding(int x, int y, int player, int type, EPlacementMode mode)
{
    return CanPlace(x, y, player, type, mode, m_Level);
}

// Does its levelling in the caller's scratch instead of m_Level.
int CBuildingMgr::TestPlacement(int x, int y, int player, int type, SLevelScratch& scratch)
{
    return CanPlace(x, y, player, type, EPlacementMode::TEST, scratch);
}

// Answers -1 where building is forbidden, 0 where the ground cannot be levelled or the building
// cannot be added, and otherwise the rating from RateWork. The Dark Tribe's own path answers just
// 0 or 1. Callers should therefore test for a result above 0.
int CBuildingMgr::CanPlace(int x, int y, int player, int type, EPlacementMode mode, SLevelScratch& level)
{
    // Every caller alike: the command executor, scripts and computer players.
    if (!g_WorldManager.HasLayers() || type < 1 || type > BuildingType::LAST || player < 1 || player > MAX_PLAYERS)
        return -1;
    const int w = g_WorldManager.GetWidth();
    // The levelling window reaches HALF cells to the left and up, so a position too near the edge
    // would read outside the map. With w = 256 the allowed range is 16 to 239, for the Dark Tribe
    // 15 to 240.
    if (x < 16 || x >= w - 16 || y < 16 || y >= w - 16)
    {
        if (PeopleOf(player) != People::DARK || x < 15 || y < 15 || x > w - 16 || y > w - 16)
            return PeopleOf(player) == People::DARK ? 0 : -1;
    }
    // Variants come only from the variant search, never from outside.
    if (IsWaterSideType(type))
        return -1;
    const bool waterSide = type == BuildingType::SHIPYARD || type == BuildingType::PORT;
    if (waterSide)
    {
        // From here on the type is the variant that was found, also for the building that is
        // added. The cell checks below are skipped for it; only the levelling is still tested.
        type = FindWaterSideVariant(x, y, player,
                                    type == BuildingType::SHIPYARD ? BuildingType::FIRST_SHIPYARD_VARIANT
                                                                   : BuildingType::FIRST_PORT_VARIANT);
        if (type == 0)
            return -1;
    }
    // In the modes for unowned land the cells must belong to nobody, so the player's own land is
    // refused there.
    const int owner = IsOnUnownedLand(mode) ? 0 : player;
    const bool place = PlacesBuilding(mode);
    const int people = PeopleOf(player);
    const SBuildingInfo& r = BuildingInfoTable::Get().GetInfo(people, type);
    if (!r.HasFootprint())
        return -1;
    // Has to come before the owner and ground checks, which the Dark Tribe does not share: it has
    // its own ground rules and uses no digger slot.
    if (people == People::DARK)
        return CanPlaceDarkTribeBuilding(x, y, player, type, place, level);
    const bool mine = IsMineBuildingType(type);
    if (!waterSide && ((Flags(x, y) & FLAGS_TAKEN) || Owner(x, y) != owner))
        return -1;
    // The position is the building's hot spot, while the footprint lines count from their own
    // corner, hence the subtraction.
    if (!waterSide && !g_Tiling.IsFootprintFree(x - r.m_cHotSpotX, y - r.m_cHotSpotY, int(r.m_BuildingPosLines.size()),
                                                 r.m_BuildingPosLines.data(), FLAGS_TAKEN))
        return -1;
    bool ok = true;
    const int classes = ClassSet(people);
    ForEachCell(r, waterSide ? TBitRows{} : r.m_BuildingPosLines, [&](int dx, int dy) {
        const int cx = x + dx;
        const int cy = y + dy;
        // The cell walk cannot be broken off, so after the first failure the remaining cells fall
        // through here and cannot set ok back to true.
        if (!ok)
            return;
        if (Owner(cx, cy) != owner)
        {
            ok = false;
            return;
        }
        const int ground = GroundAt(cx, cy);
        if (mine)
        {
            // Mines need mine grass or mountain. Blocked neighbours rule a cell out, except on
            // open mountain, where they do not matter.
            ok = (ground == GroundType::MINE_GRASS || GroundType::ClassOf(ground) == GroundType::CLASS_MOUNTAIN) &&
                 (ground == GroundType::OPEN_MOUNTAIN || NeighboursFree(cx, cy, CellFlag::BLOCKED));
            return;
        }
        const int cls = GroundType::ClassOf(ground);
        if (ground == GroundType::NO_BUILDING_GRASS ||
            (cls == GroundType::CLASS_NEEDS_FREE_NEIGHBOURS && !NeighboursFree(cx, cy, FLAGS_TAKEN)) ||
            !(classes & ClassBit(cls)))
            ok = false;
    });
    if (!ok)
        return -1;
    // Mines are not levelled and keep work 1, which gives them the best rating.
    int work = 1;
    if (!mine)
    {
        int n = 0;
        int sum = 0;
        ForEachCell(r, r.m_DigPosLines, [&](int dx, int dy) {
            ++n;
            sum += Height(x + dx, y + dy);
        });
        // Rounds the mean height to the nearest unit: heights 10, 11 and 11 give (32 + 1) / 3 =
        // 11, where plain division would give 10. A type without dig cells ends with work 0 and is
        // refused.
        work = n ? RateLevelling(x, y, player, owner, type, (sum + n / 2) / n, level) : 0;
    }
    if (work == 0)
        return 0;
    if (place)
    {
        // The slot is looked for before the building is added, so that a player whose slots are
        // all in use is refused with nothing changed. Level ground needs a free slot too, though
        // it does not occupy it.
        int slot = -1;
        if (!mine)
        {
            for (int i = 0; i < DIG_SLOTS && slot < 0; ++i)
                slot = m_DiggerTables[size_t(player)][size_t(i)].m_byInUse == 0 ? i : -1;
            if (slot < 0)
                return 0;
        }
        const int id = AddBuilding(x, y, player, type, true);
        if (id == 0)
            return 0;
        auto* site = dynamic_cast<CBuildingSiteRole*>(GetBuilding(id)->GetRole());
        // Work 1 stands for nothing to dig, so the slot stays free then, as it does for a mine.
        if (!mine && work != 1 && site)
        {
            site->SetDigWork(slot, work);
            SDiggerTable& table = m_DiggerTables[size_t(player)][size_t(slot)];
            table.m_byInUse = 1;
            for (int dx = 0; dx < LEVEL_SPAN; ++dx)
            {
                for (int dy = 0; dy < LEVEL_SPAN; ++dy)
                {
                    const int cx = x - HALF + dx;
                    const int cy = y - HALF + dy;
                    const int target = level.m_abyTarget[W(dx, dy)];
                    const int height = Height(cx, cy);
                    if (height == target)
                    {
                        // Zero in the table marks a cell that needs no digging.
                        table.m_abyTarget[W(dx, dy)] = 0;
                        continue;
                    }
                    // The flag makes RateLevelling hold this cell fixed when a later site nearby
                    // is tested, so two sites do not pull the same cell to different heights.
                    g_WorldManager.SetFlag(g_WorldManager.GetCellIndex(cx, cy), CellFlag::LEVELLING);
                    table.m_abyTarget[W(dx, dy)] = uint8_t(target);
                    if (target != 0)
                        site->AddLevellingTotal(std::abs(height - target));
                }
            }
        }
    }
    return RateWork(work);
}

int CBuildingMgr::RateLevelling(int x, int y, int player, int owner, int type, int targetHeight)
{
    return RateLevelling(x, y, player, owner, type, targetHeight, m_Level);
}

// Plans the ground around a site without touching the map. Cell states are 0 for free to move, 1
// for given a new height and still to be looked at, and FIXED. The dig cells get the target
// height, and neighbours are then moved to keep the slopes within limits. The result is 0 if a
// cell that may not move would have to, otherwise the sum of height changes, at least 1. The
// targets stay in the scratch for the caller to apply.
int CBuildingMgr::RateLevelling(int x, int y, int player, int owner, int type, int targetHeight, SLevelScratch& level)
{
    auto& levelTarget = level.m_abyTarget;
    auto& levelState = level.m_abyState;
    const int people = PeopleOf(player);
    const SBuildingInfo& r = BuildingInfoTable::Get().GetInfo(people, type);
    const int last = LEVEL_SPAN - 1;
    for (int dy = 0; dy <= last; ++dy)
    {
        for (int dx = 0; dx <= last; ++dx)
        {
            const int cx = x - HALF + dx;
            const int cy = y - HALF + dy;
            levelState[W(dx, dy)] = 0;
            levelTarget[W(dx, dy)] = uint8_t(Height(cx, cy));
            // Ground beyond the window is not looked at, so the border must keep its height. The
            // early continue also keeps the neighbour writes below inside the window.
            if (dx == 0 || dy == 0 || dx == last || dy == last)
            {
                levelState[W(dx, dy)] = FIXED;
                continue;
            }
            const int flags = Flags(cx, cy);
            if (flags & CellFlag::LEVELLING)
            {
                levelState[W(dx, dy)] = FIXED;
                const int around[6][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, -1}};
                for (const auto& d : around)
                    levelState[W(dx + d[0], dy + d[1])] = FIXED;
            }
            else if ((flags & FLAGS_FIXING) || Owner(cx, cy) != owner ||
                     GroundType::ClassOf(GroundAt(cx, cy)) == GroundType::CLASS_NEEDS_FREE_NEIGHBOURS)
            {
                levelState[W(dx, dy)] = FIXED;
            }
        }
    }
    // Written after the pass over the window, so the dig cells take the target height whatever
    // state they were given there. Dig offsets count from the hot spot, hence the added HALF.
    ForEachCell(r, r.m_DigPosLines, [&](int dx, int dy) {
        levelTarget[W(dx + HALF, dy + HALF)] = uint8_t(targetHeight);
        levelState[W(dx + HALF, dy + HALF)] = 1;
    });
    for (int dy = 1; dy < last; ++dy)
    {
        for (int dx = 1; dx < last; ++dx)
        {
            // Only cells with a new height can break a slope, so the rest are passed over.
            if (levelState[W(dx, dy)] != 1)
                continue;
            // Settles the cell before its neighbours are checked: from now on nothing in this
            // sweep may move it again.
            levelState[W(dx, dy)] = FIXED;
            const int h = levelTarget[W(dx, dy)];
            struct SLimit
            {
                // Only the two neighbours above and the two below are limited; those left and
                // right in the same row are not.
                int dx, dy, down, up;
            } const limits[4] = {{-1, -1, LEVEL_SLOPE_DOWN_ABOVE, LEVEL_SLOPE_UP_ABOVE},
                                 {0, -1, LEVEL_SLOPE_DOWN_ABOVE, LEVEL_SLOPE_UP_ABOVE},
                                 {0, 1, LEVEL_SLOPE_DOWN_BELOW, LEVEL_SLOPE_UP_BELOW},
                                 {1, 1, LEVEL_SLOPE_DOWN_BELOW, LEVEL_SLOPE_UP_BELOW}};
            for (const SLimit& l : limits)
            {
                const size_t n = W(dx + l.dx, dy + l.dy);
                const int nh = levelTarget[n];
                int wanted = nh;
                // Moves the neighbour just as far as the limit asks. With h = 20, an upper
                // neighbour at 12 is raised to 15, one at 30 is lowered to 27 and one at 18 stays.
                if (nh < h - l.down)
                    wanted = h - l.down;
                else if (nh > h + l.up)
                    wanted = h + l.up;
                if (wanted == nh)
                    continue;
                // A neighbour that is fixed or already has a new height cannot give way, so the
                // site is refused.
                if (levelState[n] != 0)
                    return 0;
                levelTarget[n] = uint8_t(std::clamp(wanted, 0, 255));
                levelState[n] = 1;
            }
        }
    }
    int work = 0;
    for (int dy = 1; dy < last; ++dy)
    {
        for (int dx = 1; dx < last; ++dx)
        {
            if (levelState[W(dx, dy)] == 1)
                levelState[W(dx, dy)] = 0;
            // Each unit of height counts as one: two cells raised by 3 and one lowered by 2 make
            // 8.
            work += std::abs(levelTarget[W(dx, dy)] - Height(x - HALF + dx, y - HALF + dy));
        }
    }
    // Ground that is already level must not return 0, which means refused.
    return work == 0 ? 1 : work;
}

int CBuildingMgr::CanPlaceDarkTribeBuilding(int x, int y, int player, int type, bool place, SLevelScratch& level)
{
    const int w = g_WorldManager.GetWidth();
    if (x < 15 || x > w - 16 || y < 15 || y > w - 16)
        return 0;
    const SBuildingInfo& r = BuildingInfoTable::Get().GetInfo(People::DARK, type);
    bool ok = true;
    ForEachCell(r, r.m_BuildingPosLines, [&](int dx, int dy) {
        const int ground = GroundAt(x + dx, y + dy);
        const int cls = GroundType::ClassOf(ground);
        // The masked flags must equal DARK_LAND exactly, so a cell fails both without dark land
        // and with dark land plus another taken bit.
        if (ok && ((Flags(x + dx, y + dy) & FLAGS_TAKEN) != CellFlag::DARK_LAND ||
                   !(cls == GroundType::CLASS_GRASS || cls == GroundType::CLASS_MAYA_LAND ||
                     cls == GroundType::CLASS_VIKING_LAND || ground == GroundType::DARK_TRIBE_BUILDING_GROUND)))
            ok = false;
    });
    if (!ok)
        return 0;
    int n = 0;
    int sum = 0;
    ForEachCell(r, r.m_DigPosLines, [&](int dx, int dy) {
        ++n;
        sum += Height(x + dx, y + dy);
    });
    // Without dig cells the levelling is skipped and the building still allowed, whereas CanPlace
    // refuses such a type.
    const int average = n ? (sum + n / 2) / n : 0;
    if (n && RateLevelling(x, y, player, player, type, average, level) == 0)
        return 0;
    if (!place)
        return 1;
    // Capacity and a free id first: the ground changes only for a building that will stand.
    if (m_nBuildingCount >= MAX_BUILDINGS || !g_pMapObjectMgr || !IsValidEntityId(g_pMapObjectMgr->GetFreeEntityId()))
        return 0;
    // The ground is changed at once and before the building is added; no digging work is recorded
    // for it.
    if (n)
        LevelDarkTribeWindow(x, y, average, level);
    return AddBuilding(x, y, player, type, true) ? 1 : 0;
}

// Moves the planned cells one unit at a time towards the building's height and repeats the pass
// until nothing changes. A cell held back by a slope limit gets another chance in a later pass,
// once its neighbour has moved. The scratch must still hold the plan for the same x and y.
void CBuildingMgr::LevelDarkTribeWindow(int x, int y, int average, const SLevelScratch& level)
{
    CRenderMap& render = *g_WorldManager.GetRenderLayer();
    bool changed = true;
    while (changed)
    {
        changed = false;
        for (int dy = 0; dy < LEVEL_SPAN; ++dy)
        {
            for (int dx = 0; dx < LEVEL_SPAN; ++dx)
            {
                const int target = level.m_abyTarget[W(dx, dy)];
                const int cx = x - HALF + dx;
                const int cy = y - HALF + dy;
                const int h = Height(cx, cy);
                if (target == 0 || target == h)
                    continue;
                auto at = [&](int ox, int oy) { return Height(cx + ox, cy + oy); };
                if (h > average)
                {
                    // Lowering would make the slope too steep: at h = 20 with an upper neighbour
                    // at 27, going to 19 would leave a step of 8 where 7 is the limit.
                    if (at(-1, -1) == h + 7 || at(0, -1) == h + 7 || at(0, 1) == h + 5 || at(1, 1) == h + 5)
                        continue;
                    render.At(cx, cy).m_byHeight = uint8_t(h - 1);
                }
                else
                {
                    // The same for raising: an upper neighbour at h - 5 would end up 6 lower.
                    if (at(-1, -1) == h - 5 || at(0, -1) == h - 5 || at(0, 1) == h - 7 || at(1, 1) == h - 7)
                        continue;
                    render.At(cx, cy).m_byHeight = uint8_t(h + 1);
                }
                changed = true;
            }
        }
    }
}

// Takes the first position along the spiral that passes the test, and returns the new id or 0. A
// negative radius means 24, and larger ones are capped at 74. The spot is only tested, so no
// levelling is set up, and AddBuilding gets false where a normal placement passes true. If adding
// fails there, no further spot is tried.
int CBuildingMgr::AddBuildingNear(int x, int y, int player, int type, int radius)
{
    if (radius < 0)
        radius = 24;
    radius = std::min(radius, 74);
    // Military buildings are sought on land that belongs to nobody, others on the player's own.
    const EPlacementMode mode = IsMilitaryBuildingType(type) ? EPlacementMode::TEST_ON_UNOWNED_LAND : EPlacementMode::TEST;
    const CSpiralTable& spiral = CSpiralTable::Get();
    for (int i = 0; i < spiral.GetRingLast(radius); ++i)
    {
        const int cx = x + spiral[i].m_cDx;
        const int cy = y + spiral[i].m_cDy;
        if (!g_WorldManager.IsInside(cx, cy) || CanPlaceBuilding(cx, cy, player, type, mode) <= 0)
            continue;
        const int id = AddBuilding(cx, cy, player, type, false);
        if (id && IsMilitaryBuildingType(type))
            AddSoldierToBuilding(id, 0);
        return id;
    }
    return 0;
}

// Finds the building whose footprint covers the cell by walking outwards over the cells where a
// building may be anchored, since the clicked cell need not be its own position.
void CBuildingMgr::DestroyBuildingAt(int x, int y, int mode)
{
    if (!g_WorldManager.HasLayers() || !g_WorldManager.IsInside(x, y) ||
        GroundType::IsWater(uint8_t(GroundAt(x, y))))
        return;
    const CSpiralTable& spiral = CSpiralTable::Get();
    for (int i = 0; i < CSpiralTable::ENTRY_COUNT; ++i)
    {
        const int cx = x + spiral[i].m_cDx;
        const int cy = y + spiral[i].m_cDy;
        if (spiral[i].m_byDistance > BuildingInfoTable::MAX_CELL_OFFSET * 2)
            return;
        if (!g_WorldManager.IsInside(cx, cy))
            continue;
        const int cell = g_WorldManager.GetCellIndex(cx, cy);
        CBuilding* b = GetBuilding(g_WorldManager.GetMovingEntityId(cell));
        // A building in operation is entered as the cell's moving entity by its role's InitBase;
        // failing that, the static object is tried.
        if (!b)
            b = GetBuilding(g_WorldManager.GetStaticObjectId(cell));
        // Accepts a building only at its own position, because the footprint offsets below count
        // from there.
        if (!b || b->GetX() != cx || b->GetY() != cy)
            continue;
        bool covers = false;
        ForEachCell(b->GetInfo(), b->GetInfo().m_BuildingPosLines,
                    [&](int dx, int dy) { covers = covers || (cx + dx == x && cy + dy == y); });
        if (!covers)
            continue;
        const bool dark = b->GetRace() == People::DARK;
        // Mode -1 destroys a building of any people, 0 spares the Dark Tribe, and 1 or more hits
        // only the Dark Tribe. Destroy itself gets 0 in place of -1.
        if (mode == -1 || (mode == 0 && !dark) || (mode >= 1 && dark))
            b->Destroy(mode < 0 ? 0 : mode);
        // The search ends at the first building that covers the cell, even when the mode spares
        // it.
        return;
    }
}
