#pragma once
// The program's command line: which map the headless game runs on, for how
// many ticks, and how often it reports. Read before anything else starts,
// so that a wrong command line leaves no trace file behind.

#include <cstdint>
#include <string>
#include <vector>

struct SHeadlessOptions
{
    static constexpr uint32_t MAX_TICKS = 100000000;
    static constexpr uint32_t DEFAULT_TICKS = 3000;
    static constexpr uint32_t DEFAULT_REPORT_EVERY = 500;
    static constexpr const char* DEFAULT_MAP = "TestSmall";
    static constexpr const char* USAGE =
        "usage: Keystead [--map <map> | --load <name>] [--ticks <n>] [--every <n>]\n"
        "                [--save-at <tick> --save-as <name>] [--player <n>]\n"
        "                [--events <file>] [--record <file>] [--draw <x>,<y>]\n"
        "                [--net-set <key>=<value>]... [--no-network]\n"
        "                [--computer <players|all|none> [--level <n>]]\n"
        "                [--window [--grab-at <tick>[,<tick>...]]]\n"
        "                [--victory on|off] [--kind single|campaign|tutorial]\n"
        "       Keystead --help\n"
        "Runs a game without a window on the installation's data and prints its\n"
        "progress; an option's value follows it as the next word or after \"=\".\n"
        "  --map    a bundled map (TestSmall, TwoIslands, Varied512, Homestead,\n"
        "           DarkShore, ScriptDemo) or the path of a map file; default\n"
        "           TestSmall\n"
        "  --ticks  logic ticks to run, 0 to 100000000; default 3000\n"
        "  --every  a report line every so many ticks, 1 to 100000000; default 500\n"
        "  --save-at, --save-as\n"
        "           save the game after that tick under that name, a file of the\n"
        "           folder Save in the working folder (made when missing)\n"
        "  --load   go on with the saved game of that name from the folder Save:\n"
        "           the game it describes, --ticks more ticks, the lines numbered\n"
        "           on from the saved tick\n"
        "  --player the map player at this machine, 1 to 8; default 1\n"
        "  --events play the events file: interface events and other machines'\n"
        "           commands by tick (after --load, from the saved tick on)\n"
        "  --record write the commands run and the GUI events sent into that file,\n"
        "           an events file that plays the same run again\n"
        "  --draw   a draw pass after every tick, the view's top left at that map cell\n"
        "  --net-set a network setting of section NETWORK (PeerTimeout, LagWarnDelay,\n"
        "           LagWarnRepeat, LagDropDelay, StartTimeout, RejoinTimeout,\n"
        "           ClientStartTimeout, HostJoinTimeout, ResendPause, ResendInterval,\n"
        "           PingGood, PingFair, LeadTime, NetProductId), milliseconds\n"
        "  --no-network  run without the socket library\n"
        "  --computer\n"
        "           the players the computer plays: a list such as 2,5, all or none;\n"
        "           without it nobody is computer-run; a last line counts their\n"
        "           commands sent, refused and held\n"
        "  --level  the computer players' level, 1 to 3; default their slots' (2,\n"
        "           or 1 for the easy computer slot)\n"
        "  --window show the game in a window while it runs, the view's top left at\n"
        "           the --draw cell\n"
        "  --grab-at with --window: save the frame shown after each of those ticks\n"
        "           as Grab/frame000000.bmp, frame000001.bmp, ... (0: before the first)\n"
        "  --victory off: no periodic victory check, only the map script decides;\n"
        "           default on (a decided game ends there)\n"
        "  --kind   the kind of a new game: single (default), campaign or tutorial;\n"
        "           a campaign or tutorial map finds its script Script/<map>.txt\n"
        "The trace of the run is written to Log/Trace001.txt (then Trace002.txt, ...)\n"
        "in the working folder.\n";

    enum EResult
    {
        RUN,
        HELP,
        WRONG,
    };

    std::string m_Map = DEFAULT_MAP;
    uint32_t m_uTicks = DEFAULT_TICKS;
    uint32_t m_uReportEvery = DEFAULT_REPORT_EVERY;
    uint32_t m_uSaveAt = 0;  // 0: no saving
    std::string m_SaveAs;
    std::string m_Load;
    int m_iPlayer = 0;  // 0: the first map player
    std::string m_Events;
    std::string m_Record;
    bool m_bDraw = false;
    bool m_bVictoryCheck = true;
    int m_iGameKind = 1;  // CGameType::KIND_SINGLE
    int m_iViewX = 0;
    int m_iViewY = 0;
    // "Key=value" of the network settings, in the order given.
    std::vector<std::string> m_NetSettings;
    bool m_bNoNetwork = false;
    bool m_bComputer = false;        // --computer given
    uint32_t m_uComputerPlayers = 0; // bit p for player p
    bool m_bComputerAll = false;
    int m_iLevel = 0;  // 0: the slots' levels
    bool m_bWindow = false;
    // With the window: the ticks after which the frame shown is saved as a
    // grab, in the order given (0: the frame before the first tick).
    std::vector<uint32_t> m_GrabAt;

    // Fills the options from main's argument list (argv[0] is the program).
    // WRONG leaves in `problem` one line that says which word is wrong and
    // why; an option given twice is wrong.
    static EResult Parse(int argc, const char* const* argv, SHeadlessOptions& options, std::string& problem);
    // What Parse checks last, on the files: a save that can happen under
    // a name that can be written, a record that is none of the inputs.
    static bool CheckSaveAndRecord(const SHeadlessOptions& options, std::string& problem);
};
