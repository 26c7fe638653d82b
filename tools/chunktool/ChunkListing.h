#pragma once
// Lists the chunks of a chunk container (a map file or a saved game): for
// each chunk its type, sub-id, packed and unpacked sizes, element count and
// whether its payload matches its checksum, and for the whole file whether
// the stored checksum holds. Used by kzchunk and the map-authoring tool.

#include "BaseLib/MapFile.h"

#include <iosfwd>
#include <string>
#include <vector>

struct SChunkListing
{
    std::string m_strPath;
    uint32_t m_uStoredChecksum = 0;
    uint32_t m_uComputedChecksum = 0;
    std::vector<KZ::SChunkInfo> m_Chunks;

    bool IsFileChecksumOk() const { return m_uStoredChecksum == m_uComputedChecksum; }
    // The file checksum holds and the loader accepts every chunk.
    bool IsIntact() const;
};

// Sets the verdicts that the chunks' own readers give beyond ListChunks:
// a map's start-pile chunk whose element count the payload cannot hold.
void ApplyReaderChecks(std::vector<KZ::SChunkInfo>& chunks);

// Reads the container's headers and the readers' verdicts; throws CKZInvalidMapException for a file
// that is no container or whose headers are damaged, CVHFileException when
// the file cannot be read.
SChunkListing ListContainer(const std::string& path);

// One line for the file, then one line per chunk with what the loader
// would say of it.
void PrintChunkListing(std::ostream& out, const SChunkListing& listing);
const char* DescribeVerdict(KZ::EChunkVerdict verdict);

// Lists the container on out, or says on err why it cannot be listed;
// true when it is readable and intact.
bool ListContainerOrSay(const std::string& path, std::ostream& out, std::ostream& err);

// The kzchunk command line: kzchunk <container>... or kzchunk --help;
// returns the exit code (0 all readable and intact, or help; 2 a usage
// error, with the usage on err, or a damaged or unreadable file).
int RunChunkTool(int argc, const char* const* argv, std::ostream& out, std::ostream& err);
