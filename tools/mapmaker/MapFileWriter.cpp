#include "tools/mapmaker/MapFileWriter.h"

#include <ostream>

#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/MapFile.h"
#include "libs/support/CVHFileException.h"
#include "tools/chunktool/ChunkListing.h"
#include "tools/mapmaker/MapSource.h"

void WriteMapFile(const CMapSource& map, const std::string& path)
{
    KZ::CMapFile file;
    file.Open(path, KZ::CMapFile::OPEN_WRITE, false);
    const auto info = map.GetInfoChunk();
    const auto landscape = map.GetLandscapeChunk();
    const auto objects = map.GetObjectChunk();
    file.WriteChunk(CMapSource::INFO_CHUNK, 0, uint32_t(info.size()), info.data());
    file.WriteChunk(CMapSource::LANDSCAPE_CHUNK, 0, uint32_t(landscape.size()), landscape.data());
    file.WriteChunk(CMapSource::OBJECT_CHUNK, 0, uint32_t(objects.size()), objects.data());
    if (map.GetPileCount() > 0)
    {
        const auto piles = map.GetPileChunk();
        file.WriteChunk(CMapSource::PILE_CHUNK, 0, uint32_t(piles.size()), piles.data(), map.GetPileCount());
    }
    file.Close();
}

namespace
{
int Usage(std::ostream& err)
{
    err << "usage: kzmap build <source> <map file>\n"
           "       kzmap list <container>...\n";
    return 1;
}
}  // namespace

int RunMapTool(int argc, const char* const* argv, std::ostream& out, std::ostream& err)
{
    if (argc < 3)
        return Usage(err);
    const std::string command = argv[1];
    if (command == "build")
    {
        if (argc != 4)
            return Usage(err);
        try
        {
            WriteMapFile(CMapSource::ParseFile(argv[2]), argv[3]);
        }
        catch (const CMapSourceError& e)
        {
            err << argv[2] << ": " << e.what() << "\n";
            return 2;
        }
        catch (const CVHException&)
        {
            err << argv[3] << ": cannot be written\n";
            return 2;
        }
        out << argv[3] << "\n";
        return 0;
    }
    if (command == "list")
    {
        int code = 0;
        for (int i = 2; i < argc; ++i)
        {
            try
            {
                const SChunkListing listing = ListContainer(argv[i]);
                PrintChunkListing(out, listing);
                if (!listing.IsFileChecksumOk())
                    code = 2;
                for (const auto& chunk : listing.m_Chunks)
                    if (!chunk.m_bChecksumOk)
                        code = 2;
            }
            catch (const CKZInvalidMapException&)
            {
                err << argv[i] << ": damaged container\n";
                code = 2;
            }
            catch (const CVHException&)
            {
                err << argv[i] << ": cannot be read\n";
                code = 2;
            }
        }
        return code;
    }
    return Usage(err);
}
