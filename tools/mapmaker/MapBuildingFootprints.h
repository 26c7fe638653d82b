#pragma once
// The cells a map's buildings stand on, from the game's building data: no
// two buildings of a map may share a cell, since the game can place only
// one of them there.

#include <string>

class CMapSource;

class CMapBuildingFootprints
{
public:
    // Reads GameData/BuildingInfo.xml and GameData/BuildingTrigger.xml of
    // the data folder through the game's building reader; throws
    // CMapSourceError (line 0) when they cannot be read.
    static void LoadBuildingData(const std::string& dataFolder);
    // Throws CMapSourceError at the later building's line, naming the
    // earlier one, for two footprints on one cell. A player of random people
    // may be any people, so every people's footprint counts for it.
    static void CheckOverlaps(const CMapSource& map);
};
