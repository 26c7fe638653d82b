// The animal manager's ambient and water animals: the cell lists they start
// from, the steps of the tick that create them, their hops and sounds. All
// of it works on the local pool and the local scheduler and draws from the
// manager's and the spawner's own random states, never from the game's.

#include <algorithm>
#include <cstdlib>

#include "BaseLib/ServiceSlot.h"
#include "WorldObjects/Animal/AmbientAnimalSpawner.h"
#include "WorldObjects/Animal/AnimalMgr.h"
#include "WorldObjects/Animal/IAnimalSounds.h"
#include "WorldObjects/Deco/DecoObjectTypes.h"
#include "WorldCore/Entity.h"
#include "WorldCore/IAIResourceMap.h"
#include "WorldCore/IGfxFrameCounts.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/SpiralTable.h"
#include "WorldCore/WorldManager.h"
#include "Pathing/Fogging.h"
#include "platform/Lumenforge/ILumenforge.h"

namespace
{
constexpr int BLOCK_CELLS = 16;
constexpr int RING_DIRECTIONS = 12;
constexpr int WATER_BLOCK_VALUE = 101;
constexpr uint32_t NESSY_CHANCE = 655;
constexpr int SQUARE = 5;
constexpr int FALLBACK_FIRST_ENTRY = 20;
constexpr int FALLBACK_LAST_RING = 29;

int GroundKind(int x, int y) { return g_WorldManager.GetGroundType(g_WorldManager.GetCellIndex(x, y)) >> 4; }
bool IsDark(int x, int y) { return g_WorldManager.HasFlag(g_WorldManager.GetCellIndex(x, y), CellFlag::DARK_LAND); }

// The cell of ring-2 direction 0..11 around (x, y).
void RingTarget(int x, int y, int direction, int& tx, int& ty)
{
    const CSpiralTable& spiral = CSpiralTable::Get();
    // The double modulo brings negative directions into range as well: -1 becomes (-1 + 12) % 12 =
    // 11.
    const SSpiralEntry& e = spiral[spiral.GetRingFirst(2) + (direction % RING_DIRECTIONS + RING_DIRECTIONS) % RING_DIRECTIONS];
    tx = x + e.m_cDx;
    ty = y + e.m_cDy;
}

// True if the cell itself passes the test and at least one of the 12 cells of ring 2 does too, so
// an animal placed here has somewhere to hop. The test is only called for cells inside the map and
// needs no bounds check of its own.
template <typename TTest>
bool CellAndRingTwo(int x, int y, TTest test)
{
    if (!g_WorldManager.IsInside(x, y) || !test(x, y))
        return false;
    for (int d = 0; d < RING_DIRECTIONS; ++d)
    {
        int tx = 0, ty = 0;
        RingTarget(x, y, d, tx, ty);
        if (g_WorldManager.IsInside(tx, ty) && test(tx, ty))
            return true;
    }
    return false;
}

bool IsButterflyCell(int x, int y)
{
    return CellAndRingTwo(x, y, [](int cx, int cy) { return GroundKind(cx, cy) == 1; });
}

bool IsBirdCell(int x, int y)
{
    // The inside check is repeated here because IsDark needs a valid cell before CellAndRingTwo
    // gets to check it. Darkness is tested for the centre only, so the ring cell that passes may
    // be dark.
    if (!g_WorldManager.IsInside(x, y) || IsDark(x, y))
        return false;
    return CellAndRingTwo(x, y, [](int cx, int cy) {
        const int kind = GroundKind(cx, cy);
        return kind == 1 || kind == 2 || kind == 7;
    });
}

bool IsSeagullCell(int x, int y)
{
    return CellAndRingTwo(x, y, [](int cx, int cy) {
        const T_GFX_MAP_ELEMENT& e = g_WorldManager.GetRenderLayer()->At(cx, cy);
        // A ground type below 16 has its upper four bits clear.
        return e.m_byGroundType < 16 && (e.m_byLandscapeFlags & 0x20) == 0;
    });
}

// Without an object manager no cell counts as a flower cell, which leaves m_FlowerCells empty.
bool IsFlowerCell(int x, int y)
{
    if (!g_pMapObjectMgr)
        return false;
    const IEntity* object = g_pMapObjectMgr->GetEntity(g_WorldManager.GetStaticObjectId(g_WorldManager.GetCellIndex(x, y)));
    return object && object->GetKind() == EntityKind::DECORATION && IsFlowerObjectType(object->GetType());
}

// Without the platform layer each cell counts as off screen, so AmbientStep then removes excess
// animals at once.
bool IsOnScreen(int x, int y)
{
    int sx = 0, sy = 0;
    return g_pLumenforge && g_pLumenforge->GetScreenOffsetsByMapIndices(x, y, sx, sy) == ScreenResult::ON_SCREEN;
}

// Packs x into the low and y into the high 16 bits: (3, 5) becomes 0x00050003. Readers unpack with
// & 0xFFFF and >> 16. Used for cells as well as blocks; y must stay below 32768 or the shift back
// gives a negative number.
int32_t PackBlock(int bx, int by) { return int32_t(uint32_t(bx) | uint32_t(by) << 16); }
}  // namespace

