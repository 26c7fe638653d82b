/*
 * Defines the global event library pointer and stamps new events through it.
 */
#include "platform/Signalry/ISignalry.h"

ISignalry* g_pSignalry = nullptr;

CSgn_Event::CSgn_Event(uint32_t type, int32_t param1, int32_t param2, uint8_t flag)
    : m_uType(type), m_iParam1(param1), m_iParam2(param2), m_byFlag(flag)
{
    // Without a library or a time source the stamp stays 0.
    if (g_pSignalry && g_pSignalry->m_pTimeSource)
        m_uTimeStamp = *g_pSignalry->m_pTimeSource;
}
