/*
 * Reads the installation's Config files into a configuration manager in the order of the table,
 * stripping padding blanks from the names. A file that fails to load costs one trace line and does
 * not stop the rest.
 */
#include "Main/GameStateHandler.h"

#include "BaseLib/ConfigManager.h"
#include "libs/support/Tallowkit.h"

namespace
{
constexpr const char* MEDIA_FILE_TRACE_NAME = "Config\\MiscData1.cfg";

std::string WithoutTrailingBlanks(std::string name)
{
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    return name;
}

void TraceMissing(const std::string& name)
{
    TallowkitTracePrintF(TALLOWKIT_LEVEL_WARNING, "Couldn't find '%s'", name.c_str());
}
}  // namespace

const char* const CGameStateHandler::CONFIG_FILES[CONFIG_FILE_COUNT] = {
    "Config\\MainConfig.cfg", "Config\\SoundTracks.cfg", "Config\\SoundFX.cfg",  "Config\\GameSettings.cfg",
    "Config\\WarningTypes.cfg", "Config\\Animals.cfg",   "Config\\AINames.cfg",  "Config\\MiscData2.cfg",
    "Config\\Web.cfg",         "Config\\Network.cfg ",   "Config\\Magic.cfg ",   "Config\\Video.cfg",
    "Config\\Transport.cfg",
};

int CGameStateHandler::LoadConfigFiles(IConfigManager& config, const std::string& installation)
{
    int loaded = 0;
    for (int i = 0; i < CONFIG_FILE_COUNT; ++i)
    {
        // Only traced, at i = 7, between AINames and MiscData2; no load is tried and the count is
        // unchanged.
        if (i == MEDIA_FILE_BEFORE)
            TraceMissing(MEDIA_FILE_TRACE_NAME);
        const std::string name = WithoutTrailingBlanks(CONFIG_FILES[i]);
        // An empty folder or "." leaves the name without a prefix.
        const std::string path = installation.empty() || installation == "." ? name : installation + "/" + name;
        if (config.LoadFile(path.c_str()))
            ++loaded;
        else
            TraceMissing(name);
    }
    return loaded;
}