void CAnimalMgr::BuildAmbientLists()
{
    // The lists are emptied before the layer check, so without a map no blocks of an earlier one
    // remain to spawn in.
    m_FlowerCells.clear();
    m_FlowerBlocks.clear();
    m_BirdBlocks.clear();
    m_SeagullBlocks.clear();
    m_DuckBlocks.clear();
    if (!g_WorldManager.HasLayers())
        return;
    const IAIResourceMap& map = Service<IAIResourceMap>();
    for (int bx = 0; bx < m_iBlocksAcross; ++bx)
        for (int by = 0; by < m_iBlocksDown; ++by)
        {
            if (map.TestBlock(IAIResourceMap::TEST_FLOWERS, bx, by))
            {
                m_FlowerBlocks.push_back(PackBlock(bx, by));
                for (int dx = 0; dx < BLOCK_CELLS; ++dx)
                    for (int dy = 0; dy < BLOCK_CELLS; ++dy)
                    {
                        const int x = bx * BLOCK_CELLS + dx, y = by * BLOCK_CELLS + dy;
                        // Both tests are needed: the flower object marks the cell, and the ground
                        // around it must let a butterfly hop on.
                        if (IsFlowerCell(x, y) && IsButterflyCell(x, y))
                            m_FlowerCells.push_back(PackBlock(x, y));
                    }
            }
            if (map.TestBlock(IAIResourceMap::TEST_FEW_TREES, bx, by))
                m_BirdBlocks.push_back(PackBlock(bx, by));
            bool coast = map.TestBlock(IAIResourceMap::TEST_COAST, bx, by);
            // A water block that is no coast itself still counts when one of its neighbours is,
            // which widens the seagulls' range out to sea. Neighbours are checked against the map
            // edge before they are looked up.
            if (!coast && map.TestBlock(IAIResourceMap::TEST_HAS_WATER, bx, by))
                for (int d = 0; d < DIRECTION_COUNT && !coast; ++d)
                {
                    const int nx = bx + g_acDirDx[d], ny = by + g_acDirDy[d];
                    coast = nx >= 0 && ny >= 0 && nx < m_iBlocksAcross && ny < m_iBlocksDown &&
                            map.TestBlock(IAIResourceMap::TEST_COAST, nx, ny);
                }
            if (coast)
                m_SeagullBlocks.push_back(PackBlock(bx, by));
        }
}

