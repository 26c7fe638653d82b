/*
 * Both public functions strip one leading prefix and put the rest to the same test, so they accept
 * the same names.
 */
#include "logic/SavedGameName.h"

#include "BaseLib/TraceF.h"

namespace
{
constexpr const char* SAVE_PREFIX = "Save\\";
constexpr size_t MAX_NAME = 200;

bool IsPlainName(const std::string& name)
{
    // Two dots in a row are refused anywhere, so a..b fails as well.
    if (name.empty() || name.size() > MAX_NAME || name == "." || name.find("..") != std::string::npos)
        return false;
    // Without the unsigned cast, bytes above 0x7F would be negative where char is signed and be
    // refused as control characters.
    for (const char c : name)
        if (c == '\\' || c == '/' || c == ':' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return false;
    return true;
}

std::string WithoutPrefix(const std::string& name)
{
    // Only one prefix is taken off: Save\Save\a leaves Save\a, which the backslash test then
    // refuses.
    const std::string prefix = SAVE_PREFIX;
    return name.compare(0, prefix.size(), prefix) == 0 ? name.substr(prefix.size()) : name;
}
}  // namespace

bool IsSavedGameName(const std::string& name) { return IsPlainName(WithoutPrefix(name)); }

bool SavedGameFileName(const std::string& name, std::string& fileName)
{
    fileName = WithoutPrefix(name);
    if (IsPlainName(fileName))
        return true;
    TraceWarningF("CGame: saved game name %s is refused: not a file of the folder Save", name.c_str());
    fileName.clear();
    return false;
}
