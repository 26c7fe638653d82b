/*
 * Reads a chunk container into an SChunkListing, prints it as a table and turns the verdicts into
 * an exit code. RunChunkTool hands each path to ListContainerOrSay, which tests the path before
 * opening it, then calls ListContainer and PrintChunkListing and reports exceptions as text.
 * ListContainer takes its verdicts from CMapFile and lets ApplyReaderChecks refine them, so
 * callers see the result of both.
 */
#include "tools/chunktool/ChunkListing.h"

#include "BaseLib/KZInvalidMapException.h"
#include "libs/support/VHFileException.h"
#include "WorldObjects/Pile/PileMgr.h"
#include "platform/os/FileProblem.h"

#include <sys/stat.h>

#include <iomanip>
#include <ostream>

void ApplyReaderChecks(std::vector<KZ::SChunkInfo>& chunks)
{
    // Touches chunks still marked INTACT, so an earlier verdict such as BAD_CHECKSUM is kept and
    // not replaced by BAD_RECORDS.
    for (KZ::SChunkInfo& chunk : chunks)
        if (chunk.m_eVerdict == KZ::EChunkVerdict::INTACT && chunk.m_uType == PileMgr::MAP_CHUNK_ID &&
            !PileMgr::MapRecordsFit(chunk.m_uUnpackedLength, chunk.m_uElementCount))
            chunk.m_eVerdict = KZ::EChunkVerdict::BAD_RECORDS;
}

SChunkListing ListContainer(const std::string& path)
{
    KZ::CMapFile file;
    file.Open(path, KZ::CMapFile::OPEN_READ, false);
    SChunkListing listing;
    listing.m_strPath = path;
    listing.m_uStoredChecksum = file.GetStoredChecksum();
    listing.m_uComputedChecksum = file.ComputeFileChecksum();
    listing.m_Chunks = file.ListChunks();
    // Must run before the listing is returned: IsIntact reads just the stored verdicts and does
    // not look at element counts itself.
    ApplyReaderChecks(listing.m_Chunks);
    return listing;
}

const char* DescribeVerdict(KZ::EChunkVerdict verdict)
{
    switch (verdict)
    {
    case KZ::EChunkVerdict::INTACT: return "ok";
    case KZ::EChunkVerdict::BAD_LENGTH: return "BAD length: more than the payload can hold";
    case KZ::EChunkVerdict::BAD_CHECKSUM: return "BAD checksum";
    case KZ::EChunkVerdict::BAD_PAYLOAD: return "BAD payload: does not unpack to its length";
    case KZ::EChunkVerdict::BAD_RECORDS: return "BAD records: more elements than the payload holds";
    }
    // Reached for a value outside the named verdicts; the switch has no default, so compilers can
    // warn when a new verdict lacks its text.
    return "BAD";
}

bool SChunkListing::IsIntact() const
{
    // A container with no chunks is intact when its file checksum holds.
    bool intact = IsFileChecksumOk();
    for (const KZ::SChunkInfo& chunk : m_Chunks)
        intact = intact && chunk.m_eVerdict == KZ::EChunkVerdict::INTACT;
    return intact;
}

void PrintChunkListing(std::ostream& out, const SChunkListing& listing)
{
    // The flags hold std::hex and its like but not the fill character, which is why the fill is
    // set back to a space by hand below.
    const std::ios::fmtflags flags = out.flags();
    out << listing.m_strPath << ": " << listing.m_Chunks.size() << " chunks, file checksum 0x" << std::hex
        << std::setw(4) << std::setfill('0') << listing.m_uStoredChecksum << std::dec << std::setfill(' ')
        << (listing.IsFileChecksumOk() ? " ok" : " BAD") << '\n';
    // Every column is wide enough for a 32-bit number and a space.
    out << "  " << std::setw(10) << "offset" << std::setw(6) << "type" << std::setw(8) << "sub-id" << std::setw(12)
        << "packed" << std::setw(12) << "unpacked" << std::setw(12) << "elements" << "  checksum\n";
    for (const KZ::SChunkInfo& chunk : listing.m_Chunks)
    {
        out << "  " << std::setw(10) << chunk.m_uOffset << std::setw(6) << chunk.m_uType << std::setw(8)
            << chunk.m_uSubId << std::setw(12) << chunk.m_uPackedLength << std::setw(12) << chunk.m_uUnpackedLength
            << std::setw(12) << chunk.m_uElementCount << "  " << DescribeVerdict(chunk.m_eVerdict) << '\n';
    }
    out.flags(flags);
}

bool ListContainerOrSay(const std::string& path, std::ostream& out, std::ostream& err)
{
    const std::string problem = ksos::DescribeReadProblem(path);
    if (!problem.empty())
    {
        err << path << ": cannot be read: " << problem << "\n";
        return false;
    }
    // Opening anything but a plain file could wait for a writer for ever.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
    {
        err << path << ": cannot be read: not a plain file\n";
        return false;
    }
    try
    {
        // Nothing is printed until the whole listing exists, so a container that throws leaves no
        // half table on out.
        const SChunkListing listing = ListContainer(path);
        PrintChunkListing(out, listing);
        return listing.IsIntact();
    }
    catch (const CKZInvalidMapException&)
    {
        err << path << ": not a chunk container, or damaged\n";
    }
    catch (const CVHException&)
    {
        err << path << ": cannot be read: read error\n";
    }
    return false;
}

namespace
{
constexpr const char* USAGE = "usage: kzchunk <map file or saved game>...\n"
                              "lists the chunks of each file; exit code 0 when all are intact, 2 otherwise\n";
}  // namespace

int RunChunkTool(int argc, const char* const* argv, std::ostream& out, std::ostream& err)
{
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h"))
    {
        out << USAGE;
        return 0;
    }
    if (argc < 2)
    {
        err << USAGE;
        return 2;
    }
    // One bad file sets the result to 2 for good, yet the files after it are still listed.
    int result = 0;
    for (int i = 1; i < argc; ++i)
        if (!ListContainerOrSay(argv[i], out, err))
            result = 2;
    return result;
}
