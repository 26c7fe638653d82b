/*
 * Ties an agent's lifetime to its scheduler's list and keeps its next run time in a short tagged
 * record.
 */
#include "AI/AIAgent.h"

#include "AI/AIScheduler.h"
#include "BaseLib/IKZChunk.h"

CAIAgent::~CAIAgent()
{
    if (m_pScheduler)
        m_pScheduler->Unschedule(*this);
}

void CAIAgent::Load(IKZChunk& chunk)
{
    chunk.ReadTag(BEGIN_TAG);
    chunk.ReadIntInRange(VERSION, VERSION);
    chunk.ReadTag(TIME_TAG);
    const uint32_t time = chunk.ReadInt();
    if (m_pScheduler && time != 0)
        m_pScheduler->Reschedule(*this, time);
    chunk.ReadTag(END_TAG);
}

void CAIAgent::Save(IKZChunk& chunk)
{
    chunk.WriteTag(BEGIN_TAG);
    chunk.WriteInt(VERSION);
    chunk.WriteTag(TIME_TAG);
    // An agent without a scheduler writes 0, which Load takes as nothing to move.
    chunk.WriteInt(m_pScheduler ? m_uNextRunTime : 0);
    chunk.WriteTag(END_TAG);
}