// Posts the animal's next step, delay ticks from now. If the scheduler doesn't take it, nothing
// would move the animal again, so it is removed and its count given back. The type has to be read
// before RemoveEffect, which wipes the record.
void CAnimalMgr::ScheduleHop(int effectId, int delay, int x, int y, int direction)
{
    if (m_AmbientScheduler.Post(m_AmbientPool.GetTick() + uint32_t(delay), effectId, x, y, direction))
        return;
    int type = 0, ex = 0, ey = 0;
    if (m_AmbientPool.GetEffectInfo(effectId, type, ex, ey) && m_pSpawner)
        m_pSpawner->Removed(CAmbientAnimalSpawner::KindOfEffect(type), false);
    m_AmbientPool.RemoveEffect(effectId);
}

// Refills a kind only when none of its effects is left in the pool, so animals arrive in batches
// and are not topped up one by one. SpawnInBlocks takes a draw modulo the list size, hence the
// checks for empty lists here.
void CAnimalMgr::RunAmbientSteps()
{
    if (!m_pSpawner)
        return;
    const CAmbientEffectPool& pool = m_AmbientPool;
    if (pool.GetEffectCount(11) + pool.GetEffectCount(12) + pool.GetEffectCount(13) == 0)
        SpawnButterflies();
    if (pool.GetEffectCount(14) == 0 && !m_BirdBlocks.empty() && m_aiAmount[AMOUNT_BIRDS] > 0)
        SpawnInBlocks(m_BirdBlocks, m_aiAmount[AMOUNT_BIRDS], false);
    if (pool.GetEffectCount(15) + pool.GetEffectCount(16) == 0 && !m_SeagullBlocks.empty() &&
        m_aiAmount[AMOUNT_SEAGULL] > 0)
        SpawnInBlocks(m_SeagullBlocks, m_aiAmount[AMOUNT_SEAGULL], true);
    if (pool.GetEffectCount(17) == 0)
        SpawnDucks();
}

void CAnimalMgr::SpawnButterflies()
{
    // With no flower cells n is 0, so the modulo below never divides by zero. Cells are drawn with
    // repetition, and several butterflies can start from the same one.
    const int n = std::min(m_aiAmount[AMOUNT_BUTTERFLY], int(m_FlowerCells.size()));
    for (int i = 0; i < n; ++i)
    {
        const int32_t cell = m_FlowerCells[Draw() % m_FlowerCells.size()];
        const int x = cell & 0xFFFF, y = cell >> 16;
        const int id = m_pSpawner->CreateButterfly(x, y);
        // The first hops are spread over 0..19 ticks so that a batch doesn't move in step.
        if (id != 0)
            ScheduleHop(id, int(Draw() % 20), x, y, 0);
    }
}

// For each animal, draws blocks until one holds a suitable cell, with at most
// MAX_EXTRA_BLOCK_DRAWS draws after the first; an animal without luck is left out. The list must
// not be empty.
void CAnimalMgr::SpawnInBlocks(const std::vector<int32_t>& blocks, int amount, bool seagull)
{
    for (int i = 0; i < amount; ++i)
        for (int attempt = 0; attempt <= MAX_EXTRA_BLOCK_DRAWS; ++attempt)
        {
            const int32_t block = blocks[Draw() % blocks.size()];
            const int bx = (block & 0xFFFF) * BLOCK_CELLS, by = (block >> 16) * BLOCK_CELLS;
            int found = -1;
            for (int c = 0; c < 256 && found < 0; ++c)
            {
                // The cell number runs row by row: 37 is column 5, row 2. The first match wins, so
                // animals that draw the same block start on the same cell.
                const int x = bx + (c & 15), y = by + c / 16;
                if (seagull ? IsSeagullCell(x, y) : IsBirdCell(x, y))
                    found = c;
            }
            if (found < 0)
                continue;
            const int x = bx + (found & 15), y = by + found / 16;
            const int id = seagull ? m_pSpawner->CreateSeagull(x, y) : m_pSpawner->CreateBird(x, y);
            if (id != 0)
                ScheduleHop(id, int(Draw() % 20), x, y, 0);
            // Leaves the attempts even when the pool gave no effect, since another block would not
            // free a slot.
            break;
        }
}

