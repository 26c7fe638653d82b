#pragma once
// Map files written from a few source lines for the game's tests.

#include "tools/mapmaker/MapFileWriter.h"
#include "tools/mapmaker/MapSource.h"
#include "tests/RemovedAtExit.h"

#include <filesystem>
#include <string>

#include <unistd.h>

// Writes the source as a map file in the temporary folder; returns its path.
inline std::string WriteTestMap(const std::string& name, const std::string& source)
{
    const std::string path =
        (std::filesystem::temp_directory_path() / ("ks_logic_" + std::to_string(::getpid()) + "_" + name + ".map")).string();
    WriteMapFile(CMapSource::Parse(source), path);
    return RemovedAtExit(path);
}

inline std::string BundledMapPath(const char* name)
{
    return std::string(KS_GAME_DIR) + "/Map/" + name + ".map";
}
