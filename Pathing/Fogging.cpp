/*
 * Keeps two levels per cell in the fog layer, a base derived from allied territory and the current
 * sight, and turns them into the levels the renderer shows: 0 is full view, 3 explored, 7 never
 * seen. Rebuild fills everything once, after Init and an optional Load. Tick then alternates
 * between two phases: sight bands lower the sight level around entities, and apply bands carry it
 * to the display and reset it to the base. OnCellOwnerChanged keeps the base current between
 * passes. One new picture thus takes SIGHT_BANDS plus APPLY_BANDS ticks.
 */
#include "Pathing/Fogging.h"

#include <algorithm>

#include "BaseLib/IKZChunk.h"
#include "BaseLib/ServiceSlot.h"
#include "WorldCore/Entity.h"
#include "WorldCore/EntityTypes.h"
#include "WorldCore/IBuildingService.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/PlayerTables.h"
#include "WorldCore/SpiralTable.h"
#include "Pathing/FogDisplay.h"
#include "Pathing/Tiling.h"

CFogging g_Fogging;

namespace
{
constexpr uint32_t SHOWS_ON_MAP = 0x2000000;
constexpr int DARK_TEMPLE = 50;
constexpr int FORTRESS = 51;
// The darkest level a cell returns to once it has been seen; lower levels count as visible.
constexpr int EXPLORED = 3;
constexpr int NEVER_SEEN = 7;
}  // namespace

// Radius of the disc the entity uncovers, 0 for none. Apart from the temple case, only entities of
// the local player's allies that carry SHOWS_ON_MAP give sight.
int CFogging::GetSightRadius(const SFogEntity& e, uint32_t alliesMask)
{
    // Whoever owns it, a temple whose flames burned the local player's
    // units shows him where they came from.
    if (e.m_byKind == EntityKind::BUILDING && (e.m_iType == DARK_TEMPLE || e.m_iType == FORTRESS) && e.m_bHitLocal)
        return 25;
    const bool ally = e.m_byOwner >= 1 && e.m_byOwner <= 8 && (alliesMask >> (e.m_byOwner - 1) & 1);
    if (!ally || !(e.m_uStateFlags & SHOWS_ON_MAP))
        return 0;
    switch (e.m_byKind)
    {
    case EntityKind::SETTLER: return e.m_iCategory == 0 ? 0 : (e.m_iType == 48 ? 25 : 15);
    case EntityKind::SHIP: return 25;
    case EntityKind::VEHICLE: return 20;
    case EntityKind::BUILDING:
        switch (e.m_iType)
        {
        case 31:
        case 32: return 20;
        case 45: return 45;
        // Types 46 to 48 see only while manned, so an emptied building adds no disc in the next
        // sight pass; type 45 needs no crew.
        case 46: return e.m_bManned ? 35 : 0;
        case 47: return e.m_bManned ? 40 : 0;
        case 48: return e.m_bManned ? 45 : 0;
        default: return 0;
        }
    default: return 0;
    }
}

int CFogging::GetEntityCount()
{
    return g_pMapObjectMgr ? g_pMapObjectMgr->GetUpperMark() : 0;
}

// Returns false and leaves the struct untouched when the id has no entity. On success every field
// is overwritten, so RunSightBand can reuse one struct for all ids.
bool CFogging::GetEntity(int id, SFogEntity& entity)
{
    const IEntity* e = g_pMapObjectMgr ? g_pMapObjectMgr->GetEntity(id) : nullptr;
    if (!e)
        return false;
    entity.m_byKind = e->GetKind();
    entity.m_byOwner = uint8_t(e->GetPlayer());
    entity.m_uStateFlags = e->GetStateFlags();
    entity.m_iCategory = int(e->GetStateFlags() & 0x0F);
    entity.m_iType = e->GetType();
    entity.m_bManned = e->GetKind() == 8 && Service<IBuildingService>().IsManned(id);
    entity.m_bHitLocal = e->GetKind() == 8 && (entity.m_iType == DARK_TEMPLE || entity.m_iType == FORTRESS) &&
                         Service<IBuildingService>().HasHitPlayer(id, LocalPlayer);
    entity.m_iX = e->GetX();
    entity.m_iY = e->GetY();
    return true;
}

