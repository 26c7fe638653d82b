#pragma once
// A map written as readable text: its size, the landscape (height, ground
// type, landscape flags) and the object layer (object type, owner, cell
// flags, resource) given as fills, rectangles, discs, single cells and
// character grids. The result holds exactly the payloads of a map file's
// information chunk (1), landscape chunk (13) and object chunk (6).
//
// Source lines (# starts a comment):
//   size <n>                                 square map, n a multiple of 16, 16..1024
//   players <n>  resources <level>  flags <map flags>  options <option flags>
//   fill <layer> <value>
//   rect <layer> <x0> <y0> <x1> <y1> <value> corners included
//   disc <layer> <x> <y> <radius> <value>    grid distance up to radius
//   cell <layer> <x> <y> <value>
//   legend <layer> <char> <value>
//   grid <layer> <x> <y>                     rows of legend characters follow,
//   ...                                      up to a line "end"
//   player <n> <people> <x> <y> "<name>"     people roman, viking, maya, dark or random
//   setup <s> "<name>" <kind>:<team> ...     one slot per player in order; kind open,
//                                            human or computer, team 0..254 or none
//   text <0..3> "<text>"                     a description text
//   checksums <object data> <building data>  the data checksums, 0..65535
//   preview <edge>                           a preview picture drawn from the ground, 128..1024
//   editor / campaign                        marks the map as an editor or a campaign map
//   script                                   the map script: the lines up to "end script"
//                                            (at least 4 bytes with their line ends)
//   pile <x> <y> <good> <amount> <kind>      a start pile: good 1..37, amount 1..8,
//                                            kind anywhere or storage
//   building <x> <y> <type> <player> [manned <n0> ... <n8>]
//                                            a finished building: type 1..79,
//                                            player 1..8; a manned military
//                                            building gets n0..n8 soldiers
//                                            of the kinds 0..8
//   settler <x> <y> <type> <player>          a start settler (type 1..60) or
//                                            vehicle (type 201..205), player 1..8
// Layers: height, ground, landflags, object, owner, cellflags, resource; an
// owner is a map player 1..8, or 0. A player or setup number has one line.
// kzmap also refuses what the game would (see CheckGameRules).

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// "line <n>: <message>"; line 0 stands for the file as a whole.
class CMapSourceError : public std::runtime_error
{
public:
    CMapSourceError(int line, const std::string& message);
    int GetLine() const { return m_iLine; }

private:
    int m_iLine;
};

class CMapSource
{
public:
    enum ELayer { HEIGHT, GROUND, LANDFLAGS, OBJECT, OWNER, CELLFLAGS, RESOURCE, LAYER_COUNT };

    static constexpr int INFO_CHUNK = 1;
    static constexpr int LANDSCAPE_CHUNK = 13;
    static constexpr int OBJECT_CHUNK = 6;
    static constexpr int PLAYERS_CHUNK = 2;
    static constexpr int SETUP_CHUNK = 3;
    static constexpr int PREVIEW_CHUNK = 4;
    static constexpr int DATA_CHECKSUM_CHUNK = 66;
    static constexpr int EDITOR_CHUNK = 64;
    static constexpr int CAMPAIGN_CHUNK = 65;
    static constexpr int END_CHUNK = 0;
    static constexpr int SCRIPT_CHUNK = 16;
    // The chunk types of the description texts 0 to 3.
    static constexpr int TEXT_CHUNKS[4] = {11, 12, 14, 15};
    static constexpr int MAX_TEXT_BYTES = 8192;
    // The new game's map build takes a shorter script for none.
    static constexpr size_t MIN_SCRIPT_BYTES = 4;
    static constexpr int NAME_BYTES = 33;  // with the terminating zero
    static constexpr uint8_t RANDOM_PEOPLE = 255;
    static constexpr uint8_t NO_TEAM = 255;
    static constexpr int PILE_CHUNK = 9;
    static constexpr int PILE_RECORD_SIZE = 8;
    static constexpr uint8_t PILE_ANYWHERE = 0xFE;
    static constexpr int BUILDING_CHUNK = 8;
    static constexpr int BUILDING_RECORD_SIZE = 20;
    static constexpr int SOLDIER_KINDS = 9;
    static constexpr int SETTLER_CHUNK = 7;
    static constexpr int SETTLER_RECORD_SIZE = 6;
    // Far above the largest source a 1024 by 1024 map needs (a grid of
    // every layer is about 7 MB).
    static constexpr uint64_t MAX_SOURCE_BYTES = 64u << 20;

    // Parses a whole source; throws CMapSourceError naming the line.
    static CMapSource Parse(const std::string& text);
    // What the game refuses or drops of a map beyond the source's own rules:
    // a player count outside 1..8, a script the loader would not take, a
    // building or settler of a player beyond the count and a start building
    // some of whose cells would lie off the map.
    // Throws CMapSourceError naming the line (0 when the line is missing).
    void CheckGameRules() const;
    // Throws CMapSourceError (line 0) when the file cannot be read, is no
    // plain file or is larger than MAX_SOURCE_BYTES.
    static CMapSource ParseFile(const std::string& path);

