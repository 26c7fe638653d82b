/*
 * Keeps a fixed number of effect records under ids from 1 to CAPACITY, with 0 for none, and works
 * out how each is drawn. Creating and removing keep the free list, the live count and the counts
 * per type in step with the records. Tick drives the clock that lifetimes, flights and frames are
 * measured against. Drawing sorts the live records once in BeginFrame, then BeginRow and NextInRow
 * hand out one row's effects through a single shared draw record.
 */
#include "WorldObjects/Animal/AmbientEffectPool.h"

#include <algorithm>
#include <iterator>

#include "BaseLib/ServiceSlot.h"
#include "WorldCore/IGfxFrameCounts.h"
#include "WorldCore/GridGeometry.h"
#include "platform/Lumenforge/ILumenforge.h"

CAmbientEffectPool::CAmbientEffectPool()
{
    Clear();
}

// Drops all effects but leaves the tick running on.
void CAmbientEffectPool::Clear()
{
    m_Records.assign(CAPACITY, SRecord{});
    m_FreeIds.clear();
    // Filled from the top down because Allocate takes from the back, so id 1 goes out first.
    for (int id = CAPACITY; id >= 1; --id)
        m_FreeIds.push_back(id);
    m_iLive = 0;
    m_iTimed = 0;
    std::fill(std::begin(m_aiTypeCounts), std::end(m_aiTypeCounts), 0);
    m_FrameOrder.clear();
    m_uRowCursor = 0;
}

// Adds a record to the counts or takes it out, judged by its present fields. Anyone changing type,
// animation or lifetime must call it with -1 before and +1 after, or the counts drift. Records
// with an animal animation are left out of the type counts.
void CAmbientEffectPool::Count(const SRecord& r, int step)
{
    if (r.m_iLifetime > 0)
        m_iTimed += step;
    if (r.m_iAnimation < 0 && r.m_iType >= 0 && r.m_iType < COUNTED_TYPES)
        m_aiTypeCounts[r.m_iType] += step;
}

void CAmbientEffectPool::Tick()
{
    ++m_uTick;
    // RemoveEffect lowers m_iTimed, so the scan stops after the last timed effect and doesn't
    // start when there is none.
    for (int i = 0; i < CAPACITY && m_iTimed > 0; ++i)
    {
        const SRecord& r = m_Records[size_t(i)];
        if (r.m_bUsed && r.m_iLifetime > 0 && m_uTick - r.m_uStart >= uint32_t(r.m_iLifetime))
            RemoveEffect(i + 1);
    }
}

int CAmbientEffectPool::Allocate()
{
    if (m_FreeIds.empty())
        return 0;
    // The id freed last is reused first, so an id kept after removal may soon name another effect.
    const int id = m_FreeIds.back();
    m_FreeIds.pop_back();
    m_Records[size_t(id - 1)] = SRecord{};
    m_Records[size_t(id - 1)].m_bUsed = true;
    m_Records[size_t(id - 1)].m_uStart = m_uTick;
    ++m_iLive;
    return id;
}

CAmbientEffectPool::SRecord* CAmbientEffectPool::Find(int id)
{
    if (id < 1 || id > CAPACITY || !m_Records[size_t(id - 1)].m_bUsed)
        return nullptr;
    return &m_Records[size_t(id - 1)];
}

const CAmbientEffectPool::SRecord* CAmbientEffectPool::Find(int id) const
{
    return const_cast<CAmbientEffectPool*>(this)->Find(id);
}

int CAmbientEffectPool::CreateEffect(int type, int x, int y)
{
    return CreateTimedEffect(type, x, y, 0);
}

int CAmbientEffectPool::CreateTimedEffect(int type, int x, int y, int lifetime)
{
    const int id = Allocate();
    if (id == 0)
        return 0;
    SRecord& r = m_Records[size_t(id - 1)];
    r.m_iType = type;
    r.m_iX = r.m_iFromX = x;
    r.m_iY = r.m_iFromY = y;
    // 0 means no time limit, and negative lifetimes are treated the same.
    r.m_iLifetime = std::max(lifetime, 0);
    Count(r, 1);
    return id;
}

int CAmbientEffectPool::CreateVariantEffect(int animalType, int animation, int x, int y, int direction, int lifetime)
{
    // At least one tick, so that an animation without frames still expires.
    const int id = CreateTimedEffect(0, x, y, std::max(lifetime, 1));
    if (id == 0)
        return 0;
    SRecord& r = m_Records[size_t(id - 1)];
    // The record was just counted as type 0. It is taken out before the animation is set and
    // counted again after, which leaves it in the timed count only.
    Count(r, -1);
    r.m_iAnimation = animation;
    Count(r, 1);
    r.m_iAnimal = animalType;
    r.m_iAnimation = animation;
    r.m_iDirection = direction;
    return id;
}

bool CAmbientEffectPool::RemoveEffect(int id)
{
    SRecord* r = Find(id);
    if (!r)
        return false;
    // Must come before the record is wiped, since Count reads its type and lifetime.
    Count(*r, -1);
    *r = SRecord{};
    m_FreeIds.push_back(id);
    --m_iLive;
    return true;
}

bool CAmbientEffectPool::GetEffectInfo(int id, int& type, int& x, int& y) const
{
    const SRecord* r = Find(id);
    if (!r)
        return false;
    type = r->m_iType;
    x = r->m_iX;
    y = r->m_iY;
    return true;
}

