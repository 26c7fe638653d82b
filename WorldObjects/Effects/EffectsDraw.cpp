// Drawing the effects: the graphics library starts a pass with the view,
// then asks row by row. A pass reads the records and writes only drawing
// state (the row lists, the draw record, the marks of sounds played).

#include "BaseLib/ServiceSlot.h"
#include "WorldCore/IGameSession.h"
#include "WorldObjects/Effects/Effects.h"
#include "WorldCore/IGameSession.h"

// Fixes the tick for the whole pass, so all rows show the same moment. The block row of -1 makes
// the first BeginRow collect its records afresh; without it a pass could reuse lists from the last
// one.
int CEffects::BeginFrame(int left, int top, int right, int bottom, int lastColumn)
{
    m_Draw.m_iLeft = left;
    m_Draw.m_iTop = top;
    m_Draw.m_iRight = right;
    m_Draw.m_iBottom = bottom;
    m_Draw.m_iLastColumn = lastColumn;
    m_Draw.m_uTick = Now();
    m_Draw.m_iBlockRow = -1;
    m_Draw.m_iCursor = 0;
    return -1;
}

// Collects a whole block row at once, sorted into sixteen row lists, and later calls within that
// block row reuse them. Null means the row has nothing to draw or lies outside the table.
const SGfxEffectDraw* CEffects::BeginRow(int y)
{
    if (y < 0 || y >= BLOCK_ROWS * 16)
        return nullptr;
    m_Draw.m_iRow = y;
    const int blockRow = y / 16;
    if (blockRow != m_Draw.m_iBlockRow)
    {
        m_Draw.m_iBlockRow = blockRow;
        m_Draw.m_aRowCounts.fill(0);
        // One block more is taken on either side of the view: a left edge of 40 starts at block 1
        // instead of 2, and a last column of 100 ends at 7 instead of 6.
        const int first = m_Draw.m_iLeft > 15 ? m_Draw.m_iLeft / 16 - 1 : 0;
        const int last = m_Draw.m_iLastColumn < 1008 ? m_Draw.m_iLastColumn / 16 + 1 : BLOCK_COLUMNS - 1;
        const uint32_t tick = m_Draw.m_uTick;
        for (int column = first < 0 ? 0 : first; column <= last && column < BLOCK_COLUMNS; ++column)
        {
            for (int record = m_awBlockHeads[size_t(blockRow * BLOCK_COLUMNS + column)]; record != 0;
                 record = m_aRecords[size_t(record)].m_wNext)
            {
                const SEffectRecord& r = m_aRecords[size_t(record)];
                // Waiting, over (freed by the cleanup) or nothing to draw.
                if (r.m_uStartTick > tick || IsOver(r, tick) || r.m_byDrawKind == 1)
                    continue;
                // The mark is set at the first sight even if no sound plays. Only an effect seen
                // in its very start tick is heard, so one that scrolls into view later stays
                // silent.
                if (!m_SoundDone.test(size_t(record)))
                {
                    m_SoundDone.set(size_t(record));
                    if (r.m_bySound != 0 && r.m_uStartTick == tick)
                        Service<IGameSession>().PlayEffectSound(r.m_bySound, r.m_iX, r.m_iY, 0);
                }
                // Tested after the sound, so a record with id 0 can be heard without being drawn.
                if (r.m_byEffectId == 0)
                    continue;
                const size_t row = size_t(r.m_iY % 16);
                // Records beyond 64 in one row are left out of this pass.
                if (m_Draw.m_aRowCounts[row] < ROW_CAPACITY)
                    m_Draw.m_aRows[row][m_Draw.m_aRowCounts[row]++] = uint16_t(record);
            }
        }
    }
    m_Draw.m_iCursor = 0;
    return NextInRow();
}

// The result points to one shared draw record that the next call overwrites, so it must be used
// before then.
const SGfxEffectDraw* CEffects::NextInRow()
{
    const size_t row = size_t(m_Draw.m_iRow % 16);
    if (m_Draw.m_iCursor >= m_Draw.m_aRowCounts[row])
        return nullptr;
    const SEffectRecord& r = m_aRecords[m_Draw.m_aRows[row][size_t(m_Draw.m_iCursor++)]];
    FillDraw(r, int32_t(m_Draw.m_uTick - r.m_uStartTick));
    return &m_DrawRecord;
}

// Turns a record and its elapsed ticks into a picture, by draw kind. The elapsed ticks are not
// negative, because BeginRow skips waiting records.
void CEffects::FillDraw(const SEffectRecord& r, int32_t elapsed)
{
    SGfxEffectDraw& d = m_DrawRecord;
    d = SGfxEffectDraw();
    const float t = float(elapsed);
    const int frame = elapsed % r.m_byFrames;
    d.m_eSource = SGfxEffectDraw::SOURCE_EFFECT;
    d.m_iEntry = r.m_byEffectId;
    d.m_iDirection = r.m_byVariant;
    d.m_iFrame = frame;
    d.m_fScreenX = r.m_fScreenX;
    d.m_fScreenY = r.m_fScreenY;
    d.m_iMapX = r.m_iX;
    d.m_iMapY = r.m_iY;
    switch (r.m_byDrawKind)
    {
    case 2:
        d.m_uDrawFlags = 128;
        break;
    case 3:
        d.m_eSource = SGfxEffectDraw::SOURCE_SETTLER;
        d.m_iPeople = r.m_byDrawParameter;
        d.m_iEntry = 307 + r.m_byEffectId;
        d.m_iColour = r.m_byVariant;
        d.m_iDirection = 0;
        break;
    case 4:
    case 5:
    case 10:
        d.m_iFrame = r.m_byDrawKind == 4 ? r.m_byFrameOffset : frame;
        d.m_fScreenX = r.m_fScreenX + t * r.m_fStepX;
        // With a start step of -8 and a quadratic step of 0.8, tick 5 gives -40 + 20 = -20, the
        // top of the arc, and tick 10 gives 0 again.
        d.m_fScreenY = r.m_fScreenY + t * r.m_fStepY + t * t * r.m_fStepY2;
        d.m_uDrawFlags = 64;
        d.m_uDrawFlags2 = r.m_byDrawKind == 10 ? 192 : 0;
        break;
    case 6:
        d.m_fScreenX = r.m_fScreenX + t * r.m_fStepX;
        d.m_fScreenY = r.m_fScreenY + t * r.m_fStepY;
        break;
    case 7:
        d.m_eSource = SGfxEffectDraw::SOURCE_SECOND;
        break;
    case 8:
    {
        // Movement ends with the travel ticks, but the frames below go on cycling while the effect
        // rests.
        const float steps = float(elapsed < r.m_byTravelTicks ? elapsed : r.m_byTravelTicks);
        // Added in 64 bits, as a lasting effect's elapsed ticks can come near the 32-bit limit.
        d.m_iFrame = int((int64_t(elapsed) + r.m_byFrameOffset) % r.m_byFrames);
        d.m_fScreenX = r.m_fScreenX + steps * r.m_fStepX;
        d.m_fScreenY = r.m_fScreenY + steps * r.m_fStepY;
        d.m_uDrawFlags = 128;
        d.m_uDrawFlags2 = 192;
        break;
    }
    case 9:
        d.m_uDrawFlags = 128;
        d.m_uDrawFlags2 = 192;
        break;
    default:
        d.m_eSource = SGfxEffectDraw::SOURCE_NONE;
        break;
    }
}
