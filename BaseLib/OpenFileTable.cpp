/*
 * Keeps the process's records of open streams in one fixed array and reports doubtful use as trace
 * lines. An open runs through the mode check, a lookup of the path, the host open and only then
 * the recording, so a failed open leaves no record. A close only drops the record. Apart from a
 * full table, doubtful use is traced and does not stop the call.
 */
#include "BaseLib/OpenFileTable.h"
#include "platform/os/File.h"

#include "libs/support/VHFileException.h"
#include "libs/support/Tallowkit.h"

#include <array>
#include <cstdarg>
#include <cstring>
#include <string>

namespace
{
// The member order matters, because records are built from positional brace lists. sPath holds the
// game path, even when the stream was opened under a different host path.
struct SOpenFileRecord
{
    FILE* pStream = nullptr;
    std::string sPath;
    std::string sMode;
    int iLine = 0;
    std::string sSource;
    uint32_t uReserved1 = 0;
    uint32_t uAccess = 0;
    uint32_t uReserved2 = 0;
    uint32_t uStandard = 0; // 3 for the standard streams
};

struct SModeEntry
{
    const char* pszMode;
    uint32_t uAccess;
};

// Allowed mode texts, longer ones first so that a full match wins over a
// prefix match.
constexpr SModeEntry MODE_TABLE[] = {
    {"r+b", FILE_ACCESS_READ | FILE_ACCESS_WRITE | FILE_ACCESS_UPDATE},
    {"r+t", FILE_ACCESS_READ | FILE_ACCESS_WRITE | FILE_ACCESS_UPDATE},
    {"w+b", FILE_ACCESS_READ | FILE_ACCESS_WRITE | FILE_ACCESS_UPDATE},
    {"w+t", FILE_ACCESS_READ | FILE_ACCESS_WRITE | FILE_ACCESS_UPDATE},
    {"a+b", FILE_ACCESS_READ | FILE_ACCESS_WRITE | FILE_ACCESS_APPEND | FILE_ACCESS_UPDATE},
    {"a+t", FILE_ACCESS_READ | FILE_ACCESS_WRITE | FILE_ACCESS_APPEND | FILE_ACCESS_UPDATE},
    {"rb", FILE_ACCESS_READ},
    {"rt", FILE_ACCESS_READ},
    {"wb", FILE_ACCESS_WRITE},
    {"wt", FILE_ACCESS_WRITE},
    {"ab", FILE_ACCESS_WRITE | FILE_ACCESS_APPEND},
    {"at", FILE_ACCESS_WRITE | FILE_ACCESS_APPEND},
    {"r+", FILE_ACCESS_READ | FILE_ACCESS_WRITE | FILE_ACCESS_UPDATE},
    {"w+", FILE_ACCESS_READ | FILE_ACCESS_WRITE | FILE_ACCESS_UPDATE},
    {"a+", FILE_ACCESS_READ | FILE_ACCESS_WRITE | FILE_ACCESS_APPEND | FILE_ACCESS_UPDATE},
    {"r", FILE_ACCESS_READ},
    {"w", FILE_ACCESS_WRITE},
    {"a", FILE_ACCESS_WRITE | FILE_ACCESS_APPEND},
};

// Flag combinations that build a mode fopen reads differently from what the
// flags seem to ask: read and write without update open for one of the two
// only, append with read or write is only appending.
constexpr const char* DOUBTFUL_MODES[] = {"rw", "rwb", "ar", "aw"};

// Records 0 to m_iCount - 1 are in use without gaps, which lets the searches stop at m_iCount.
// Their order is not the order of opening once a record has been removed.
class COpenFileTable
{
public:
    COpenFileTable()
    {
        // The standard streams take three of the 128 slots, which leaves 125 for tracked opens
        // while they stay recorded.
        Add({stdin, "stdin", "r", -99, __FILE__, 0, FILE_ACCESS_READ, 0, 3});
        Add({stdout, "stdout", "w", -99, __FILE__, 0, FILE_ACCESS_WRITE, 0, 3});
        Add({stderr, "stderr", "w", -99, __FILE__, 0, FILE_ACCESS_WRITE, 0, 3});
    }

    bool Add(SOpenFileRecord record)
    {
        if (m_iCount >= OPEN_FILE_TABLE_SIZE)
            return false;
        m_aRecords[m_iCount++] = std::move(record);
        return true;
    }

    // Compares the path text exactly, so two spellings of one file do not match. The result points
    // into the array and may show another record after Remove.
    const SOpenFileRecord* FindPath(const char* pszPath) const
    {
        for (int i = 0; i < m_iCount; ++i)
            if (m_aRecords[i].sPath == pszPath)
                return &m_aRecords[i];
        return nullptr;
    }