    int GetSize() const { return m_iSize; }
    uint8_t Get(ELayer layer, int x, int y) const;
    void Set(ELayer layer, int x, int y, uint8_t value);

    // Chunk payloads, little-endian.
    std::vector<uint8_t> GetInfoChunk() const;       // 24 bytes
    std::vector<uint8_t> GetLandscapeChunk() const;  // 4 bytes a cell
    std::vector<uint8_t> GetObjectChunk() const;     // 4 bytes a cell
    // The start piles: x, y (16 bits each), good, amount, kind byte, 0.
    std::vector<uint8_t> GetPileChunk() const { return m_Piles; }
    uint32_t GetPileCount() const { return uint32_t(m_Piles.size() / PILE_RECORD_SIZE); }
    void AddPile(int x, int y, int good, int amount, bool anywhere);
    // The buildings: x, y (16 bits each), type, player, manned flag, nine
    // soldier counts, four zero bytes.
    std::vector<uint8_t> GetBuildingChunk() const { return m_Buildings; }
    uint32_t GetBuildingCount() const { return uint32_t(m_Buildings.size() / BUILDING_RECORD_SIZE); }
    // The source line of building record i (0 for one added by AddBuilding).
    int GetBuildingLine(uint32_t i) const { return i < m_BuildingLines.size() ? m_BuildingLines[i] : 0; }
    void AddBuilding(int x, int y, int type, int player, bool manned, const uint8_t (&soldiers)[SOLDIER_KINDS]);
    // The start settlers and vehicles: x, y (16 bits each), type, player.
    std::vector<uint8_t> GetSettlerChunk() const { return m_Settlers; }
    uint32_t GetSettlerCount() const { return uint32_t(m_Settlers.size() / SETTLER_RECORD_SIZE); }
    void AddSettler(int x, int y, int type, int player);

    // Players 1..m_uPlayers; a player without a line has people 0, start
    // 128/128 and no name.
    struct SPlayer
    {
        uint32_t m_uPeople = 0;
        uint32_t m_uStartX = 128;
        uint32_t m_uStartY = 128;
        std::string m_Name;
    };
    struct SSlot
    {
        uint8_t m_byKind = 1;  // 0 open, 1 human, 2 computer
        uint8_t m_byTeam = 0;
    };
    struct SSetup
    {
        std::string m_Name;
        std::vector<SSlot> m_Slots;  // one per player
    };

    bool HasPlayerRecords() const { return !m_Players.empty(); }
    // 45 bytes a player, m_uPlayers records.
    std::vector<uint8_t> GetPlayersChunk() const;
    std::vector<uint8_t> GetSetupChunk(int setup) const;
    std::vector<uint8_t> GetDataChecksumChunk() const;  // 20 bytes
    // edge by edge 16-bit colours (5-6-5) of the ground, sampled.
    std::vector<uint8_t> GetPreviewChunk() const;

    uint32_t m_uMapFlags = 0;
    uint32_t m_uPlayers = 0;
    uint32_t m_uResources = 1;
    uint32_t m_uOptions = 0;
    std::map<int, SPlayer> m_Players;    // by player number
    std::map<int, SSetup> m_Setups;      // by setup index 0..9
    std::array<std::optional<std::string>, 4> m_aTexts;
    std::optional<std::array<uint16_t, 2>> m_DataChecksums;  // object data, building data
    int m_iPreviewEdge = 0;              // 0: no preview
    std::optional<std::string> m_Script;
    bool m_bEditorMap = false;
    bool m_bCampaignMap = false;
    // The lines of the players and script commands, 0 when there is none.
    int m_iPlayersLine = 0;
    int m_iScriptLine = 0;

private:
    friend class CMapSourceParser;

    void Resize(int size);
    // Four layers a cell; LAYER_COUNT stands for a zero byte.
    std::vector<uint8_t> Interleave(ELayer a, ELayer b, ELayer c, ELayer d) const;
    std::vector<uint8_t>& Layer(ELayer layer) { return m_aLayers[layer]; }

    int m_iSize = 0;
    std::vector<uint8_t> m_aLayers[LAYER_COUNT];
    std::vector<uint8_t> m_Piles;
    std::vector<uint8_t> m_Buildings;
    std::vector<int> m_BuildingLines;
    // Every building and settler as placed, for the game's rules on them.
    struct SPlaced
    {
        int m_iX;
        int m_iY;
        int m_iPlayer;
        int m_iLine;
        bool m_bBuilding;
    };
    std::vector<SPlaced> m_Placed;
    std::vector<uint8_t> m_Settlers;
};
