#pragma once
// The command executor: applies player commands 5001..5050 to the world,
// the same on every machine, after checking that the issuing player takes
// part and that every object the command names exists, is of the kind the
// command needs and belongs to that player. Commands come from other
// machines: whatever fails a check is ignored without a message. Every id
// buffer is freed once, whatever the command and however it ends. Each kind
// is one row of the table: the owner of its target is checked here, the
// rest by the row's handler.

#include "logic/CommandRow.h"
#include "logic/ICommandObserver.h"
#include "logic/INetInputProcessor.h"

#include <cstdint>
#include <span>

class CNetInputProcessor : public INetInputProcessor
{
public:
    static constexpr uint32_t WORK_AREA_MOVED_EVENT = 403;

    void ExecuteCommand(CSgn_Logic& command) override;

    // One row per command kind, in the kinds' order; a kind without a row
    // does nothing.
    static std::span<const SCommandRow> GetCommandTable();

    // Told of every command before it runs; null for no one. This
    // machine's business: it changes nothing of the world.
    static void SetObserver(ICommandObserver* observer) { s_pObserver = observer; }
    static ICommandObserver* GetObserver() { return s_pObserver; }
    // A handler's own checks refused the command: the observer hears of it.
    static void TellRefused(const CSgn_Logic& command)
    {
        if (s_pObserver)
            s_pObserver->OnRefused(command);
    }

private:
    static inline ICommandObserver* s_pObserver = nullptr;
};

// The executor of the running game.
INetInputProcessor& GetNetInputProcessor();
