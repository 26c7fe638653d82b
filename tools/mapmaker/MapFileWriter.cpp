/*
 * Builds a map file from a readable source, or lists containers, as the kzmap command line asks.
 * Build parses and checks the whole source before ReplaceMapFile is called, so a faulty source
 * leaves the target alone. ReplaceMapFile lets WriteMapFile fill a temporary file and then commits
 * it over the target. Problems of the source or the target are printed where they occur, and
 * RunMapTool turns standard exceptions that escape into a message and exit code 2.
 */
#include "tools/mapmaker/MapFileWriter.h"

#include <cerrno>
#include <exception>
#include <new>
#include <ostream>

#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/MapFile.h"
#include "libs/support/VHFileException.h"
#include "platform/os/File.h"
#include "platform/os/FileProblem.h"
#include "platform/os/ReplaceOnCommit.h"
#include "tools/chunktool/ChunkListing.h"
#include "tools/mapmaker/MapBuildingFootprints.h"
#include "tools/mapmaker/MapSource.h"

namespace
{
// Type and sub-id are cut to 16 bits. The element count is for chunks that hold a number of equal
// items; the others leave it at 0.
void WriteBytes(KZ::CMapFile& file, int type, int subId, const std::vector<uint8_t>& bytes, uint32_t elementCount = 0)
{
    file.WriteChunk(uint16_t(type), uint16_t(subId), uint32_t(bytes.size()), bytes.data(), elementCount);
}

// The chunks a game reads before it builds the world: players before
// setups, since a setup's slot count follows the players.
void WriteHeaderChunks(const CMapSource& map, KZ::CMapFile& file)
{
    // Setups alone also bring in the players chunk, even when the source has no player records,
    // because a reader needs the player count to read them.
    if (map.HasPlayerRecords() || !map.m_Setups.empty())
        WriteBytes(file, CMapSource::PLAYERS_CHUNK, 0, map.GetPlayersChunk(), map.m_uPlayers);
    for (const auto& setup : map.m_Setups)
        WriteBytes(file, CMapSource::SETUP_CHUNK, setup.first, map.GetSetupChunk(setup.first));
    // Text i goes under chunk type TEXT_CHUNKS[i], so the two arrays must keep the same order. A
    // text that is not set gets no chunk.
    for (size_t i = 0; i < map.m_aTexts.size(); ++i)
        if (map.m_aTexts[i])
            file.WriteChunk(uint16_t(CMapSource::TEXT_CHUNKS[i]), 0, uint32_t(map.m_aTexts[i]->size()),
                            map.m_aTexts[i]->data());
    if (map.m_DataChecksums)
        WriteBytes(file, CMapSource::DATA_CHECKSUM_CHUNK, 0, map.GetDataChecksumChunk());
    // An editor or campaign chunk has no content: its presence is the whole message.
    if (map.m_bEditorMap)
        file.WriteChunk(CMapSource::EDITOR_CHUNK, 0, 0, nullptr);
    if (map.m_bCampaignMap)
        file.WriteChunk(CMapSource::CAMPAIGN_CHUNK, 0, 0, nullptr);
    // An edge of 0 means no preview. Otherwise the edge length itself is stored as the element
    // count, not the number of pixels.
    if (map.m_iPreviewEdge)
        WriteBytes(file, CMapSource::PREVIEW_CHUNK, 0, map.GetPreviewChunk(), uint32_t(map.m_iPreviewEdge));
}

// The map's script, read when the world is built.
void WriteScriptChunk(const CMapSource& map, KZ::CMapFile& file)
{
    if (map.m_Script)
        file.WriteStringChunk(CMapSource::SCRIPT_CHUNK, 0, *map.m_Script);
}
}  // namespace

// Writes straight to the given path and lets exceptions through, so a failure can leave a partial
// file there. ReplaceMapFile therefore passes it a temporary path.
void WriteMapFile(const CMapSource& map, const std::string& path)
{
    KZ::CMapFile file;
    file.Open(path, KZ::CMapFile::OPEN_WRITE, false);
    const auto info = map.GetInfoChunk();
    const auto landscape = map.GetLandscapeChunk();
    const auto objects = map.GetObjectChunk();
    file.WriteChunk(CMapSource::INFO_CHUNK, 0, uint32_t(info.size()), info.data());
    WriteHeaderChunks(map, file);
    file.WriteChunk(CMapSource::LANDSCAPE_CHUNK, 0, uint32_t(landscape.size()), landscape.data());
    file.WriteChunk(CMapSource::OBJECT_CHUNK, 0, uint32_t(objects.size()), objects.data());
    // Buildings, settlers and piles are left out when there are none; when present, their chunk
    // also carries the number of records.
    if (map.GetBuildingCount() > 0)
    {
        const auto buildings = map.GetBuildingChunk();
        file.WriteChunk(CMapSource::BUILDING_CHUNK, 0, uint32_t(buildings.size()), buildings.data(),
                        map.GetBuildingCount());
    }
    if (map.GetSettlerCount() > 0)
    {
        const auto settlers = map.GetSettlerChunk();
        file.WriteChunk(CMapSource::SETTLER_CHUNK, 0, uint32_t(settlers.size()), settlers.data(), map.GetSettlerCount());
    }
    WriteScriptChunk(map, file);
    if (map.GetPileCount() > 0)
    {
        const auto piles = map.GetPileChunk();
        file.WriteChunk(CMapSource::PILE_CHUNK, 0, uint32_t(piles.size()), piles.data(), map.GetPileCount());
    }
    // Readers that go through the chunks in file order stop here.
    file.WriteChunk(CMapSource::END_CHUNK, 0, 0, nullptr);
    // The file must be closed before returning, since ReplaceMapFile moves on to putting it in
    // place.
    file.Close();
}

