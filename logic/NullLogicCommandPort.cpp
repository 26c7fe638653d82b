// The command road of a game without the network facade: straight into the
// logic ring, run at the next "player commands" step.

#include "logic/ILogicCommandPort.h"

#include "BaseLib/TraceOnce.h"
#include "WorldCore/GameInfoRecord.h"
#include "logic/LogicRingBuffer.h"

namespace
{
class CNullLogicCommandPort final : public ILogicCommandPort
{
public:
    bool SendLogicEvent(CSgn_Logic& command, bool computerPlayer) override
    {
        m_Trace();
        if (!g_pLogicRingBuffer)
            return false;
        command.m_byAfterPlayer = computerPlayer ? COMPUTER_PLAYER_MARK : 0;
        if (g_pLogicRingBuffer->Push(command))
        {
            // The ring holds the buffer now.
            command.m_pIds = nullptr;
            command.m_uIdBytes = 0;
            return true;
        }
        command.m_byAfterPlayer = 0;
        return false;
    }
    uint32_t GetSendTick() const override { return g_pGameInfoRecord ? g_pGameInfoRecord->m_uSendTick : 0; }
    int DelayResendTimers() override { return 0; }
    bool IsNetworkGame() const override { return false; }
    // Commands go into the ring at once: none waits.
    std::vector<SWaitingCommand> GetWaitingCommands() const override { return {}; }
    // Into the ring, so that they run at the next "player commands" step.
    void RestoreWaitingCommands(const std::vector<SWaitingCommand>& commands) override
    {
        for (const SWaitingCommand& waiting : commands)
        {
            CSgn_Logic command = waiting.m_Command;
            command.m_pIds = nullptr;
            command.SetIds(waiting.m_Ids.data(), waiting.m_Ids.size());
            if (!g_pLogicRingBuffer || !g_pLogicRingBuffer->Push(command))
                command.FreeIds();
        }
    }
    int GetCommandRoom() const override
    {
        // The ring keeps one slot free.
        return g_pLogicRingBuffer ? g_pLogicRingBuffer->GetCapacity() - 1 - g_pLogicRingBuffer->GetCount() : 0;
    }

private:
    CTraceOnce m_Trace{"no network facade: player commands go straight into the logic ring"};
};
}  // namespace

ILogicCommandPort& ILogicCommandPort::Null()
{
    static CNullLogicCommandPort s_Null;
    return s_Null;
}
