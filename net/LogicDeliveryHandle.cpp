/*
 * Pushes a logic event that names a player onto the logic ring, and answers false without a push
 * when no ring exists.
 */
#include "net/LogicDeliveryHandle.h"

#include "logic/LogicRingBuffer.h"
#include "platform/Signalry/SgnLogic.h"

bool CLogicDeliveryHandle::HandleEvent(const CSgn_Event& event)
{
    const auto* command = dynamic_cast<const CSgn_Logic*>(&event);
    if (!command || command->m_byPlayer == 0 || !g_pLogicRingBuffer || !CLogicRingBuffer::IsLogicEvent(command->m_uType))
        return false;
    // The ring holds the buffer from here on.
    return g_pLogicRingBuffer->Push(*command);
}