int CAmbientEffectPool::TicksPerCell(int type)
{
    if (type >= 11 && type <= 13)
        return 8;  // butterflies flutter
    if (type == 14)
        return 4;
    if (type == 15 || type == 16)
        return 5;
    return 6;
}

// The record takes the target at once, so GetEffectInfo reports the new cell during the flight;
// only the drawing glides. Returns the flight time in ticks, or 0 if the effect is gone or already
// there. A butterfly going a distance of 2 takes 2 * 8 = 16.
int CAmbientEffectPool::MoveEffect(int id, int x, int y)
{
    SRecord* r = Find(id);
    if (!r || (r->m_iX == x && r->m_iY == y))
        return 0;
    const int distance = GetHexDistance(x - r->m_iX, y - r->m_iY);
    r->m_iFromX = r->m_iX;
    r->m_iFromY = r->m_iY;
    r->m_iX = x;
    r->m_iY = y;
    // Restarts the age, which the flight is measured by; frames and any lifetime begin again too.
    r->m_uStart = m_uTick;
    r->m_iFlight = distance * TicksPerCell(r->m_iType);
    return r->m_iFlight;
}

bool CAmbientEffectPool::ChangeEffectId(int id, int type)
{
    SRecord* r = Find(id);
    if (!r)
        return false;
    Count(*r, -1);
    r->m_iType = type;
    Count(*r, 1);
    return true;
}

int CAmbientEffectPool::GetValue(int id) const
{
    const SRecord* r = Find(id);
    return r ? r->m_iValue : -1;
}

void CAmbientEffectPool::SetValue(int id, int value)
{
    if (SRecord* r = Find(id))
        r->m_iValue = value;
}

int CAmbientEffectPool::GetEffectCount(int type) const
{
    return type >= 0 && type < COUNTED_TYPES ? m_aiTypeCounts[type] : 0;
}

bool CAmbientEffectPool::FillDraw(int index)
{
    const SRecord& r = m_Records[size_t(index)];
    // Checked again because the effect may have been removed or moved to another row since
    // BeginFrame sorted it.
    if (!r.m_bUsed || r.m_iY != m_iRow)
        return false;
    const uint32_t age = m_uTick - r.m_uStart;
    IGfxFrameCounts& frames = Service<IGfxFrameCounts>();
    const bool animal = r.m_iAnimation >= 0;
    const int count = animal ? frames.GetAnimalFrameCount(r.m_iAnimation) : frames.GetEffectFrameCount(r.m_iType);
    m_Draw = SGfxEffectDraw{};
    m_Draw.m_eSource = animal ? SGfxEffectDraw::SOURCE_ANIMAL : SGfxEffectDraw::SOURCE_EFFECT;
    m_Draw.m_iEntry = animal ? r.m_iAnimation : r.m_iType;
    m_Draw.m_iDirection = r.m_iDirection;
    // Loops the animation: age 13 with 5 frames shows frame 3. The lower limit of 1 prevents a
    // modulo by zero.
    m_Draw.m_iFrame = int(age % uint32_t(std::max(count, 1)));
    m_Draw.m_iMapX = r.m_iX;
    m_Draw.m_iMapY = r.m_iY;
    if (g_pLumenforge)
    {
        float fromX = 0.0f, fromY = 0.0f, toX = 0.0f, toY = 0.0f;
        g_pLumenforge->ConvertMapPositionToWorldScreenOffsets(r.m_iFromX, r.m_iFromY, fromX, fromY);
        g_pLumenforge->ConvertMapPositionToWorldScreenOffsets(r.m_iX, r.m_iY, toX, toY);
        // The share of the flight done: age 4 of 16 gives 0.25. After arrival, or without a
        // flight, it is 1 and the effect stands on its cell.
        const float done = r.m_iFlight > 0 && age < uint32_t(r.m_iFlight) ? float(age) / float(r.m_iFlight) : 1.0f;
        m_Draw.m_fScreenX = fromX + (toX - fromX) * done;
        m_Draw.m_fScreenY = fromY + (toY - fromY) * done;
    }
    return true;
}

int CAmbientEffectPool::BeginFrame(int, int, int, int, int)
{
    m_FrameOrder.clear();
    for (int i = 0; i < CAPACITY; ++i)
        if (m_Records[size_t(i)].m_bUsed)
            m_FrameOrder.emplace_back(m_Records[size_t(i)].m_iY, i);
    std::sort(m_FrameOrder.begin(), m_FrameOrder.end());
    // Set to the end, so NextInRow finds nothing until BeginRow has chosen a row.
    m_uRowCursor = m_FrameOrder.size();
    return -1;
}

const SGfxEffectDraw* CAmbientEffectPool::BeginRow(int y)
{
    m_iRow = y;
    // Record indices start at 0, so the pair (y, -1) sorts before each entry of row y and the
    // search lands on the first.
    m_uRowCursor = size_t(std::lower_bound(m_FrameOrder.begin(), m_FrameOrder.end(), std::pair<int, int>(y, -1)) -
                          m_FrameOrder.begin());
    return NextInRow();
}

// The pointer leads to m_Draw, which the next effect overwrites, so the caller must use it before
// asking again.
const SGfxEffectDraw* CAmbientEffectPool::NextInRow()
{
    while (m_uRowCursor < m_FrameOrder.size() && m_FrameOrder[m_uRowCursor].first == m_iRow)
        if (FillDraw(m_FrameOrder[m_uRowCursor++].second))
            return &m_Draw;
    return nullptr;
}