// Bit p - 1 stands for player p. Without a valid local player the mask is 0, no cell counts as
// allied and the base stays at 7 everywhere.
uint32_t CFogging::GetLocalAlliesMask()
{
    return LocalPlayer >= 1 && LocalPlayer <= MAX_PLAYERS ? PlayerAllianceTables.m_auAlliesMask[LocalPlayer] : 0;
}

bool CFogging::IsAlly(int owner) const
{
    if (owner < 1 || owner > 8)
        return false;
    return (GetLocalAlliesMask() >> (owner - 1)) & 1;
}

// Must come before Load, because Done clears the loaded mark. The three arrays stay the caller's:
// they are only pointed to here and Done does not free them.
void CFogging::Init(T_GFX_MAP_ELEMENT* render, uint8_t* fogLayer, int width, const uint8_t* flags)
{
    Done();
    m_pRender = render;
    m_pFog = fogLayer;
    m_pFlags = flags;
    m_iWidth = width;
}

void CFogging::Done()
{
    m_byLoaded = 0;
    m_pRender = nullptr;
    m_pFog = nullptr;
    m_pFlags = nullptr;
    // Phase 0 makes Tick idle until Rebuild starts phase 1.
    m_iPhase = 0;
    m_iStep = 0;
}

// Writes the low six bits of each cell, which are the level shown now and the one shown before,
// row by row. The row buffer limits the map width to 1024.
void CFogging::Save(IKZChunk& chunk)
{
    uint8_t row[1024];
    for (int y = 0; y < m_iWidth; ++y)
    {
        for (int x = 0; x < m_iWidth; ++x)
            row[x] = m_pRender[y * m_iWidth + x].m_byGfxInfo & 0x3F;
        chunk.Write(row, size_t(m_iWidth));
    }
    chunk.WriteTag(CHUNK_TAG);
}

void CFogging::Load(IKZChunk& chunk)
{
    uint8_t row[1024];
    for (int y = 0; y < m_iWidth; ++y)
    {
        chunk.Read(row, size_t(m_iWidth));
        // The saved levels are merged with OR, so the low six bits of the display must be zero
        // beforehand; otherwise old and saved levels would mix.
        for (int x = 0; x < m_iWidth; ++x)
            m_pRender[y * m_iWidth + x].m_byGfxInfo |= row[x] & 0x3F;
    }
    chunk.ReadTag(CHUNK_TAG);
    m_byLoaded = 1;
}

// Gives cells from firstRing to ring 6 their ring distance as base level, but only where that is
// lower, so overlapping borders keep the clearer value.
void CFogging::LowerBaseAround(int x, int y, int firstRing)
{
    const CSpiralTable& spiral = CSpiralTable::Get();
    for (int s = spiral.GetRingFirst(firstRing); s <= spiral.GetRingLast(6); ++s)
    {
        const int nx = x + spiral[s].m_cDx;
        const int ny = y + spiral[s].m_cDy;
        if (nx < 0 || ny < 0 || nx >= m_iWidth || ny >= m_iWidth)
            continue;
        const int cell = nx + ny * m_iWidth;
        if (GetBaseLevel(cell) > spiral[s].m_byDistance)
            SetBase(cell, spiral[s].m_byDistance);
    }
}

// Sets all allied cells to 0 first and only then grades the surroundings. The second pass
// recognises territory by level 0, so it needs the first one finished. Cells it does not reach
// stay at 7.
void CFogging::BuildTerritoryBase()
{
    const int cells = m_iWidth * m_iWidth;
    for (int cell = 0; cell < cells; ++cell)
        SetBase(cell, NEVER_SEEN);
    const uint32_t allies = GetLocalAlliesMask();
    const int blocks = m_iWidth / 16;
    for (int by = 0; by < blocks; ++by)
    {
        for (int bx = 0; bx < blocks; ++bx)
        {
            if (!(g_Tiling.GetBlockOwners(CTilesEx::BlockIndex(bx, by)) & allies))
                continue;
            for (int y = by * 16; y < by * 16 + 16; ++y)
                for (int x = bx * 16; x < bx * 16 + 16; ++x)
                    if (IsAlly(g_Tiling.GetCellOwner(x + y * m_iWidth)))
                        SetBase(x + y * m_iWidth, 0);
        }
    }
    for (int by = 0; by < blocks; ++by)
    {
        for (int bx = 0; bx < blocks; ++bx)
        {
            if (!g_Tiling.GetBlockOwners(CTilesEx::BlockIndex(bx, by)))
                continue;
            for (int y = by * 16; y < by * 16 + 16; ++y)
            {
                for (int x = bx * 16; x < bx * 16 + 16; ++x)
                {
                    if (GetBaseLevel(x + y * m_iWidth) != 0)
                        continue;
                    bool edge = false;
                    for (int d = 0; d < 6; ++d)
                    {
                        const int nx = x + CTilingWorld::DX[d];
                        const int ny = y + CTilingWorld::DY[d];
                        if (nx < 0 || ny < 0 || nx >= m_iWidth || ny >= m_iWidth)
                            continue;
                        if (GetBaseLevel(nx + ny * m_iWidth) > 1)
                        {
                            SetBase(nx + ny * m_iWidth, 1);
                            edge = true;
                        }
                    }
                    // Ring 1 was just set by the neighbour loop, so the walk starts at ring 2. A
                    // cell whose neighbours are all at 0 or 1 skips it, which spares the interior
                    // of a territory.
                    if (edge)
                        LowerBaseAround(x, y, 2);
                }
            }
        }
    }
}

