/*
 * Empties the event queue before running the agents on a fixed budget, and reads a saved record in
 * the order Save writes it: begin tag, one integer, end tag.
 */
#include "AI/AIPlayerAI.h"

#include "BaseLib/IKZChunk.h"

void CAIPlayerAI::Update(uint32_t now)
{
    SAIEvent event;
    while (m_Events.Get(event, true))
        ++m_uEventsTaken;
    m_Scheduler.Run(now, BUDGET);
}

void CAIPlayerAI::Save(IKZChunk& chunk) const
{
    chunk.WriteTag(IsDarkTribe() ? DARK_TRIBE_BEGIN_TAG : NORMAL_BEGIN_TAG);
    chunk.WriteInt(0);
    chunk.WriteTag(IsDarkTribe() ? DARK_TRIBE_END_TAG : NORMAL_END_TAG);
}

void CAIPlayerAI::Load(IKZChunk& chunk)
{
    chunk.ReadTag(IsDarkTribe() ? DARK_TRIBE_BEGIN_TAG : NORMAL_BEGIN_TAG);
    chunk.ReadIntInRange(0, 0);
    chunk.ReadTag(IsDarkTribe() ? DARK_TRIBE_END_TAG : NORMAL_END_TAG);
}