void CAnimalMgr::SpawnDucks()
{
    if (m_DuckBlocks.empty())
        return;
    for (int i = 0; i < m_aiAmount[AMOUNT_DUCK]; ++i)
    {
        const int32_t block = m_DuckBlocks[Draw() % m_DuckBlocks.size()];
        const int x = (block & 0xFFFF) * BLOCK_CELLS + int(Draw() % 16);
        const int y = (block >> 16) * BLOCK_CELLS + int(Draw() % 16);
        const int id = m_pSpawner->CreateDuck(x, y);
        if (id != 0)
            ScheduleHop(id, int(Draw() % 20), x, y, 0);
    }
}

// Puts a butterfly on the given cell without testing the ground; its first hop comes one tick
// later. It counts like a spawned one and so holds back the next batch until it is gone.
void CAnimalMgr::CreateButterflyAt(int x, int y)
{
    if (!m_pSpawner)
        return;
    const int id = m_pSpawner->CreateButterfly(x, y);
    if (id != 0)
        ScheduleHop(id, 1, x, y, 0);
}

void CAnimalMgr::RunDueHops()
{
    CAmbientScheduler::SHop hop;
    // The loop comes to an end because AmbientStep posts a new hop only with a flight time above
    // 0, that is for a later tick.
    while (m_AmbientScheduler.PopDue(m_AmbientPool.GetTick(), hop))
        AmbientStep(hop.m_iEffectId, hop.m_iX, hop.m_iY, hop.m_iDirection);
}

