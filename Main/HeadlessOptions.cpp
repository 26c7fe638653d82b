#include "Main/HeadlessOptions.h"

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
}  // namespace

SHeadlessOptions::EResult SHeadlessOptions::Parse(int argc, const char* const* argv, SHeadlessOptions& options,
                                                  std::string& problem)
{
    for (int i = 1; i < argc; ++i)
    {
        const std::string word = argv[i];
        if (word == "--help" || word == "-h")
            return HELP;
        const bool takesValue = word == "--map" || word == "--ticks" || word == "--every";
        if (!takesValue)
        {
            problem = "unknown option \"" + word + "\"";
            return WRONG;
        }
        if (i + 1 >= argc)
        {
            problem = word + " wants a value";
            return WRONG;
        }
        const char* value = argv[++i];
        if (word == "--map")
        {
            if (!*value)
            {
                problem = "--map wants a map name or path, not an empty word";
                return WRONG;
            }
            options.m_Map = value;
            continue;
        }
        const bool ticks = word == "--ticks";
        if (!ReadCount(value, ticks ? 0 : 1, ticks ? options.m_uTicks : options.m_uReportEvery))
        {
            problem = word + " wants a whole number from " + (ticks ? "0" : "1") + " to " +
                      std::to_string(MAX_TICKS) + ", not \"" + value + "\"";
            return WRONG;
        }
    }
    return RUN;
}
