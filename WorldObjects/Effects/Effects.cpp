/*
 * Keeps timed and lasting effects in a fixed pool whose records are chained by index, with 0
 * ending a list. A creator checks its input, has Start take a free record and file it under its
 * map block, then sets frames, lifetime and motion. Motion is a start point plus steps per tick,
 * so nothing advances a record; its place is worked out from the elapsed ticks when asked for.
 * Cleanup and PurgeExpired return expired records to the free list, while lasting ones normally
 * leave through RemoveEffect.
 */
#include "WorldObjects/Effects/Effects.h"

#include <cmath>

#include "BaseLib/ServiceSlot.h"
#include "WorldCore/IGameSession.h"
#include "WorldObjects/Effects/EffectDirection.h"
#include "WorldCore/IGameSession.h"
#include "WorldCore/IGfxFrameCounts.h"
#include "platform/Lumenforge/ILumenforge.h"

namespace
{
// Flight constants of one projectile type. The edge is cut off the path at both ends, the time is
// ticks per unit of the remaining length, and the height is the arc's peak as a fraction of that
// length. The y offset shifts the whole path.
struct SProjectileType
{
    uint8_t m_byEffectId;
    float m_fOffsetY;
    float m_fHeight;
    float m_fTime;
    float m_fEdge;
    bool m_bDirections;
    uint8_t m_byDrawKind;
};
// Indexed by projectile type. Draw kind 4 holds one frame in flight and 10 cycles through the
// frames; kind 2 ignores the steps and stays at its start point.
constexpr SProjectileType PROJECTILES[CEffects::PROJECTILE_TYPES] = {
    {1, -42.0f, 0.1f, 0.05f, 50.0f, true, 4},      {84, -32.0f, 0.05f, 0.05f, 30.0f, true, 4},
    {9, -30.0f, 0.15f, 0.04f, 90.0f, false, 10},   {5, -20.0f, 0.125f, 0.04f, 90.0f, false, 10},
    {10, -20.0f, 0.125f, 0.04f, 90.0f, false, 10}, {19, 0.0f, 0.0f, 0.05f, 0.0f, false, 4},
    {23, 0.0f, 0.0f, 0.0f, 0.0f, false, 2},        {65, -42.0f, 0.1f, 0.05f, 50.0f, false, 4},
};

constexpr int EFFECT_SPORECLOUD_GROW = 20;
constexpr int EFFECT_SPORECLOUD_GROWNUP = 21;

std::unique_ptr<CEffects> g_pEffects;

// The count is stored in a byte and drawing takes a remainder by it, so it is held within 1 to
// 255.
uint8_t FrameCount(int frames) { return uint8_t(frames < 1 ? 1 : frames > 255 ? 255 : frames); }
}  // namespace

CEffects& CEffects::CreateEffects(int mapWidth, int mapHeight)
{
    // The old instance must go first: its destructor sets the library's pointer to null, which
    // would otherwise wipe the pointer the new constructor has just set.
    g_pEffects.reset();
    g_pEffects = std::make_unique<CEffects>(mapWidth, mapHeight);
    return *g_pEffects;
}

void CEffects::DestroyEffects() { g_pEffects.reset(); }

CEffects* CEffects::GetEffects() { return g_pEffects.get(); }

// The size is limited to 1024 x 1056 cells, so a cell that passes IsInsideMap has a block inside
// the head table.
CEffects::CEffects(int mapWidth, int mapHeight)
    : m_iMapWidth(mapWidth < 0 ? 0 : mapWidth > BLOCK_COLUMNS * 16 ? BLOCK_COLUMNS * 16 : mapWidth),
      m_iMapHeight(mapHeight < 0 ? 0 : mapHeight > BLOCK_ROWS * 16 ? BLOCK_ROWS * 16 : mapHeight)
{
    Reset();
    if (g_pLumenforge)
        g_pLumenforge->SetEffectSystemInterfacePtr(this);
}

CEffects::~CEffects()
{
    if (g_pLumenforge)
        g_pLumenforge->SetEffectSystemInterfacePtr(nullptr);
}

void CEffects::Reset()
{
    m_aRecords.fill(SEffectRecord());
    // Record 0 heads the free list; records 0 and 1 are never handed out.
    for (int i = FIRST_RECORD; i < RECORDS; ++i)
        m_aRecords[size_t(i)].m_wNext = uint16_t(i + 1 < RECORDS ? i + 1 : 0);
    // The chain now runs 2, 3, ... 4095, 0, which is why the index 0 can also mean "no record".
    m_aRecords[0].m_wNext = FIRST_RECORD;
    m_awBlockHeads.fill(0);
    m_aiLastingCounts.fill(0);
    m_aiValues.fill(-1);
    m_SoundDone.reset();
    m_Draw = SDrawState();
    m_iCleanupBlock = 0;
    m_uLastFullCleanup = 0;
}