// One step of a flying animal: remove it if it left the map, is in excess or sits on dark ground,
// otherwise choose a cell in ring 2, move there and schedule the next step for the arrival. The
// position passed in is ignored; the pool's record decides.
void CAnimalMgr::AmbientStep(int effectId, int, int, int direction)
{
    int type = 0, x = 0, y = 0;
    if (!m_pSpawner || !m_AmbientPool.GetEffectInfo(effectId, type, x, y))
        return;
    // The pool also holds smoke, and water animals stored under type 0, which KindOfEffect would
    // sort into a wrong kind.
    if (type < AmbientKind::FIRST_EFFECT || type > AmbientKind::LAST_EFFECT)
        return;
    const CAmbientAnimalSpawner::EKind kind = CAmbientAnimalSpawner::KindOfEffect(type);
    // A duck's step ends here without a new hop, so it stays where it was created.
    if (kind == CAmbientAnimalSpawner::DUCKS)
        return;
    // The three calls belong together. The pool hands freed ids out again, so a hop left in the
    // scheduler would drive whatever effect gets this id next.
    auto remove = [&](bool excess) {
        m_AmbientScheduler.Cancel(effectId);
        m_AmbientPool.RemoveEffect(effectId);
        m_pSpawner->Removed(kind, excess);
    };
    if (!g_WorldManager.IsInside(x, y))
    {
        remove(false);
        return;
    }
    // Excess animals are taken away only out of sight, so the player doesn't see them vanish.
    if (m_pSpawner->GetExcess(kind) > 0 && !IsOnScreen(x, y))
    {
        remove(true);
        return;
    }
    direction = (direction % RING_DIRECTIONS + RING_DIRECTIONS) % RING_DIRECTIONS;
    // Kept from the incoming direction, before any turn: direction 2 gives 8, the way back.
    const int opposite = (direction + RING_DIRECTIONS / 2) % RING_DIRECTIONS;
    int tx = x, ty = y, chosen = direction;
    if (kind != CAmbientAnimalSpawner::SEAGULLS && IsDark(x, y))
    {
        // Removing the animal first frees a slot, so the smoke finds room even in a full pool. x
        // and y are copies and outlive the record.
        remove(false);
        const int smokeFrames = Service<IGfxFrameCounts>().GetEffectFrameCount(AnimalEffect::SMOKE);
        m_AmbientPool.CreateTimedEffect(AnimalEffect::SMOKE, x, y, smokeFrames);
        Service<IAnimalSounds>().PlaySoundAtPosition(AnimalEffect::SMOKE_SOUND, x, y);
        return;
    }
    if (kind == CAmbientAnimalSpawner::BUTTERFLIES)
    {
        // Starts at a random direction and goes round from there: from 10 it tries 10, 11, 0, 1
        // and so on. A target must itself have a good cell in its ring 2, which keeps butterflies
        // out of dead ends.
        const int start = int(m_pSpawner->Draw() % RING_DIRECTIONS);
        bool found = false;
        for (int k = 0; k <= RING_DIRECTIONS && !found; ++k)
        {
            chosen = (start + k) % RING_DIRECTIONS;
            RingTarget(x, y, chosen, tx, ty);
            found = IsButterflyCell(tx, ty);
        }
        if (!found)
        {
            chosen = opposite;
            RingTarget(x, y, chosen, tx, ty);
            if (!IsButterflyCell(tx, ty))
            {
                const CSpiralTable& spiral = CSpiralTable::Get();
                // The target falls back to the butterfly's own cell. If the search below finds
                // nothing, MoveEffect returns 0 and no further hop is scheduled.
                tx = x;
                ty = y;
                // Follows the spiral table and takes the first cell with ground kind 1, without
                // asking for a good neighbour. The flight may be long; its time grows with the
                // distance.
                for (int i = FALLBACK_FIRST_ENTRY; i <= spiral.GetRingLast(FALLBACK_LAST_RING); ++i)
                {
                    const int cx = x + spiral[i].m_cDx, cy = y + spiral[i].m_cDy;
                    if (g_WorldManager.IsInside(cx, cy) && GroundKind(cx, cy) == 1)
                    {
                        tx = cx;
                        ty = cy;
                        break;
                    }
                }
            }
        }
    }
    else
    {
        const bool seagull = kind == CAmbientAnimalSpawner::SEAGULLS;
        auto qualifies = [&](int cx, int cy) {
            if (!seagull)
                return IsBirdCell(cx, cy);
            // Has to come before the division: -1 / 16 is 0, so a cell just off the map would pass
            // for one in block 0.
            if (!g_WorldManager.IsInside(cx, cy))
                return false;
            const int32_t block = PackBlock(cx / BLOCK_CELLS, cy / BLOCK_CELLS);
            // Seagulls are held to the listed coast blocks, otherwise they could drift away over
            // any ground that suits them.
            return std::find(m_SeagullBlocks.begin(), m_SeagullBlocks.end(), block) != m_SeagullBlocks.end() &&
                   IsSeagullCell(cx, cy);
        };
        // Draws run from 0 to 65535, so this is one chance in four.
        const bool turn = m_pSpawner->Draw() < 0x4000;
        if (turn)
        {
            // Adding 11 is one step back without going negative: from 0 it leads to 11. Bit 15 of
            // the draw makes both sides equally likely.
            chosen = (chosen + ((m_pSpawner->Draw() & 0x8000) ? RING_DIRECTIONS - 1 : 1)) % RING_DIRECTIONS;
            // A turning seagull switches between its two effect types; both belong to the same
            // kind, so the spawner's counts stay right. The local type keeps its old value, which
            // AfterHop gets below.
            if (seagull)
                m_AmbientPool.ChangeEffectId(effectId, type == AnimalEffect::SEAGULL ? AnimalEffect::SEAGULL_UP
                                                                                      : AnimalEffect::SEAGULL);
        }
        RingTarget(x, y, chosen, tx, ty);
        if (!qualifies(tx, ty))
        {
            // The side is drawn once and kept for the whole round, so the loop meets each of the
            // 12 directions once.
            const int step = m_pSpawner->Draw() > 0x7FFF ? RING_DIRECTIONS - 1 : 1;
            bool found = false;
            for (int k = 0; k < RING_DIRECTIONS && !found; ++k)
            {
                chosen = (chosen + step) % RING_DIRECTIONS;
                RingTarget(x, y, chosen, tx, ty);
                found = qualifies(tx, ty);
            }
            if (!found)
            {
                // The way back is taken untested and may lead off the map, where the next step
                // removes the animal.
                chosen = opposite;
                RingTarget(x, y, chosen, tx, ty);
            }
        }
    }
    // The flight time is also the delay to the next hop, so the animal moves on just as it
    // arrives. 0 means it didn't move.
    const int flight = m_AmbientPool.MoveEffect(effectId, tx, ty);
    if (flight > 0)
        ScheduleHop(effectId, flight, tx, ty, chosen);
    // ScheduleHop may have removed the effect; AfterHop looks it up again and then does nothing.
    AfterHop(effectId, type - AmbientKind::FIRST_EFFECT);
}

