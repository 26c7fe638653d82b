/*
 * Turns the command line into checked options, or into one sentence saying what is wrong. Parse
 * goes through the words once, hands numbers, cells and lists to small readers built on ReadCount,
 * and stores the results straight into the caller's options. Checks that need more than one option
 * wait until the pass is over, since options may come in any order; CheckSaveAndRecord holds those
 * about saving and recording. The first problem ends the work, so after WRONG the options may be
 * partly filled.
 */
#include "Main/HeadlessOptions.h"

#include "net/NetConfig.h"

#include <algorithm>
#include <set>
#include <utility>

#include "logic/SavedGameName.h"
#include "platform/os/File.h"

namespace
{
// A whole number of decimal digits from `lowest` to the tick limit; no
// sign, blank or suffix.
bool ReadCount(const char* word, uint32_t lowest, uint32_t& value)
{
    // Without this an empty word would read as 0; the list readers rely on it to refuse a missing
    // item, as in "5,,7".
    if (!*word)
        return false;
    uint64_t number = 0;
    for (const char* c = word; *c; ++c)
    {
        if (*c < '0' || *c > '9')
            return false;
        number = number * 10 + uint64_t(*c - '0');
        // Tested at each digit, so the number is within the limit before the next multiplication
        // and cannot overflow, however long the word is. Leading zeros pass: "007" is 7.
        if (number > SHeadlessOptions::MAX_TICKS)
            return false;
    }
    if (number < lowest)
        return false;
    // Written only on success; a refused word leaves the caller's value as it was.
    value = uint32_t(number);
    return true;
}

// A map cell "x,y", each 0 to 1023.
bool ReadCell(const std::string& word, int& x, int& y)
{
    // Splits at the first comma only. For "3,4,5" the second part is "4,5", which ReadCount
    // refuses at its comma, so extra numbers need no check of their own. x and y change only when
    // both parts are good.
    const size_t comma = word.find(',');
    uint32_t cx = 0, cy = 0;
    if (comma == std::string::npos || !ReadCount(word.substr(0, comma).c_str(), 0, cx) ||
        !ReadCount(word.substr(comma + 1).c_str(), 0, cy) || cx > 1023 || cy > 1023)
        return false;
    x = int(cx);
    y = int(cy);
    return true;
}
// "all", "none" or players 1..8 separated by commas, each once.
bool ReadComputerPlayers(const std::string& value, SHeadlessOptions& options)
{
    // Player n is bit n, with bit 0 unused: "2,5" gives 4 + 32 = 36. "all" sets its own flag and
    // leaves the mask at 0; "none" leaves both clear.
    options.m_uComputerPlayers = 0;
    options.m_bComputerAll = value == "all";
    if (options.m_bComputerAll || value == "none")
        return true;
    size_t at = 0;
    // The end itself counts as a position, so that a trailing comma is refused: after "2," at is
    // 2, equal to the size, and the empty piece there fails in ReadCount. After a plain "2" at is
    // also 2, but past the size 1, and the loop ends.
    while (at <= value.size())
    {
        const size_t comma = std::min(value.find(',', at), value.size());
        uint32_t player = 0;
        // The range is tested before the shift, so the shift count is at most 8. A bit already set
        // means the player was named before.
        if (!ReadCount(value.substr(at, comma - at).c_str(), 1, player) || player > 8 ||
            (options.m_uComputerPlayers >> player & 1) != 0)
            return false;
        options.m_uComputerPlayers |= 1u << player;
        at = comma + 1;
    }
    return true;
}
// Ticks "t[,t...]", each 0 to the tick limit.
bool ReadTicks(const std::string& word, std::vector<uint32_t>& ticks)
{
    ticks.clear();
    size_t start = 0;
    while (true)
    {
        const size_t comma = word.find(',', start);
        uint32_t tick = 0;
        // Without a further comma the length is a huge number, which substr cuts to the rest of
        // the word. After a trailing comma start equals the size, which substr allows, and the
        // empty piece is refused.
        if (!ReadCount(word.substr(start, comma - start).c_str(), 0, tick))
            return false;
        // Ticks stay in the order given, repeats included.
        ticks.push_back(tick);
        if (comma == std::string::npos)
            return true;
        start = comma + 1;
    }
}
}  // namespace

