#include "AI/AIPlayerAI.h"

void CAIPlayerAI::Update(uint32_t now)
{
    SAIEvent event;
    while (m_Events.Get(event, true))
        ++m_uEventsTaken;
    m_Scheduler.Run(now, BUDGET);
}