    bool Remove(FILE* pStream)
    {
        for (int i = 0; i < m_iCount; ++i)
            if (m_aRecords[i].pStream == pStream)
            {
                // The last record fills the gap: removing index 1 of 5 moves record 4 there and
                // leaves a count of 4. If the last record itself is removed, it is moved onto
                // itself and the next line resets it.
                m_aRecords[i] = std::move(m_aRecords[m_iCount - 1]);
                m_aRecords[--m_iCount] = SOpenFileRecord();
                return true;
            }
        return false;
    }

    int GetCount() const { return m_iCount; }

private:
    std::array<SOpenFileRecord, OPEN_FILE_TABLE_SIZE> m_aRecords;
    int m_iCount = 0;
};

COpenFileTable& GetTable()
{
    // Built on the first call, so the standard streams are recorded before any other stream.
    static COpenFileTable s_table;
    return s_table;
}

void TraceLine(const char* pszText)
{
    TallowkitTracePrint(2, pszText);
}
} // namespace

void FileTrace(const char* pszFormat, const char* pszSource, int iLine, ...)
{
    char acText[1024];
    int iPrefix = std::snprintf(acText, sizeof(acText), "File %s(%d): ", pszSource ? pszSource : "?", iLine);
    // A prefix that fails or fills the buffer is dropped. Otherwise the offset would lie past the
    // end and the remaining size would wrap to a huge value.
    if (iPrefix < 0 || iPrefix >= static_cast<int>(sizeof(acText)))
        iPrefix = 0;
    if (pszFormat)
    {
        va_list args;
        va_start(args, iLine);
        std::vsnprintf(acText + iPrefix, sizeof(acText) - iPrefix, pszFormat, args);
        va_end(args);
    }
    TraceLine(acText);
}

uint32_t CheckFileMode(const char* pszMode)
{
    if (!pszMode)
        return FILE_ACCESS_READ;
    bool bDoubtful = false;
    for (const char* pszDoubtful : DOUBTFUL_MODES)
        bDoubtful = bDoubtful || std::strcmp(pszMode, pszDoubtful) == 0;
    // A doubtful mode gets its own warning and no second one for being a
    // mere prefix match.
    if (bDoubtful)
        FileTrace("mode \"%s\" does not open as its flags ask", __FILE__, __LINE__, pszMode);
    for (const SModeEntry& entry : MODE_TABLE)
    {
        // Compares only as many characters as the entry has, so "rbx" is taken as "rb" with a
        // warning, and "aw" falls through to "a", giving write and append.
        if (std::strncmp(pszMode, entry.pszMode, std::strlen(entry.pszMode)) != 0)
            continue;
        if (!bDoubtful && std::strcmp(pszMode, entry.pszMode) != 0)
            FileTrace("mode \"%s\" only begins with the known mode \"%s\"", __FILE__, __LINE__, pszMode,
                      entry.pszMode);
        return entry.uAccess;
    }
    // An empty mode text also ends here, since it begins with no entry.
    FileTrace("unknown file mode \"%s\"", __FILE__, __LINE__, pszMode);
    return FILE_ACCESS_READ;
}

FILE* TrackedFileOpen(const char* pszPath, const char* pszHostPath, const char* pszMode, const char* pszSource,
                      int iLine)
{
    if (!pszPath)
        FileTrace("open without a path", pszSource, iLine);
    if (!pszMode)
        FileTrace("open of \"%s\" without a mode", pszSource, iLine, pszPath ? pszPath : "");
    if (!pszPath || !pszMode)
        return nullptr;
    // The flags are only stored in the record; the mode text itself goes on to the open unchanged.
    const uint32_t uAccess = CheckFileMode(pszMode);
    COpenFileTable& table = GetTable();
    // Must run before the new record is added, or the path would find itself. A second open is
    // reported but still goes ahead, and both records are kept.
    if (const SOpenFileRecord* pEarlier = table.FindPath(pszPath))
        FileTrace("\"%s\" is open already: opened at %s(%d) with mode \"%s\"", pszSource, iLine, pszPath,
                  pEarlier->sSource.c_str(), pEarlier->iLine, pEarlier->sMode.c_str());
    FILE* pStream = ksos::OpenHostStream(pszHostPath ? pszHostPath : pszPath, pszMode);
    if (!pStream)
        return nullptr;
    if (!table.Add({pStream, pszPath, pszMode, iLine, pszSource ? pszSource : "", 0, uAccess, 0, 0}))
    {
        // The caller never receives this stream, so it has to be closed here before the throw or
        // it would leak.
        std::fclose(pStream);
        throw CVHFileException(1, nullptr);
    }
    return pStream;
}

void TrackedFileClose(FILE* pStream, const char* pszSource, int iLine)
{
    if (!pStream)
    {
        FileTrace("close of a null stream", pszSource, iLine);
        return;
    }
    // The search goes by stream pointer, not by path, so with one path open twice the right record
    // is dropped.
    if (!GetTable().Remove(pStream))
        FileTrace("close of a stream that was not opened through the file table", pszSource, iLine);
}

int GetOpenFileCount()
{
    return GetTable().GetCount();
}