// Returns false with the reason in problem; after success problem is empty. The target is replaced
// by Commit, so each earlier return comes before that step. Exceptions other than CVHException
// pass through to the caller.
bool ReplaceMapFile(const CMapSource& map, const std::string& path, std::string& problem)
{
    problem = ksos::DescribeWriteProblem(path);
    if (!problem.empty())
        return false;
    ksos::CReplaceOnCommit replacement(path);
    if (!replacement.IsCreated())
    {
        problem = "its temporary file cannot be made: " + ksos::DescribeError(replacement.CreationError());
        return false;
    }
    // Cleared so that an old error is not blamed for a failure that sets none; the message is then
    // just "writing failed".
    errno = 0;
    try
    {
        WriteMapFile(map, replacement.TemporaryPath());
    }
    catch (const CVHException&)
    {
        // Copied first, because building the message may itself change errno.
        const int error = errno;
        problem = "writing failed" + (error ? ": " + ksos::DescribeError(error) : std::string());
        return false;
    }
    if (!replacement.Commit())
    {
        problem = "cannot replace it: " + ksos::DescribeError(errno);
        return false;
    }
    return true;
}

namespace
{
constexpr const char* USAGE = "usage: kzmap build [--data <folder>] <source> <map file>\n"
                              "       kzmap list <container>...\n"
                              "       kzmap --help\n"
                              "--data: the folder of GameData/BuildingInfo.xml, whose footprints no two\n"
                              "buildings may share; without it no two may stand on one cell\n";

int UsageError(std::ostream& err)
{
    err << USAGE;
    return 2;
}

int Build(const char* dataFolder, const char* source, const char* target, std::ostream& out, std::ostream& err)
{
    // Comparing names works even if no such file exists; IsSameFile also finds one file behind two
    // different paths.
    if (std::string(source) == target || ksos::IsSameFile(source, target))
    {
        err << target << ": is the source " << source << ": the map would replace what it is built from\n";
        return 2;
    }
    CMapSource map;
    try
    {
        // Inside the try because a missing data file throws CMapSourceError too. It must come
        // before CheckOverlaps, which reads the loaded table.
        if (dataFolder)
            CMapBuildingFootprints::LoadBuildingData(dataFolder);
        map = CMapSource::ParseFile(source);
        map.CheckGameRules();
        CMapBuildingFootprints::CheckOverlaps(map);
    }
    catch (const CMapSourceError& e)
    {
        err << source << ": " << e.what() << "\n";
        return 2;
    }
    std::string problem;
    if (!ReplaceMapFile(map, target, problem))
    {
        err << target << ": cannot be written: " << problem << "\n";
        return 2;
    }
    // The target's name on standard output appears after a successful write and not otherwise.
    out << target << "\n";
    return 0;
}

int Run(int argc, const char* const* argv, std::ostream& out, std::ostream& err)
{
    // Help counts when it is the sole argument: "kzmap build --help" has an argc of 3 and ends as
    // a usage error with code 2.
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h"))
    {
        out << USAGE;
        return 0;
    }
    if (argc < 3)
        return UsageError(err);
    const std::string command = argv[1];
    // argc includes the program name and the command, so 4 means source and map file, and 6 adds
    // --data with its folder. The option is accepted directly after build and nowhere else.
    if (command == "build" && argc == 4)
        return Build(nullptr, argv[2], argv[3], out, err);
    if (command == "build" && argc == 6 && std::string(argv[2]) == "--data")
        return Build(argv[3], argv[4], argv[5], out, err);
    if (command == "build")
        return UsageError(err);
    if (command == "list")
    {
        // One bad container does not end the listing: with the second of three unreadable, the
        // third is still listed and the exit code is 2.
        int code = 0;
        for (int i = 2; i < argc; ++i)
            if (!ListContainerOrSay(argv[i], out, err))
                code = 2;
        return code;
    }
    return UsageError(err);
}
}  // namespace

// bad_alloc is caught first because it is itself a std::exception, and its message is a fixed text
// that needs no further string building.
int RunMapTool(int argc, const char* const* argv, std::ostream& out, std::ostream& err)
{
    try
    {
        return Run(argc, argv, out, err);
    }
    catch (const std::bad_alloc&)
    {
        err << "kzmap: out of memory\n";
    }
    catch (const std::exception& e)
    {
        err << "kzmap: " << e.what() << "\n";
    }
    return 2;
}