// Plays the kind's sound at the animal's new cell, if it is near the view centre and visible. The
// effect's value keeps the sound handle, so one animal never starts a second sound while its first
// is running. The interval acts as a percentage: 30 lets 30 of 100 rolls through.
void CAnimalMgr::AfterHop(int effectId, int kind)
{
    const SAnimalInfo* info = GetAmbientInfo(kind);
    int type = 0, x = 0, y = 0;
    if (!info || info->m_iSound == 0 || !m_AmbientPool.GetEffectInfo(effectId, type, x, y))
        return;
    IAnimalSounds& sounds = Service<IAnimalSounds>();
    const int handle = m_AmbientPool.GetValue(effectId);
    if (handle != -1 && sounds.IsSoundRunning(handle))
        return;
    int cx = 0, cy = 0;
    if (!GetViewCentre(cx, cy) || std::abs(x - cx) > BLOCK_CELLS || std::abs(y - cy) > BLOCK_CELLS)
        return;
    // The runtime's own numbers: sounds never touch a random state.
    if (info->m_bySoundInterval != 100 && std::rand() % 100 + 1 > info->m_bySoundInterval)
        return;
    if (!g_Fogging.IsVisible(x, y))
        return;
    m_AmbientPool.SetValue(effectId, sounds.PlaySoundAtPosition(info->m_iSound, x, y));
}

// Turns the middle of the output into a map cell, which arrives packed with x in the low 16 bits.
// On false the cell must not be used: x and y may be untouched or lie off the map.
bool CAnimalMgr::GetViewCentre(int& x, int& y) const
{
    if (!g_pLumenforge || !g_WorldManager.HasLayers())
        return false;
    const uint32_t point =
        g_pLumenforge->GetClosestMapPoint(g_pLumenforge->GetOutputWidth() / 2, g_pLumenforge->GetOutputHeight() / 2);
    x = int(point & 0xFFFF);
    y = int(point >> 16);
    return g_WorldManager.IsInside(x, y);
}