// Full view up to the radius, then six rings of fading edge. With radius 15, ring 15 gets 0, ring
// 17 gets 2 and ring 21 gets 6. Levels are only lowered, so discs may overlap in any order.
void CFogging::AddSightDisc(int x, int y, int radius)
{
    const CSpiralTable& spiral = CSpiralTable::Get();
    const int last = std::min(radius + 6, CSpiralTable::RING_COUNT - 2);
    for (int s = 0; s <= spiral.GetRingLast(last); ++s)
    {
        const int nx = x + spiral[s].m_cDx;
        const int ny = y + spiral[s].m_cDy;
        if (nx < 0 || ny < 0 || nx >= m_iWidth || ny >= m_iWidth)
            continue;
        const int cell = nx + ny * m_iWidth;
        const int ring = spiral[s].m_byDistance;
        const int level = ring <= radius ? 0 : ring - radius;
        if (GetSightLevel(cell) > level)
            SetSight(cell, level);
    }
}

// Handles one share of the entity ids. Bands must run in order from 0, since each continues at the
// cursor the previous one left.
void CFogging::RunSightBand(int band)
{
    if (band == 0)
        m_iEntityCursor = 0;
    const int n = GetEntityCount();
    const uint32_t allies = GetLocalAlliesMask();
    // With n = 100 a share is 4: band 0 takes ids 0 to 4, band 1 ids 5 to 8. The upper mark itself
    // is included, and bands after it find nothing left to do.
    const int end = std::min(((n + 31) / 32) * (band + 1), n);
    SFogEntity entity;
    for (int id = m_iEntityCursor; id <= end; ++id)
    {
        if (!GetEntity(id, entity))
            continue;
        const int radius = GetSightRadius(entity, allies);
        if (radius > 0)
            AddSightDisc(entity.m_iX, entity.m_iY, radius);
    }
    m_iEntityCursor = end + 1;
}

// Computes a complete picture at once instead of over many ticks, then hands over to Tick at the
// start of its sight phase.
void CFogging::Rebuild()
{
    if (!m_pFog)
        return;
    BuildTerritoryBase();
    const int cells = m_iWidth * m_iWidth;
    for (int cell = 0; cell < cells; ++cell)
        SetSight(cell, GetBaseLevel(cell));
    for (int band = 0; band < SIGHT_BANDS; ++band)
        RunSightBand(band);
    // After a load the display keeps the saved levels. Otherwise both level fields take the sight
    // just found, so there is no difference to fade, and sight returns to the base for Tick's
    // first band.
    if (!m_byLoaded)
    {
        for (int cell = 0; cell < cells; ++cell)
        {
            const int sight = GetSightLevel(cell);
            uint8_t& display = m_pRender[cell].m_byGfxInfo;
            display = uint8_t((display & 0xC0) | sight << 3 | sight);
            SetSight(cell, GetBaseLevel(cell));
        }
    }
    FogDisplay::SetFadingStep(0);
    m_iPhase = 1;
    m_iStep = 0;
    m_iFadingStep = 0;
    // Switches the exploration check off and sends its cursor back to the first block.
    EnableLandExploredCheck(0);
}