// Needs the finished options, so Parse calls it after its loop. A save at the very last tick
// passes: --save-at 400 with --ticks 400 is accepted, 401 is not.
bool SHeadlessOptions::CheckSaveAndRecord(const SHeadlessOptions& options, std::string& problem)
{
    // A save that can never happen is no save: say so before the run.
    if (options.m_uSaveAt != 0 && options.m_uTicks == 0)
    {
        problem = "--save-at with --ticks 0: no tick runs, the game would never be saved";
        return false;
    }
    // A loaded game's ticks are counted on from its saved tick, which the
    // game checks once it has read the file.
    if (options.m_uSaveAt != 0 && options.m_Load.empty() && options.m_uSaveAt > options.m_uTicks)
    {
        problem = "--save-at " + std::to_string(options.m_uSaveAt) + " is after the run's last tick " +
                  std::to_string(options.m_uTicks) + ": the game would never be saved";
        return false;
    }
    if (!options.m_SaveAs.empty() && !IsSavedGameName(options.m_SaveAs))
    {
        problem = "--save-as wants a plain file name for the folder Save (no folder, \"..\", \"/\" or \"\\\"), not \"" +
                  options.m_SaveAs + "\"";
        return false;
    }
    // The record must not overwrite a file the run reads, under whatever
    // spelling, link or hard link it is named.
    if (options.m_Record.empty())
        return true;
    // With --load the --map entry stays empty, and without it the --load entry does; the loop
    // skips empty entries, so only files named for this run are compared.
    const std::pair<const char*, std::string> inputs[] = {
        {"--events", options.m_Events},
        {"--map", options.m_Load.empty() ? options.m_Map : std::string()},
        {"--load", options.m_Load.empty() ? std::string() : std::string(SAVE_FOLDER_NAME) + "/" + options.m_Load},
    };
    for (const auto& [option, input] : inputs)
        if (!input.empty() && ksos::IsSameFile(options.m_Record, input))
        {
            problem = "--record \"" + options.m_Record + "\" is the file " + option +
                      " reads: the record would overwrite it";
            return false;
        }
    return true;
}