uint32_t CEffects::Now() const { return Service<IGameSession>().GetCurrentTick(); }

bool CEffects::IsInsideMap(int x, int y) const { return x >= 0 && y >= 0 && x < m_iMapWidth && y < m_iMapHeight; }

// A start at 100 with a lifetime of 5 is live for ticks 100 to 104 and over at 105. A delayed
// effect is not over before it starts, and the 64-bit difference keeps large tick values from
// turning negative.
bool CEffects::IsOver(const SEffectRecord& r, uint32_t now) const
{
    return r.m_byDrawKind != 1 && now >= r.m_uStartTick && int64_t(now) - r.m_uStartTick >= r.m_iLifetime;
}

int CEffects::GetFreeCount() const
{
    int count = 0;
    for (int r = m_aRecords[0].m_wNext; r != 0; r = m_aRecords[size_t(r)].m_wNext)
        ++count;
    return count;
}

// Pops the head of the free list. The record returned is in no list, so the caller has to link it.
int CEffects::TakeFree()
{
    const int record = m_aRecords[0].m_wNext;
    if (record == 0)
        return 0;
    m_aRecords[0].m_wNext = m_aRecords[size_t(record)].m_wNext;
    m_aRecords[size_t(record)].m_wNext = 0;
    return record;
}

// Puts the record at the front of its block's list. The cell must already be set and inside the
// map, since it picks the list.
void CEffects::Link(int record)
{
    SEffectRecord& r = m_aRecords[size_t(record)];
    uint16_t& head = m_awBlockHeads[size_t(BlockOf(r.m_iX, r.m_iY))];
    r.m_wPrevious = 0;
    r.m_wNext = head;
    if (head != 0)
        m_aRecords[head].m_wPrevious = uint16_t(record);
    head = uint16_t(record);
}

// A record without a predecessor is its block's head, and that head is found from the record's
// cell. The cell must therefore be the one Link saw, or another block's list would be overwritten.
void CEffects::Unlink(int record)
{
    SEffectRecord& r = m_aRecords[size_t(record)];
    if (r.m_wPrevious != 0)
        m_aRecords[r.m_wPrevious].m_wNext = r.m_wNext;
    else
        m_awBlockHeads[size_t(BlockOf(r.m_iX, r.m_iY))] = r.m_wNext;
    if (r.m_wNext != 0)
        m_aRecords[r.m_wNext].m_wPrevious = r.m_wPrevious;
    r.m_wPrevious = r.m_wNext = 0;
}

// The record must be in a block list when this is called. Kind 1 marks it free, and it goes to the
// front of the free list, so it is the next one handed out.
void CEffects::Free(int record)
{
    Unlink(record);
    SEffectRecord& r = m_aRecords[size_t(record)];
    r.m_byDrawKind = 1;
    r.m_uDrawFunction = 1;
    r.m_wNext = m_aRecords[0].m_wNext;
    m_aRecords[0].m_wNext = uint16_t(record);
}

void CEffects::ScreenPoint(int x, int y, float& screenX, float& screenY) const
{
    // Without the graphics library the point stays at (0, 0); map cells and ticks do not need it.
    screenX = screenY = 0.0f;
    if (g_pLumenforge)
        g_pLumenforge->ConvertMapPositionToWorldScreenOffsets(x, y, screenX, screenY);
}

// The lower limit of 1 matters to SetTravel, which divides by the result.
uint8_t CEffects::ClampTravel(float ticks)
{
    // The travel ticks live in 8 bits; longer trips are made in 255 ticks.
    return ticks >= 255.0f ? uint8_t(255) : ticks < 1.0f ? uint8_t(1) : uint8_t(ticks);
}