// Moves the finished sight levels to the display for a range of rows, in groups of eight cells,
// and prepares the fog layer for the next sight phase.
void CFogging::ApplyRows(int firstRow, int endRow)
{
    for (int y = firstRow; y < endRow; ++y)
    {
        bool rowChanged = false;
        for (int x0 = 0; x0 < m_iWidth; x0 += 8)
        {
            const int base = y * m_iWidth + x0;
            int sights[8];
            bool stable = true;
            for (int i = 0; i < 8; ++i)
            {
                const int cell = base + i;
                const int level = GetBaseLevel(cell);
                sights[i] = GetSightLevel(cell);
                int counter = m_pFog[cell] >> 6;
                // Counts the passes in a row in which sight equalled the base, up to 3; any
                // difference starts it again at 0.
                counter = sights[i] == level ? std::min(counter + 1, 3) : 0;
                // Sight falls back to the base here, so an entity that moved away leaves no disc
                // behind. This must happen for all eight cells, even in a group that is skipped
                // below.
                m_pFog[cell] = uint8_t(counter << 6 | level << 3 | level);
                stable &= counter == 3;
            }
            // Two passes with steady sight bring both display fields to the same level, so at a
            // count of 3 the group has nothing left to change.
            if (stable)
                continue;
            for (int i = 0; i < 8; ++i)
            {
                uint8_t& display = m_pRender[base + i].m_byGfxInfo;
                const int shown = (display >> 3) & 7;
                // Seen land never gets darker than 3: shown 0 with sight 7 gives 3. A cell shown
                // at 5 stays at 5 with sight 7, and one shown at 7 with sight 2 becomes 2.
                const int ceiling = shown < EXPLORED ? EXPLORED : shown;
                const int level = std::min(sights[i], ceiling);
                rowChanged |= level != shown;
                // Bits 3-5 take the new level and bits 0-2 the one shown until now, the two ends
                // of the fade. The top two bits are preserved.
                display = uint8_t((display & 0xC0) | level << 3 | shown);
            }
        }
        if (rowChanged)
        {
            m_iFirstChangedRow = std::min(m_iFirstChangedRow, y);
            // Rows are applied in ascending order, so the latest changed row is also the highest.
            m_iLastChangedRow = y;
        }
    }
}

void CFogging::Tick()
{
    if (m_iPhase == 1)
    {
        // The picture applied in the last pass fades in while sight for the next one is being
        // gathered.
        if (m_iFadingStep < 15)
            FogDisplay::SetFadingStep(++m_iFadingStep);
        RunSightBand(m_iStep);
        if (++m_iStep >= SIGHT_BANDS)
        {
            m_iPhase = 2;
            m_iStep = 0;
            // An empty range, first above last, until ApplyRows reports a changed row.
            m_iFirstChangedRow = 0x4000;
            m_iLastChangedRow = -1;
        }
    }
    else if (m_iPhase == 2)
    {
        const int band = m_iWidth / APPLY_BANDS;
        const int first = m_iStep * band;
        const int end = std::min((m_iStep + 1) * band, m_iWidth);
        ApplyRows(first, end);
        FogDisplay::SetUpdateMode(end);
        if (++m_iStep >= APPLY_BANDS)
        {
            AdvanceLandExploredCheck();
            if (m_iLastChangedRow >= 0)
                FogDisplay::SetRange(m_iFirstChangedRow, m_iLastChangedRow);
            else
                FogDisplay::SetRange(0, -1);
            // The next tick sends fading step 1 and starts again with sight band 0.
            m_iPhase = 1;
            m_iStep = 0;
            m_iFadingStep = 0;
        }
    }
}

// Sets both level fields to 0 or to 7 (63 is 7 << 3 | 7). The fog layer is untouched, so settled
// groups keep this value while other cells are recalculated from it by the next ApplyRows.
void CFogging::RevealAll(bool visible)
{
    if (!m_pRender)
        return;
    const int cells = m_iWidth * m_iWidth;
    for (int cell = 0; cell < cells; ++cell)
    {
        uint8_t& display = m_pRender[cell].m_byGfxInfo;
        display = uint8_t((display & 0xC0) | (visible ? 0 : 63));
    }
}

