#pragma once
// The program's main job while it has no window: what the shell does
// before a game is created (the installation found, the graphics archive
// mounted, the graphics library's headless stand-in and the graphics-set
// manager created, the standard sets loaded and checked, the simulation's
// frame counts and sprite index installed), then a game on a map, run
// tick after tick as fast as it goes, with a report line every so many
// ticks and at the end, and the game destroyed again.
//
// Everything it prints on the console comes from the simulation and the
// command line, so that every machine prints the same, but for its last
// line: how long the ticks took. The folders it used go to the trace.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "Main/EventLine.h"
#include "Main/EventsFile.h"
#include "Main/HeadlessOptions.h"

class CCommandTally;
class CEventDriver;
class CGameInfoRecord;
class CGameRecorder;
class CHeadlessView;
class CGameType;
class CHeadlessLumenforge;
class CComputerPlayerCommands;
class CHeadlessSignalry;
class CNetGame;

class CHeadlessGame
{
public:
    static constexpr int EXIT_DONE = 0;
    // The installation, its graphics or the map are missing or damaged.
    static constexpr int EXIT_REFUSED = 1;
    // The options ask for what cannot happen (a save at a tick the run
    // never reaches), as a wrong command line.
    static constexpr int EXIT_WRONG_OPTIONS = 2;

    explicit CHeadlessGame(const SHeadlessOptions& options) : m_Options(options) {}

    // Runs the game; the exit code of the program.
    int Run(std::ostream& out, std::ostream& err);

    // Where the installation is, in place of looking for it (the tests).
    void SetInstallation(const std::string& folder) { m_Installation = folder; }
    // Told after every tick, with the tick's number; it may look, not touch.
    void SetTickObserver(std::function<void(uint32_t)> observer) { m_TickObserver = std::move(observer); }
    // Told once the game stands ready, before its first tick, with the
    // tick it starts from; it may look, not touch.
    void SetStartObserver(std::function<void(uint32_t)> observer) { m_StartObserver = std::move(observer); }

    // The folder that holds the installation: the working folder when it
    // holds game.lib, else the program's own folder when that does (the
    // build places the program there); empty when neither does.
    static std::string FindInstallation();
    // The map file the option names: an existing file as given, else a
    // map of the installation's Map folder by its name (".map" added when
    // the name has no extension); empty when there is none.
    static std::string FindMap(const std::string& installation, const std::string& option);
    // Why a map option names no map, a sentence for the user: a folder or a
    // special file in its place, or nothing there.
    static std::string DescribeMissingMap(const std::string& option);
    // "two" for 2, up to eight; larger counts in digits.
    static std::string CountInWords(int count);
    // Milliseconds as seconds with three decimals: "1.234 s".
    static std::string FormatSeconds(long long milliseconds);

private:
    struct SStatus
    {
        uint32_t m_uTick = 0;
        uint32_t m_uSync = 0;
        uint32_t m_uRandom = 0;
        int m_iSettlers = 0;
        int m_iBuildings = 0;
        int m_iPiles = 0;
    };
    static SStatus ReadStatus();
    static std::string FormatStatus(const SStatus& status);

    // The outside libraries' stand-ins the game runs with, and what plays
    // and records the run on them.
    struct SStandIns
    {
        CHeadlessLumenforge& m_Lumenforge;
        CHeadlessSignalry& m_Signalry;
        CHeadlessView& m_View;
        CEventDriver* m_pDriver;
        CGameRecorder* m_pRecorder;
    };

    // From the game description on: create, tick, destroy.
    int RunGame(const std::string& installation, const std::string& mapPath, const SStandIns& standIns,
                std::ostream& out, std::ostream& err);
    // Runs the ticks after the clock's tick (0 for a new game), saving the
    // game after the tick the options name; false when that save failed.
    bool RunTicks(CGameInfoRecord& clock, CNetGame& net, const SStandIns& standIns, const CCommandTally& tally,
                  std::ostream& out, std::ostream& err) const;
    // The events file against the game it is to play in: made on this map
    // (when it says so), and no line for a player the game does not have.
    bool CheckEvents(const std::string& mapPath, const CGameType& description, const CEventDriver& driver,
                     std::ostream& err) const;
    // What the record's first line says of this game.
    SEventsOrigin OriginOf(const std::string& mapPath, const CGameType& description) const;
    // The running game's step until one tick runs: the send tick published,
    // the system's messages let through, the due commands delivered, the
    // gate asked and the tick executed, the tick run, its commands sent.
    bool RunLockStepTick(CGameInfoRecord& clock, CNetGame& net, const SStandIns& standIns, std::ostream& err) const;
    // The NETWORK section, then the command line's settings over it.
    void ApplyNetworkSettings() const;
    static constexpr int MAX_STEPS_PER_TICK = 840;
    // The description of the game to run: the map's with every slot taking
    // part, or the saved game's own.
    bool Describe(const std::string& mapPath, CGameType& description, std::ostream& err) const;
    // Whether the save the options ask for can happen: its tick one of the
    // run's, what it copies of the installation there. An exit code.
    int CheckSave(const CGameType& description, std::ostream& err) const;
    // The option's player (the first without it) at this machine, the
    // others at other machines; false when the game has no such player.
    bool SeatLocalPlayer(CGameType& description, std::ostream& err) const;
    // The players --computer names, handed to the game's set-up; false when
    // the game lacks one of them.
    bool ChooseComputerPlayers(const CGameType& description, std::ostream& err) const;
    static std::string DescribeComputerPlayerCommands(const CComputerPlayerCommands& commands);

    // One tick: the events file's lines of it fed, the tick run, the view
    // drawn, what it did recorded; false when the events could not be fed.
    bool RunTick(uint32_t tick, const SStandIns& standIns, std::ostream& err) const;

    SHeadlessOptions m_Options;
    // The events file, read before anything starts.
    std::vector<SEventLine> m_EventLines;
    SEventsFileInfo m_EventsInfo;
    std::string m_Installation;
    std::function<void(uint32_t)> m_TickObserver;
    std::function<void(uint32_t)> m_StartObserver;
};