// Travel covers about five screen units per tick: a difference of (300, 400) is 500 long, takes
// 100 ticks and steps by (3, 4). The start is read from the record's screen point, which has to be
// final before the call. At the 255-tick limit the steps grow, so the target is still reached.
void CEffects::SetTravel(SEffectRecord& r, float targetX, float targetY, int mapDx, int mapDy)
{
    const float diffX = targetX - r.m_fScreenX;
    const float diffY = targetY - r.m_fScreenY;
    r.m_byTravelTicks = ClampTravel(std::sqrt(diffX * diffX + diffY * diffY) * 0.2f);
    const float ticks = float(r.m_byTravelTicks);
    r.m_fStepX = diffX / ticks;
    r.m_fStepY = diffY / ticks;
    r.m_fMapStepX = float(mapDx) / ticks;
    r.m_fMapStepY = float(mapDy) / ticks;
}

void CEffects::ClampToMap(int& x, int& y) const
{
    x = x < 0 ? 0 : x >= m_iMapWidth ? m_iMapWidth - 1 : x;
    y = y < 0 ? 0 : y >= m_iMapHeight ? m_iMapHeight - 1 : y;
}

// The lifetime is left at 0, which counts as over from the start tick on, so the creator must set
// it before a cleanup runs. Returns 0 when the pool is full.
int CEffects::Start(int effectId, int sound, int x, int y, uint32_t startTick, int drawKind)
{
    const int record = TakeFree();
    if (record == 0)
        return 0;
    SEffectRecord& r = m_aRecords[size_t(record)];
    r = SEffectRecord();
    r.m_byDrawKind = uint8_t(drawKind);
    r.m_uDrawFunction = uint32_t(drawKind);
    r.m_byEffectId = uint8_t(effectId);
    r.m_bySound = uint8_t(sound);
    r.m_uStartTick = startTick;
    r.m_iX = x;
    r.m_iY = y;
    ScreenPoint(x, y, r.m_fScreenX, r.m_fScreenY);
    // The mark may be left from the record's last use and would keep the new effect's sound from
    // playing.
    m_SoundDone.reset(size_t(record));
    Link(record);
    return record;
}

// Returns the tick, counted from now, at which the effect ends, so a caller can pass it on as the
// next delay: a delay of 10 and 12 frames give 22. When nothing is created the delay comes back
// unchanged. A lifetime of 0 or less means one pass through the frames.
int CEffects::CreateSimpleEffect(int effectId, int sound, int x, int y, int delay, int lifetime, bool alternate)
{
    if (!IsInsideMap(x, y) || effectId < 0 || effectId >= EFFECT_IDS)
        return delay;
    const int record = Start(effectId, sound, x, y, Now() + uint32_t(delay), alternate ? 9 : 2);
    if (record == 0)
        return delay;
    SEffectRecord& r = m_aRecords[size_t(record)];
    r.m_byFrames = FrameCount(Service<IGfxFrameCounts>().GetEffectFrameCount(effectId));
    r.m_iLifetime = lifetime > 0 ? lifetime : r.m_byFrames;
    r.m_byDrawParameter = 1;
    return delay + r.m_iLifetime;
}

// The animation number is kept as the effect id, and FillDraw adds the same 307 to it. Both places
// must agree, or the frame count would belong to another animation than the one drawn.
int CEffects::CreateSettlerAnimation(int animation, int sound, int x, int y, int player, int delay)
{
    if (animation < 1 || animation > 3 || !IsInsideMap(x, y))
        return delay;
    const int record = Start(animation, sound, x, y, Now() + uint32_t(delay), 3);
    if (record == 0)
        return delay;
    SEffectRecord& r = m_aRecords[size_t(record)];
    IGameSession& services = Service<IGameSession>();
    const int race = services.GetPlayerRace(player);
    r.m_byDrawParameter = uint8_t(race);
    r.m_byVariant = uint8_t(services.GetPlayerColour(player));
    r.m_byFrames = FrameCount(Service<IGfxFrameCounts>().GetSettlerFrameCount(race, 307 + animation));
    r.m_iLifetime = r.m_byFrames;
    return delay + r.m_iLifetime;
}

// Plays once through its frames. The variant is handed to drawing as the direction, and kind 7
// selects the second picture source.
int CEffects::CreateVariantEffect(int effectId, int sound, int x, int y, int variant, int delay)
{
    if (!IsInsideMap(x, y) || effectId < 0 || effectId >= EFFECT_IDS)
        return delay;
    const int record = Start(effectId, sound, x, y, Now() + uint32_t(delay), 7);
    if (record == 0)
        return delay;
    SEffectRecord& r = m_aRecords[size_t(record)];
    r.m_byFrames = FrameCount(Service<IGfxFrameCounts>().GetEffectFrameCount(effectId));
    r.m_byDrawParameter = 6;
    r.m_byVariant = uint8_t(variant);
    r.m_iLifetime = r.m_byFrames;
    return delay + r.m_iLifetime;
}