// Adjusts the base around one cell instead of rebuilding it. A gain only lowers levels; a loss has
// to recalculate cells whose level may have come from this one.
void CFogging::OnCellOwnerChanged(int x, int y, int owner)
{
    if (!m_pFog || x < 0 || y < 0 || x >= m_iWidth || y >= m_iWidth)
        return;
    const int cell = x + y * m_iWidth;
    if (IsAlly(owner))
    {
        if (GetBaseLevel(cell) != 0)
        {
            SetBase(cell, 0);
            LowerBaseAround(x, y, 1);
        }
        return;
    }
    // At level 3 or more the cell is neither allied nor within two cells of the graded border, so
    // nothing needs recalculating.
    if (GetBaseLevel(cell) > 2)
        return;
    // Has to happen before the loop, or the lost cell would still count as territory when its
    // neighbours look for a level of 0.
    SetBase(cell, EXPLORED);
    const CSpiralTable& spiral = CSpiralTable::Get();
    // The first 19 spiral entries are the cell itself and the rings of 6 and 12 around it. Allied
    // cells among them keep 0; one with no allied cell in its own two rings becomes 3, not 7.
    for (int s = 0; s < 19; ++s)
    {
        const int cx = x + spiral[s].m_cDx;
        const int cy = y + spiral[s].m_cDy;
        if (cx < 0 || cy < 0 || cx >= m_iWidth || cy >= m_iWidth)
            continue;
        const int c = cx + cy * m_iWidth;
        if (GetBaseLevel(c) == 0)
            continue;
        int level = EXPLORED;
        for (int k = 1; k < 19; ++k)
        {
            const int nx = cx + spiral[k].m_cDx;
            const int ny = cy + spiral[k].m_cDy;
            if (nx >= 0 && ny >= 0 && nx < m_iWidth && ny < m_iWidth && GetBaseLevel(nx + ny * m_iWidth) == 0)
                level = spiral[k].m_byDistance;
        }
        SetBase(c, level);
    }
}

// Answers for the picture on screen, not the one being prepared. Rows already applied in phase 2
// hold the new level as shown, so the earlier level is used up to the last changed row, and in
// phase 1 until the fade reaches 15. Before Rebuild every cell on the map counts as visible.
bool CFogging::IsVisible(int x, int y) const
{
    if (!m_pRender || x < 0 || y < 0 || x >= m_iWidth || y >= m_iWidth)
        return false;
    const int cell = x + y * m_iWidth;
    int level;
    if (m_iPhase == 1)
        level = m_iFadingStep < 15 ? GetShownBeforeLevel(cell) : GetShownLevel(cell);
    else if (m_iPhase == 2)
        level = y <= m_iLastChangedRow ? GetShownBeforeLevel(cell) : GetShownLevel(cell);
    else
        return true;
    return level < EXPLORED;
}

void CFogging::EnableLandExploredCheck(uint8_t value)
{
    m_byLandExploredCheck = value;
    m_iCheckColumn = 0;
    m_iCheckRow = 0;
}

// True once the check's cursor has passed the last row of blocks; the cursor does not move while
// the check is off.
bool CFogging::IsAlmostAllLandExplored() const
{
    return m_iWidth > 0 && m_iCheckRow >= m_iWidth / 16;
}

// Walks the blocks from where it last stopped. A block that passed is not looked at again, and one
// that fails holds the cursor until a later pass.
void CFogging::AdvanceLandExploredCheck()
{
    if (!m_byLandExploredCheck || !m_pFlags)
        return;
    const int a = m_iWidth / 16;
    while (m_iCheckRow < a)
    {
        const int bx = m_iCheckColumn;
        const int by = m_iCheckRow;
        // Position counted from the nearest map border, starting at 1. The two outer rings of
        // blocks are skipped. With 16 blocks a side, block (2, 5) gives min(3, 14, 6, 11) = 3.
        const int edge = std::min({bx + 1, a - bx, by + 1, a - by});
        if (edge > 2)
        {
            // The third ring passes with up to 127 of its 256 cells unexplored, blocks further in
            // with up to 23. Cells with flag bit 0x01 are not counted.
            const int threshold = edge == 3 ? 128 : 24;
            int unexplored = 0;
            for (int y = by * 16; y < by * 16 + 16; ++y)
                for (int x = bx * 16; x < bx * 16 + 16; ++x)
                    if (!(m_pFlags[x + y * m_iWidth] & 0x01) && GetShownLevel(x + y * m_iWidth) >= 4)
                        ++unexplored;
            if (unexplored >= threshold)
                return;
        }
        if (++m_iCheckColumn >= a)
        {
            m_iCheckColumn = 0;
            ++m_iCheckRow;
        }
    }
}
