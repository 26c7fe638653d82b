#include "tools/chunktool/ChunkListing.h"

#include "BaseLib/KZInvalidMapException.h"
#include "libs/support/VHFileException.h"

#include <iomanip>
#include <ostream>

SChunkListing ListContainer(const std::string& path)
{
    KZ::CMapFile file;
    file.Open(path, KZ::CMapFile::OPEN_READ, false);
    SChunkListing listing;
    listing.m_strPath = path;
    listing.m_uStoredChecksum = file.GetStoredChecksum();
    listing.m_uComputedChecksum = file.ComputeFileChecksum();
    listing.m_Chunks = file.ListChunks();
    return listing;
}

void PrintChunkListing(std::ostream& out, const SChunkListing& listing)
{
    const std::ios::fmtflags flags = out.flags();
    out << listing.m_strPath << ": " << listing.m_Chunks.size() << " chunks, file checksum 0x" << std::hex
        << std::setw(4) << std::setfill('0') << listing.m_uStoredChecksum << std::dec << std::setfill(' ')
        << (listing.IsFileChecksumOk() ? " ok" : " BAD") << '\n';
    out << "  " << std::setw(10) << "offset" << std::setw(6) << "type" << std::setw(8) << "sub-id" << std::setw(12)
        << "packed" << std::setw(12) << "unpacked" << std::setw(10) << "elements" << "  checksum\n";
    for (const KZ::SChunkInfo& chunk : listing.m_Chunks)
    {
        out << "  " << std::setw(10) << chunk.m_uOffset << std::setw(6) << chunk.m_uType << std::setw(8)
            << chunk.m_uSubId << std::setw(12) << chunk.m_uPackedLength << std::setw(12) << chunk.m_uUnpackedLength
            << std::setw(10) << chunk.m_uElementCount << "  " << (chunk.m_bChecksumOk ? "ok" : "BAD") << '\n';
    }
    out.flags(flags);
}

int RunChunkTool(int argc, const char* const* argv, std::ostream& out, std::ostream& err)
{
    if (argc < 2)
    {
        err << "usage: kzchunk <map file or saved game>...\n";
        return 1;
    }
    int result = 0;
    for (int i = 1; i < argc; ++i)
    {
        try
        {
            const SChunkListing listing = ListContainer(argv[i]);
            PrintChunkListing(out, listing);
            bool intact = listing.IsFileChecksumOk();
            for (const KZ::SChunkInfo& chunk : listing.m_Chunks)
                intact = intact && chunk.m_bChecksumOk;
            if (!intact)
                result = 2;
        }
        catch (const CKZInvalidMapException&)
        {
            err << argv[i] << ": not a chunk container, or damaged\n";
            result = 2;
        }
        catch (const CVHFileException& e)
        {
            err << argv[i] << ": cannot read the file (cause " << e.Cause() << ")\n";
            result = 2;
        }
    }
    return result;
}