// Tries once to show a water animal near the view: picks a block, asks for enough water in it,
// then for a clear square. Any failed test ends the try, so most conditions simply make the
// animals rarer.
void CAnimalMgr::WaterStep()
{
    int cx = 0, cy = 0;
    if (!GetViewCentre(cx, cy))
        return;
    // The offset is -4..3 blocks: with the view centre at x = 100, in block 6, the choice is
    // blocks 2..9.
    const int bx = cx / BLOCK_CELLS + int(Draw() & 7) - 4;
    const int by = cy / BLOCK_CELLS + int(Draw() & 7) - 4;
    if (bx < 0 || by < 0 || bx >= m_iBlocksAcross || by >= m_iBlocksDown)
        return;
    const TMap<uint16_t>& words = *g_WorldManager.GetTilingWorkLayer();
    int water = 0;
    for (int dy = 0; dy < BLOCK_CELLS; ++dy)
        for (int dx = 0; dx < BLOCK_CELLS; ++dx)
            water += words.At(bx * BLOCK_CELLS + dx, by * BLOCK_CELLS + dy) >= 0xC000 ? 1 : 0;
    // At least 101 of the block's 256 cells must have both top bits set in their word.
    if (water < WATER_BLOCK_VALUE)
        return;
    int type = AnimalType::NESSY, direction = 2;
    // A draw below NESSY_CHANCE keeps the type and direction set above and works even with an
    // empty water list.
    if (Draw() >= NESSY_CHANCE)
    {
        const std::vector<int>& list = m_aLandLists[AnimalLand::WATER];
        if (list.empty())
            return;
        type = list[Draw() % list.size()];
        direction = int(Draw() % DIRECTION_COUNT);
    }
    const int ox = bx * BLOCK_CELLS + int(Draw() & 15), oy = by * BLOCK_CELLS + int(Draw() & 15);
    for (int dy = 0; dy < SQUARE; ++dy)
        for (int dx = 0; dx < SQUARE; ++dx)
        {
            // The square may reach past its block, as a corner at 15 extends to 19, so each cell
            // is checked against the map.
            if (!g_WorldManager.IsInside(ox + dx, oy + dy))
                return;
            const uint16_t word = words.At(ox + dx, oy + dy);
            // Wants the top two bits set, bits 8 and 9 clear, and 0 or 0xB in the low four: 0xC00B
            // passes, 0xC100 and 0xC001 don't.
            if (word < 0xC000 || (word & 0xC300) != 0xC000 || ((word & 15) != 0 && (word & 15) != 0xB))
                return;
        }
    const int animation = GetAnimalAnimations(type).m_iWalk;
    // Placed in the middle of the tested square. The lifetime equals the frame count, so the
    // animation runs through once and the pool then drops the effect.
    m_AmbientPool.CreateVariantEffect(type, animation, ox + 2, oy + 2, direction,
                                      Service<IGfxFrameCounts>().GetAnimalFrameCount(animation));
}

// Works like WaterStep but closer, with blocks -2..1 from the centre, and shows one fish at the
// first cell that fits.
void CAnimalMgr::FishStep()
{
    int cx = 0, cy = 0;
    if (!GetViewCentre(cx, cy))
        return;
    const int bx = cx / BLOCK_CELLS + int(Draw() & 3) - 2;
    const int by = cy / BLOCK_CELLS + int(Draw() & 3) - 2;
    if (bx < 0 || by < 0 || bx >= m_iBlocksAcross || by >= m_iBlocksDown)
        return;
    // Blocks without fish are left before the scan of 256 cells and its draws.
    if (Service<IAIResourceMap>().GetBlock(bx, by).m_wFishValue == 0)
        return;
    for (int dy = 0; dy < BLOCK_CELLS; ++dy)
        for (int dx = 0; dx < BLOCK_CELLS; ++dx)
        {
            const int x = bx * BLOCK_CELLS + dx, y = by * BLOCK_CELLS + dy;
            // Drawn for each cell visited, even one that is skipped. Moving it below the test
            // would change the sequence of later draws.
            const int direction = int(Draw() % DIRECTION_COUNT);
            const uint8_t resource = g_WorldManager.GetResource(g_WorldManager.GetCellIndex(x, y));
            // The upper four bits must be 0 and the lower four above m_iFishMin: with a minimum of
            // 3, 0x04 passes, 0x03 and 0x14 don't.
            if ((resource >> 4) != 0 || (resource & 15) <= m_iFishMin || IsDark(x, y))
                continue;
            const int animation = GetAnimalAnimations(AnimalType::FISH).m_iWalk;
            m_AmbientPool.CreateVariantEffect(AnimalType::FISH, animation, x, y, direction,
                                              Service<IGfxFrameCounts>().GetAnimalFrameCount(animation));
            return;
        }
}
