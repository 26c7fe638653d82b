/*
 * Walks a list of event lines, sorted by tick, with a cursor that only moves forward, so ticks
 * must be fed in rising order. Feed drops the lines of earlier ticks, then sends those of its own
 * tick to the logic ring, through Push, or to the headless view.
 */
#include "Main/EventDriver.h"

#include "Main/EventsFile.h"
#include "Main/HeadlessView.h"
#include "logic/LogicRingBuffer.h"
#include "logic/PlayerCommand.h"
#include "logic/PlayerManager.h"

namespace
{
constexpr uint32_t ADD_TO_SELECTION = 0x80000000u;
}  // namespace

void CEventDriver::SkipThrough(uint32_t tick)
{
    while (m_uNext < m_Lines.size() && m_Lines[m_uNext].m_uTick <= tick)
        ++m_uNext;
}

bool CEventDriver::Feed(uint32_t tick, std::string& problem)
{
    // Ticks count from 1 here: with 0 the subtraction would wrap and skip the whole list.
    SkipThrough(tick - 1);
    for (; m_uNext < m_Lines.size() && m_Lines[m_uNext].m_uTick == tick; ++m_uNext)
    {
        const SEventLine& line = m_Lines[m_uNext];
        switch (line.m_eKind)
        {
        case SEventLine::EVENT:
        case SEventLine::COMMAND:
            // The cursor stays on a refused line, so m_uNext still names it.
            if (!Push(line, problem))
                return false;
            break;
        case SEventLine::MOUSE:
            m_View.MoveMouseTo(line.m_iFirst, line.m_iSecond);
            break;
        case SEventLine::VIEW:
            m_View.MoveTo(line.m_iFirst, line.m_iSecond);
            break;
        case SEventLine::GUI:
            break;
        }
    }
    return true;
}

size_t CEventDriver::CountAfter(uint32_t tick, uint32_t& first) const
{
    size_t count = 0;
    // Looks at the whole list, not from the cursor on; first is left as it was when nothing
    // follows.
    for (const SEventLine& line : m_Lines)
        if (line.m_uTick > tick && line.m_eKind != SEventLine::GUI && count++ == 0)
            first = line.m_uTick;
    return count;
}

bool CEventDriver::Push(const SEventLine& line, std::string& problem) const
{
    CSgn_Logic event;
    if (line.m_eKind == SEventLine::COMMAND)
    {
        event = PlayerCommand::Make(line.m_uType, line.m_iFirst, line.m_iSecond, line.m_byPlayer, line.m_Ids.data(),
                                    line.m_Ids.size());
    }
    else
    {
        int32_t first = line.m_iFirst;
        int32_t second = line.m_iSecond;
        if (line.m_uType == CEventsFile::BOX_EVENT)
        {
            // The top bit of the first corner carries the add flag, beside the point itself.
            first = m_View.GetScreenPoint(PlayerCommand::Low(first), PlayerCommand::High(first)) |
                    int32_t(line.m_bAddToSelection ? ADD_TO_SELECTION : 0);
            second = m_View.GetScreenPoint(PlayerCommand::Low(second), PlayerCommand::High(second));
        }
        event = CSgn_Logic(line.m_uType, first, second, uint8_t(g_cPlayerManager.GetLocalPlayer()));
    }
    if (g_pLogicRingBuffer && g_pLogicRingBuffer->Push(event))
        return true;
    // A refused event still belongs to this method, so its ids are released here.
    event.FreeIds();
    problem = "the game took no more events at tick " + std::to_string(line.m_uTick) + " (" +
              CEventsFile::Format(line) + ")";
    return false;
}