// Type 0 over ten cells in a row: 320 units less two edges of 50 leave 220, at 0.05 that is 11
// ticks, and the closing tick makes 12. If the edges use up the distance, the result is 1.
int CEffects::GetProjectileFlightTime(int type, int fromX, int fromY, int toX, int toY)
{
    if (type < 0 || type >= PROJECTILE_TYPES)
        return 0;
    constexpr int CELL_WIDTH = 32, ROW_HEIGHT = 16;
    const SProjectileType& t = PROJECTILES[type];
    const float diffX = float((toX - fromX) * CELL_WIDTH - (toY - fromY) * (CELL_WIDTH / 2));
    const float diffY = float((toY - fromY) * ROW_HEIGHT);
    const float flight = std::sqrt(diffX * diffX + diffY * diffY) - 2.0f * t.m_fEdge;
    if (flight <= 0.0f)
        return 1;
    const float ticks = flight * t.m_fTime;
    return (ticks >= 1.0f ? int(ticks) : 1) + 1;
}

// The record stays filed under the starting cell for the whole flight; only its screen point
// moves. The target cell is not checked against the map, only converted to a screen point.
int CEffects::CreateProjectile(int type, int fromX, int fromY, int toX, int toY, int delay, float startOffsetX,
                               float startOffsetY)
{
    if (type < 0 || type >= PROJECTILE_TYPES || !IsInsideMap(fromX, fromY))
        return delay;
    const SProjectileType& t = PROJECTILES[type];
    const int record = Start(t.m_byEffectId, 0, fromX, fromY, Now() + uint32_t(delay), t.m_byDrawKind);
    if (record == 0)
        return delay;
    SEffectRecord& r = m_aRecords[size_t(record)];
    r.m_byFrames = FrameCount(Service<IGfxFrameCounts>().GetEffectFrameCount(t.m_byEffectId));
    r.m_byDrawParameter = 16;
    float startX = r.m_fScreenX + startOffsetX;
    float startY = r.m_fScreenY + startOffsetY;
    float endX = 0.0f, endY = 0.0f;
    ScreenPoint(toX, toY, endX, endY);
    const float diffX = endX - startX;
    const float diffY = endY - startY;
    const float distance = std::sqrt(diffX * diffX + diffY * diffY);
    const float flight = distance - 2.0f * t.m_fEdge;
    r.m_iLifetime = 1;
    // This also keeps a distance of zero away from the divisions below. Without a flight the
    // projectile shows for one tick at its start.
    if (flight > 0.0f)
    {
        const float edgeX = diffX * t.m_fEdge / distance;
        const float edgeY = diffY * t.m_fEdge / distance;
        startX += edgeX;
        startY += edgeY;
        const float shortX = (endX - edgeX) - startX;
        const float shortY = (endY - edgeY) - startY;
        const float ticks = flight * t.m_fTime;
        const int flightTime = ticks >= 1.0f ? int(ticks) : 1;
        const float e = float(flightTime);
        r.m_iLifetime = flightTime + 1;
        r.m_fStepX = shortX / e;
        // The arc is a parabola added to the straight path. With a flight of 200, a height of 0.1
        // and 10 ticks this is 4 * 200 * 0.1 / 100 = 0.8, which lifts the middle of the path by 20
        // units.
        r.m_fStepY2 = 4.0f * flight * t.m_fHeight / (e * e);
        // Taking off e times the quadratic step cancels the arc at t = e, so the flight ends
        // exactly at the shortened end point.
        r.m_fStepY = shortY / e - e * r.m_fStepY2;
    }
    r.m_fScreenX = startX;
    // Added after the steps are worked out, so the path is shifted but not tilted.
    r.m_fScreenY = startY + t.m_fOffsetY;
    r.m_byVariant = t.m_bDirections ? uint8_t(GetEffectDirection16(diffX, diffY)) : 0;
    return delay + r.m_iLifetime;
}

