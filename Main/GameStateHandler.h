#pragma once
// The program's game-state handler: what it does before any game, the
// Config files of the installation read into a configuration manager.

#include <string>

class IConfigManager;

class CGameStateHandler
{
public:
    // The game paths of the installation's Config files in the order they
    // are read; a name may end with a blank, which is not part of the file's
    // name. The CD's MiscData1 comes between the seventh and the eighth.
    static constexpr int CONFIG_FILE_COUNT = 13;
    static constexpr int MEDIA_FILE_BEFORE = 7;
    static const char* const CONFIG_FILES[CONFIG_FILE_COUNT];

    // Reads each Config file of the installation folder into the manager;
    // a file that cannot be read is named in the trace and the next one
    // follows. The CD's MiscData1 is looked for on the media drive, which
    // this machine never has. Answers how many files were read.
    static int LoadConfigFiles(IConfigManager& config, const std::string& installation);
};
