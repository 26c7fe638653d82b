#include "Main/HeadlessOptions.h"

#include <set>

namespace
{
// A whole number of decimal digits from `lowest` to the tick limit; no
// sign, blank or suffix.
bool ReadCount(const char* word, uint32_t lowest, uint32_t& value)
{
    if (!*word)
        return false;
    uint64_t number = 0;
    for (const char* c = word; *c; ++c)
    {
        if (*c < '0' || *c > '9')
            return false;
        number = number * 10 + uint64_t(*c - '0');
        if (number > SHeadlessOptions::MAX_TICKS)
            return false;
    }
    if (number < lowest)
        return false;
    value = uint32_t(number);
    return true;
}

// A map cell "x,y", each 0 to 1023.
bool ReadCell(const std::string& word, int& x, int& y)
{
    const size_t comma = word.find(',');
    uint32_t cx = 0, cy = 0;
    if (comma == std::string::npos || !ReadCount(word.substr(0, comma).c_str(), 0, cx) ||
        !ReadCount(word.substr(comma + 1).c_str(), 0, cy) || cx > 1023 || cy > 1023)
        return false;
    x = int(cx);
    y = int(cy);
    return true;
}
}  // namespace

SHeadlessOptions::EResult SHeadlessOptions::Parse(int argc, const char* const* argv, SHeadlessOptions& options,
                                                  std::string& problem)
{
    std::set<std::string> given;
    for (int i = 1; i < argc; ++i)
    {
        const std::string word = argv[i];
        if (word == "--help" || word == "-h")
            return HELP;
        // "--ticks=5" is "--ticks 5".
        const size_t equals = word.find('=');
        const std::string name = word.substr(0, equals);
        const bool takesValue = name == "--map" || name == "--ticks" || name == "--every" || name == "--save-at" ||
                                name == "--save-as" || name == "--load" || name == "--player" ||
                                name == "--events" || name == "--record" || name == "--draw" ||
                                name == "--victory" || name == "--kind";
        if (!takesValue)
        {
            problem = "unknown option \"" + word + "\"";
            return WRONG;
        }
        if (!given.insert(name).second)
        {
            problem = name + " is given twice; give it once";
            return WRONG;
        }
        if (equals == std::string::npos && i + 1 >= argc)
        {
            problem = name + " wants a value";
            return WRONG;
        }
        const std::string value = equals == std::string::npos ? std::string(argv[++i]) : word.substr(equals + 1);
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
        if (name == "--save-at")
        {
            if (!ReadCount(value.c_str(), 1, options.m_uSaveAt))
            {
                problem = "--save-at wants a tick from 1 to " + std::to_string(MAX_TICKS) + ", not \"" + value + "\"";
                return WRONG;
            }
            continue;
        }
        const bool ticks = name == "--ticks";
        if (!ReadCount(value.c_str(), ticks ? 0 : 1, ticks ? options.m_uTicks : options.m_uReportEvery))
        {
            problem = name + " wants a whole number from " + (ticks ? "0" : "1") + " to " +
                      std::to_string(MAX_TICKS) + ", not \"" + value + "\"";
            return WRONG;
        }
    }
    if ((options.m_uSaveAt != 0) != !options.m_SaveAs.empty())
    {
        problem = "--save-at and --save-as go together: the tick and the name";
        return WRONG;
    }
    if (!options.m_Events.empty() && options.m_Events == options.m_Record)
    {
        problem = "--events and --record name the same file: the record would overwrite what it plays";
        return WRONG;
    }
    if (!options.m_Load.empty() && given.count("--map"))
    {
        problem = "--load goes on with the map of the saved game: give --map or --load";
        return WRONG;
    }
    return RUN;
}