// Two effects in sequence: one grows at the source, and when it ends a second travels to the
// target. If the second finds no free record, the end of the first is returned.
int CEffects::CreateBeam(int fromX, int fromY, int toX, int toY, int delay)
{
    if (!IsInsideMap(fromX, fromY) || !IsInsideMap(toX, toY))
        return delay;
    const int end = CreateSimpleEffect(EFFECT_SPORECLOUD_GROW, 0, fromX, fromY, delay, 0, false);
    const int record = Start(EFFECT_SPORECLOUD_GROWNUP, 0, fromX, fromY, Now() + uint32_t(end), 6);
    if (record == 0)
        return end;
    SEffectRecord& r = m_aRecords[size_t(record)];
    float targetX = 0.0f, targetY = 0.0f;
    ScreenPoint(toX, toY, targetX, targetY);
    // The offsets must be applied before SetTravel, which measures from the record's screen point
    // to the target.
    r.m_fScreenY -= 18.0f;
    targetX -= 48.0f;
    targetY -= 90.0f;
    SetTravel(r, targetX, targetY, toX - fromX, toY - fromY);
    r.m_byFrames = FrameCount(Service<IGfxFrameCounts>().GetEffectFrameCount(EFFECT_SPORECLOUD_GROWNUP));
    r.m_byDrawParameter = 1;
    r.m_iLifetime = r.m_byTravelTicks;
    return end + r.m_iLifetime;
}

// Unlike the timed creators this returns the record number, the handle for moving, changing and
// removing the effect, or 0 on failure. Kind 8 marks such records, and the methods taking a handle
// refuse others.
int CEffects::CreateEffect(int effectId, int x, int y)
{
    if (effectId < 0 || effectId >= EFFECT_IDS || !IsInsideMap(x, y))
        return 0;
    const int record = Start(effectId, 0, x, y, Now(), 8);
    if (record == 0)
        return 0;
    SEffectRecord& r = m_aRecords[size_t(record)];
    r.m_byFrames = FrameCount(Service<IGfxFrameCounts>().GetEffectFrameCount(effectId));
    r.m_iLifetime = LASTING;
    r.m_byDrawParameter = 16;
    ++m_aiLastingCounts[size_t(effectId)];
    return record;
}

// The kind check ignores numbers of freed or timed records, so their lists and the counts stay
// untouched.
void CEffects::RemoveEffect(int record)
{
    if (record < FIRST_RECORD || record >= RECORDS || m_aRecords[size_t(record)].m_byDrawKind != 8)
        return;
    int32_t& count = m_aiLastingCounts[size_t(m_aRecords[size_t(record)].m_byEffectId % EFFECT_IDS)];
    if (count > 0)
        --count;
    Free(record);
}

// Moves the record from the old id's count to the new one's. Place, travel and start tick are
// kept, so a moving effect goes on without a jump.
void CEffects::ChangeEffectId(int record, int effectId)
{
    if (record < FIRST_RECORD || record >= RECORDS || effectId < 0 || effectId >= EFFECT_IDS)
        return;
    SEffectRecord& r = m_aRecords[size_t(record)];
    if (r.m_byDrawKind != 8)
        return;
    int32_t& count = m_aiLastingCounts[size_t(r.m_byEffectId % EFFECT_IDS)];
    if (count > 0)
        --count;
    ++m_aiLastingCounts[size_t(effectId)];
    r.m_byEffectId = uint8_t(effectId);
    r.m_byFrameOffset = 0;
    r.m_byFrames = FrameCount(Service<IGfxFrameCounts>().GetEffectFrameCount(effectId));
}

int CEffects::GetEffectCount(int effectId)
{
    return effectId < 0 || effectId >= EFFECT_IDS ? 0 : m_aiLastingCounts[size_t(effectId)];
}

// Works out the current cell without changing the record. Steps stop at the travel ticks, so an
// effect that has arrived stays at its target. From x = 10 with a step of 0.25, three ticks give
// 10.75, reported as 11.
bool CEffects::GetEffectInfo(int record, int& effectId, int& x, int& y, int& drawParameter)
{
    if (record < FIRST_RECORD || record >= RECORDS || m_aRecords[size_t(record)].m_byDrawKind != 8)
        return false;
    const SEffectRecord& r = m_aRecords[size_t(record)];
    const uint32_t now = Now();
    const int64_t elapsed = now > r.m_uStartTick ? int64_t(now - r.m_uStartTick) : 0;
    const float steps = float(elapsed < r.m_byTravelTicks ? elapsed : r.m_byTravelTicks);
    effectId = r.m_byEffectId;
    x = int(std::floor(float(r.m_iX) + steps * r.m_fMapStepX + 0.5f));
    y = int(std::floor(float(r.m_iY) + steps * r.m_fMapStepY + 0.5f));
    drawParameter = r.m_byDrawParameter;
    return true;
}

