#pragma once
// Who hears of every player command the executor is handed, before it
// runs: the headless game's recorder writes them down so that a run can be
// played again from its commands alone.

class CSgn_Logic;

class ICommandObserver
{
public:
    virtual ~ICommandObserver() = default;
    // The command as the executor got it, ids included; it may fail its
    // checks afterwards, which a run played again repeats.
    virtual void OnCommand(const CSgn_Logic& command) = 0;
    // The executor refused the command and it did nothing: a player who
    // does not take part, a forged id list, an unknown kind, a target not
    // of the player, a cell off the map or a building that cannot stand
    // there. The handlers' other checks are not told.
    virtual void OnRefused(const CSgn_Logic& /*command*/) {}
};