// Returns HELP as soon as the word is met, before later words are looked at and before the checks
// across options. With WRONG, problem holds the sentence for the user.
SHeadlessOptions::EResult SHeadlessOptions::Parse(int argc, const char* const* argv, SHeadlessOptions& options,
                                                  std::string& problem)
{
    // Holds option names without their values, so "--ticks 5 --ticks=6" counts as giving --ticks
    // twice.
    std::set<std::string> given;
    for (int i = 1; i < argc; ++i)
    {
        const std::string word = argv[i];
        if (word == "--help" || word == "-h")
            return HELP;
        // "--ticks=5" is "--ticks 5".
        const size_t equals = word.find('=');
        // Without "=" this is the whole word. The two switches below are compared with the whole
        // word instead, so "--window=1" does not match and ends as an unknown option.
        const std::string name = word.substr(0, equals);
        if (word == "--no-network")
        {
            options.m_bNoNetwork = true;
            continue;
        }
        if (word == "--window")
        {
            if (!given.insert(word).second)
            {
                problem = "--window is given twice; give it once";
                return WRONG;
            }
            options.m_bWindow = true;
            continue;
        }
        // A name added here needs its own branch below: whatever reaches the end of the loop and
        // is not --ticks is stored as --every.
        const bool takesValue = name == "--map" || name == "--ticks" || name == "--every" || name == "--save-at" ||
                                name == "--save-as" || name == "--load" || name == "--player" ||
                                name == "--events" || name == "--record" || name == "--draw" || name == "--net-set" ||
                                name == "--computer" || name == "--level" || name == "--grab-at" ||
                                name == "--victory" || name == "--kind";
        if (!takesValue)
        {
            problem = "unknown option \"" + word + "\"";
            return WRONG;
        }
        // A network setting may be given once per key.
        if (name != "--net-set" && !given.insert(name).second)
        {
            problem = name + " is given twice; give it once";
            return WRONG;
        }
        if (equals == std::string::npos && i + 1 >= argc)
        {
            problem = name + " wants a value";
            return WRONG;
        }
        // Taking the next word also steps i over it, so it is not read as an option. In the other
        // form only the first "=" splits: "--net-set=a=b" has the value "a=b".
        const std::string value = equals == std::string::npos ? std::string(argv[++i]) : word.substr(equals + 1);
        if (name == "--net-set")
        {
            // A scratch configuration that only tries the setting out; the text itself is kept, in
            // the order given, to be applied later.
            SNetConfig check;
            if (!check.Set(value, problem))
                return WRONG;
            options.m_NetSettings.push_back(value);
            continue;
        }
        if (name == "--map")
        {
            if (value.empty())
            {
                problem = "--map wants a map name or path, not an empty word";
                return WRONG;
            }
            options.m_Map = value;
            continue;
        }
        if (name == "--save-as" || name == "--load")
        {
            if (value.empty())
            {
                problem = name + " wants the name of a saved game, not an empty word";
                return WRONG;
            }
            (name == "--load" ? options.m_Load : options.m_SaveAs) = value;
            continue;
        }
        if (name == "--kind")
        {
            // Words must match exactly, case included. With no match m_iGameKind keeps its value
            // and the option is refused.
            static constexpr struct
            {
                const char* pszName;
                int iKind;
            } KINDS[] = {{"single", 1}, {"campaign", 3}, {"tutorial", 4}};
            bool known = false;
            for (const auto& kind : KINDS)
                if (value == kind.pszName)
                {
                    options.m_iGameKind = kind.iKind;
                    known = true;
                }
            if (!known)
            {
                problem = "--kind wants single, campaign or tutorial, not \"" + value + "\"";
                return WRONG;
            }
            continue;
        }
        if (name == "--victory")
        {
            if (value != "on" && value != "off")
            {
                problem = "--victory wants on or off, not \"" + value + "\"";
                return WRONG;
            }
            options.m_bVictoryCheck = value == "on";
            continue;
        }
        if (name == "--events" || name == "--record")
        {
            if (value.empty())
            {
                problem = name + " wants a file, not an empty word";
                return WRONG;
            }
            (name == "--events" ? options.m_Events : options.m_Record) = value;
            continue;
        }
        if (name == "--player")
        {
            uint32_t player = 0;
            if (!ReadCount(value.c_str(), 1, player) || player > 8)
            {
                problem = "--player wants a map player from 1 to 8, not \"" + value + "\"";
                return WRONG;
            }
            options.m_iPlayer = int(player);
            continue;
        }
        if (name == "--computer")
        {
            if (!ReadComputerPlayers(value, options))
            {
                problem = "--computer wants players from 1 to 8 such as 2,5, or all, or none, not \"" + value + "\"";
                return WRONG;
            }
            // Tells "--computer none" from no --computer at all, since both leave the mask at 0.
            // The check of --level after the loop relies on it, so "--computer none --level 2" is
            // accepted.
            options.m_bComputer = true;
            continue;
        }
        if (name == "--level")
        {
            uint32_t level = 0;
            // Starting at 1 keeps 0 free to mean that no level was given, which the check after
            // the loop tests.
            if (!ReadCount(value.c_str(), 1, level) || level > 3)
            {
                problem = "--level wants a level from 1 to 3, not \"" + value + "\"";
                return WRONG;
            }
            options.m_iLevel = int(level);
            continue;
        }
        if (name == "--draw")
        {
            if (!ReadCell(value, options.m_iViewX, options.m_iViewY))
            {
                problem = "--draw wants the map cell x,y (each 0 to 1023) at the view's top left, not \"" + value +
                          "\"";
                return WRONG;
            }
            options.m_bDraw = true;
            continue;
        }
        if (name == "--grab-at")
        {
            if (!ReadTicks(value, options.m_GrabAt))
            {
                problem = "--grab-at wants ticks from 0 to " + std::to_string(MAX_TICKS) +
                          " parted by commas, not \"" + value + "\"";
                return WRONG;
            }
            continue;
        }
        if (name == "--save-at")
        {
            // Read straight into the option, with 0 refused because the later checks take 0 as no
            // save asked for.
            if (!ReadCount(value.c_str(), 1, options.m_uSaveAt))
            {
                problem = "--save-at wants a tick from 1 to " + std::to_string(MAX_TICKS) + ", not \"" + value + "\"";
                return WRONG;
            }
            continue;
        }
        // Only --ticks and --every get this far, and they differ in lowest value and destination:
        // "--ticks 0" is accepted, "--every 0" is refused.
        const bool ticks = name == "--ticks";
        if (!ReadCount(value.c_str(), ticks ? 0 : 1, ticks ? options.m_uTicks : options.m_uReportEvery))
        {
            problem = name + " wants a whole number from " + (ticks ? "0" : "1") + " to " +
                      std::to_string(MAX_TICKS) + ", not \"" + value + "\"";
            return WRONG;
        }
    }
    if (options.m_iLevel != 0 && !options.m_bComputer)
    {
        problem = "--level goes with --computer: the level of the players it names";
        return WRONG;
    }
    // True when exactly one of the two was given: --save-at 100 alone compares true with false and
    // is refused, while both or neither pass.
    if ((options.m_uSaveAt != 0) != !options.m_SaveAs.empty())
    {
        problem = "--save-at and --save-as go together: the tick and the name";
        return WRONG;
    }
    // Compares the spelling alone, without asking the file system; other names for one file are
    // left to CheckSaveAndRecord. The test for empty keeps two absent options from counting as the
    // same file.
    if (!options.m_Events.empty() && options.m_Events == options.m_Record)
    {
        problem = "--events and --record name the same file: the record would overwrite what it plays";
        return WRONG;
    }
    if (!CheckSaveAndRecord(options, problem))
        return WRONG;
    // Asks the set of given names, not m_Map, because what matters is whether --map was typed,
    // whatever m_Map holds.
    if (!options.m_Load.empty() && given.count("--map"))
    {
        problem = "--load goes on with the map of the saved game: give --map or --load";
        return WRONG;
    }
    if (!options.m_GrabAt.empty() && !options.m_bWindow)
    {
        problem = "--grab-at saves what the window shows: give --window with it";
        return WRONG;
    }
    return RUN;
}