// Returns the ticks the new travel takes, 1 for a stop, or 0 if the record is not a lasting
// effect.
int CEffects::MoveEffect(int record, int x, int y, bool stop)
{
    if (record < FIRST_RECORD || record >= RECORDS || m_aRecords[size_t(record)].m_byDrawKind != 8)
        return 0;
    SEffectRecord& r = m_aRecords[size_t(record)];
    const uint32_t now = Now();
    // Catch up to now, then file the record where it is.
    const int64_t elapsed = now > r.m_uStartTick ? int64_t(now - r.m_uStartTick) : 0;
    const float steps = float(elapsed < r.m_byTravelTicks ? elapsed : r.m_byTravelTicks);
    int currentX = int(std::floor(float(r.m_iX) + steps * r.m_fMapStepX + 0.5f));
    int currentY = int(std::floor(float(r.m_iY) + steps * r.m_fMapStepY + 0.5f));
    ClampToMap(currentX, currentY);
    // Must come before the cell changes, since Unlink looks up the block by the old cell.
    Unlink(record);
    r.m_fScreenX += steps * r.m_fStepX;
    r.m_fScreenY += steps * r.m_fStepY;
    r.m_iX = currentX;
    r.m_iY = currentY;
    // The travel so far is now part of the start point, so time has to count from here or those
    // steps would be applied twice.
    r.m_uStartTick = now;
    r.m_fStepX = r.m_fStepY = r.m_fMapStepX = r.m_fMapStepY = 0.0f;
    r.m_byTravelTicks = 1;
    if (!stop)
    {
        // Targets outside the map are taken at its edge, so the record
        // never moves out of the block table.
        ClampToMap(x, y);
        float targetX = 0.0f, targetY = 0.0f;
        ScreenPoint(x, y, targetX, targetY);
        SetTravel(r, targetX, targetY, x - currentX, y - currentY);
        // The direction comes from the map difference, while projectiles use the screen
        // difference. A stop keeps the last direction.
        r.m_byVariant = uint8_t(GetEffectDirection16(float(x - currentX), float(y - currentY)));
        r.m_byDrawParameter = 16;
    }
    Link(record);
    return r.m_byTravelTicks;
}

// One free number per index, -1 until set. Freeing or reusing a record does not touch it, and
// indexes outside the pool are ignored.
void CEffects::SetValue(int index, int32_t value)
{
    if (index >= 0 && index < RECORDS)
        m_aiValues[size_t(index)] = value;
}

int32_t CEffects::GetValue(int index) { return index >= 0 && index < RECORDS ? m_aiValues[size_t(index)] : -1; }

void CEffects::Cleanup()
{
    const uint32_t now = Now();
    // 4224 blocks in 32 parts make 132 per call, so 32 calls visit every block once.
    constexpr int PER_CALL = (BLOCKS + 31) / 32;
    for (int i = 0; i < PER_CALL; ++i)
    {
        for (int record = m_awBlockHeads[size_t(m_iCleanupBlock)]; record != 0;)
        {
            // Read before Free, which reuses this link for the free list.
            const int next = m_aRecords[size_t(record)].m_wNext;
            if (IsOver(m_aRecords[size_t(record)], now))
                Free(record);
            record = next;
        }
        if (++m_iCleanupBlock == BLOCKS)
        {
            m_iCleanupBlock = 0;
            // Save compares this tick with the present one to decide whether it has to purge
            // first.
            m_uLastFullCleanup = now;
        }
    }
}

// Checks the whole pool at once, where Cleanup takes a part per call. The rebuild sorts the free
// list by number, so the order of later records no longer depends on the order in which old ones
// were freed.
void CEffects::PurgeExpired(bool rebuildFreeList)
{
    const uint32_t now = Now();
    for (int record = FIRST_RECORD; record < RECORDS; ++record)
        if (IsOver(m_aRecords[size_t(record)], now))
            Free(record);
    if (!rebuildFreeList)
        return;
    std::bitset<RECORDS> free;
    for (int record = m_aRecords[0].m_wNext; record != 0; record = m_aRecords[size_t(record)].m_wNext)
        free.set(size_t(record));
    // Starts at record 0, the list's head: free records 9, 3, 7 become 0, 3, 7, 9, 0. With none
    // free, record 0 ends up pointing to 0, the empty list.
    int last = 0;
    for (int record = FIRST_RECORD; record < RECORDS; ++record)
        if (free.test(size_t(record)))
        {
            m_aRecords[size_t(last)].m_wNext = uint16_t(record);
            last = record;
        }
    m_aRecords[size_t(last)].m_wNext = 0;
}
