/*
 * Turns a language file into a table of separately owned strings and answers look-ups from it.
 * ImportFile reads the whole file into a temporary image and hands it to ExtractStrings, which
 * walks the records and copies each text into the slot of its number. The image can go afterwards,
 * since the table holds copies. GetString only reads the table, so a load has to come first.
 */
#include "Main/StringEngine.h"

#include "BaseLib/FileEx.h"
#include "BaseLib/FileMode.h"
#include "BaseLib/TraceF.h"
#include "libs/support/VHFileException.h"

#include <cstdio>
#include <cstring>

namespace
{
constexpr int READ_FLAGS = FILE_MODE_READ | FILE_MODE_BINARY;
constexpr int32_t HEADER_BYTES = 4;

int32_t ReadLength(const uint8_t* p)
{
    // The bytes are widened to unsigned before the shift, so a high top byte cannot overflow a
    // signed int. FF FF FF FF becomes -1, which ExtractStrings refuses.
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}
}  // namespace

CStringEngine::CStringEngine(int language)
{
    ImportFile(FileName(language));
}

std::string CStringEngine::FileName(int language)
{
    char name[64];
    std::snprintf(name, sizeof(name), "Txt\\KZ_Texts.dat%d", language);
    return name;
}

// Frees the texts held so far, so pointers handed out by GetString end here. The new slots are
// null, and the table counts as loaded even before a text is in it.
void CStringEngine::CreateTable()
{
    m_Table.clear();
    m_Table.resize(size_t(STRINGID_MAX));
    m_bLoaded = true;
}

bool CStringEngine::ImportFile(const std::string& path)
{
    std::vector<uint8_t> image;
    try
    {
        // Opening comes before CreateTable: if it throws, an earlier table stays as it was.
        CFileEx file(path, READ_FLAGS, 0);
        CreateTable();
        const int32_t size = file.GetSize();
        image.resize(size_t(size > 0 ? size : 0));
        const size_t got = image.empty() ? 0 : file.Read(image.data(), 1, image.size(), __FILE__, __LINE__);
        file.Close(__FILE__, __LINE__);
        if (got != image.size())
        {
            TraceWarningF("CStringEngine::ImportFile : Couldn't read file %s. completely\n", path.c_str());
            return false;
        }
    }
    catch (const CVHFileException&)
    {
        // A missing file is silent here: every later look-up says so.
        return false;
    }
    if (!ExtractStrings(image.data(), int32_t(image.size())))
    {
        TraceWarningF("CStringEngine::ImportFile : %s is damaged; the texts behind the fault stay empty\n",
                      path.c_str());
        return false;
    }
    return true;
}

// Record i belongs to text number i. In a 13-byte image the first length is at 4; if it is 5, the
// text fills bytes 8 to 12 and p ends at 13, which stops the loop. An image of 4 bytes or fewer
// has no records and succeeds.
bool CStringEngine::ExtractStrings(const uint8_t* image, int32_t size)
{
    if (!m_bLoaded)
        CreateTable();
    int32_t p = HEADER_BYTES;
    for (int i = 0; p < size; ++i)
    {
        if (i >= STRINGID_MAX)
        {
            TraceWarningF("CStringEngine::ExtractStrings : More data in textfile than in header. Index is bigger than "
                          "STRINGID_MAX.\n");
            return false;
        }
        if (size - p < 4)
        {
            TraceWarningF("CStringEngine::ExtractStrings : Error in text file. Length byte exceed border.\n");
            return false;
        }
        const int32_t length = ReadLength(image + p);
        p += 4;
        if (length == 0)
            continue;
        // A negative length is as damaged as one past the end: both would
        // copy bytes the image does not hold.
        if (length < 0 || size - p < length)
        {
            TraceWarningF("CStringEngine::ExtractStrings : Error in text file. Not enough data.\n");
            return false;
        }
        auto text = std::make_unique<char[]>(size_t(length) + 1);
        std::memcpy(text.get(), image + p, size_t(length));
        text[size_t(length)] = '\0';
        m_Table[size_t(i)] = std::move(text);
        p += length;
    }
    return true;
}

// The pointer belongs to the table and holds until the slot is replaced, the table is rebuilt or
// the engine is destroyed.
const char* CStringEngine::GetString(int number) const
{
    if (!m_bLoaded)
    {
        TraceWarningF("StringEngine : CStringEngine::GetString : No strings loaded.\n");
        return nullptr;
    }
    if (number < 0 || number >= STRINGID_MAX)
        return nullptr;
    return m_Table[size_t(number)].get();
}
