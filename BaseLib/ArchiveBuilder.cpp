// Building pack archives from folders of files (used by our data tool; the
// game itself never builds an archive).

#include "BaseLib/ArchiveManager.h"

#include "BaseLib/AsciiCase.h"
#include "platform/os/File.h"
#include "BaseLib/HostPath.h"
#include "BaseLib/PackCodec.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace
{
namespace fs = std::filesystem;

// Sub-folders whose names end in this text are never packed.
constexpr std::string_view SKIPPED_FOLDER_ENDING = ".skip";
constexpr size_t COPY_BUFFER_SIZE = 65536;
constexpr size_t MAX_HEADER_FILE_BYTES = 4095;

bool IsSkippedFolder(const std::string& sName, int iFlags)
{
    if ((iFlags & ARCHIVE_SOURCE_SKIP_BANG_NAMES) && !sName.empty() && sName[0] == '!')
        return true;
    return sName.size() > SKIPPED_FOLDER_ENDING.size()
           && EqualIgnoringCase(std::string_view(sName).substr(sName.size() - SKIPPED_FOLDER_ENDING.size()),
                                SKIPPED_FOLDER_ENDING);
}

void PutU32(std::vector<uint8_t>& vec, uint32_t u)
{
    for (int i = 0; i < 4; ++i)
        vec.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

void PutU16(std::vector<uint8_t>& vec, uint16_t u)
{
    vec.push_back(static_cast<uint8_t>(u));
    vec.push_back(static_cast<uint8_t>(u >> 8));
}

void ErrorBox(const std::string& sText)
{
    std::fprintf(stderr, "Archive builder: %s\n", sText.c_str());
}

struct SBuildMember
{
    std::string sHostPath;
    std::string sName;
    int iDirectory = -1;
    int iSourceFlags = 0;
};

bool ReadWholeFile(const std::string& sHostPath, std::vector<uint8_t>& vecData)
{
    FILE* pFile = std::fopen(sHostPath.c_str(), "rb");
    if (!pFile)
        return false;
    vecData.clear();
    uint8_t abBuffer[COPY_BUFFER_SIZE];
    size_t iRead = 0;
    while ((iRead = std::fread(abBuffer, 1, sizeof(abBuffer), pFile)) > 0)
        vecData.insert(vecData.end(), abBuffer, abBuffer + iRead);
    const bool bOk = !std::ferror(pFile);
    std::fclose(pFile);
    return bOk;
}
} // namespace

// The members of all sources, gathered into directories and written out.
class CArchiveBuilder
{
public:
    explicit CArchiveBuilder(CArchiveManager& manager) : m_manager(manager) {}

    int Build(const char* pszArchivePath, const char* pszHeader, int iFlags)
    {
        for (const auto& source : m_manager.m_vecBuildSources)
            if (!Scan(ResolveGamePath(source.sFolder.c_str()), source.sArchiveFolder, source))
                return ARCHIVE_BUILD_CANCELLED;
        std::string sHeader;
        if (!LoadHeader(pszHeader, iFlags, sHeader))
            return ARCHIVE_BUILD_CANNOT_READ_SOURCE;
        const int iResult = Write(ResolveGamePath(pszArchivePath), sHeader);
        return iResult == ARCHIVE_BUILD_DONE && m_bDuplicates ? ARCHIVE_BUILD_DUPLICATES : iResult;
    }

private:
    static bool LoadHeader(const char* pszHeader, int iFlags, std::string& sHeader)
    {
        if (!(iFlags & ARCHIVE_BUILD_HEADER_FROM_FILE))
        {
            sHeader = pszHeader ? pszHeader : "";
            return true;
        }
        std::vector<uint8_t> vecText;
        if (!ReadWholeFile(ResolveGamePath(pszHeader), vecText))
            return false;
        vecText.resize(std::min(vecText.size(), MAX_HEADER_FILE_BYTES));
        sHeader.assign(vecText.begin(), std::find(vecText.begin(), vecText.end(), 0));
        return true;
    }

    // Sub-folders first (unless the source says no), then the files of the
    // folder that match the pattern, both in name order so that a build is
    // the same on every host. False when the build was cancelled.
    bool Scan(const std::string& sHostFolder, const std::string& sArchiveFolder, const CArchiveManager::SBuildSource& source)
    {
        std::vector<std::string> vecFolders;
        std::vector<std::string> vecFiles;
        std::error_code ec;
        for (fs::directory_iterator it(sHostFolder, ec), end; !ec && it != end; it.increment(ec))
        {
            const std::string sName = it->path().filename().string();
            std::error_code ecType;
            if (it->is_directory(ecType))
                vecFolders.push_back(sName);
            else if (it->is_regular_file(ecType))
                vecFiles.push_back(sName);
        }
        std::sort(vecFolders.begin(), vecFolders.end());
        std::sort(vecFiles.begin(), vecFiles.end());
        if (!(source.iFlags & ARCHIVE_SOURCE_NO_SUBFOLDERS))
            for (const std::string& sFolder : vecFolders)
                if (!IsSkippedFolder(sFolder, source.iFlags)
                    && !Scan(sHostFolder + "/" + sFolder, sArchiveFolder.empty() ? sFolder : sArchiveFolder + "\\" + sFolder, source))
                    return false;
        for (const std::string& sFile : vecFiles)
        {
            if ((source.iFlags & ARCHIVE_SOURCE_SKIP_BANG_NAMES) && sFile[0] == '!')
                continue;
            if (ksos::WildcardMatch(source.sPattern.c_str(), sFile.c_str()) && !AddMember(sHostFolder + "/" + sFile, sFile, sArchiveFolder, source.iFlags))
                return false;
        }
        return true;
    }

    bool AddMember(const std::string& sHostPath, const std::string& sName, const std::string& sDirectory, int iFlags)
    {
        const int iDirectory = DirectoryIndex(sDirectory);
        for (const SBuildMember& member : m_vecMembers)
            if (member.iDirectory == iDirectory && EqualIgnoringCase(member.sName, sName))
            {
                const std::string sText = "The name " + sName + " appears twice in folder \"" + sDirectory + "\".";
                if (m_manager.m_buildPrompt ? !m_manager.m_buildPrompt(sText) : (ErrorBox(sText), false))
                    return false;
                m_bDuplicates = true;
                break;
            }
        m_vecMembers.push_back({sHostPath, sName, iDirectory, iFlags});
        return true;
    }

    int DirectoryIndex(const std::string& sDirectory)
    {
        if (sDirectory.empty())
            return -1;
        for (size_t i = 0; i < m_vecDirectories.size(); ++i)
            if (EqualIgnoringCase(m_vecDirectories[i], sDirectory))
                return static_cast<int>(i);
        m_vecDirectories.push_back(sDirectory);
        return static_cast<int>(m_vecDirectories.size() - 1);
    }

    struct SEntry
    {
        uint32_t uOffset = 0;
        uint32_t uStored = 0;
        uint32_t uUnpacked = 0;
        uint32_t uFlags = 0;
        uint32_t uChecksum = 0;
    };

    int Write(const std::string& sHostPath, const std::string& sHeader)
    {
        FILE* pFile = std::fopen(sHostPath.c_str(), "wb");
        if (!pFile)
        {
            ErrorBox("Cannot create the archive " + sHostPath + ".");
            return ARCHIVE_BUILD_CANNOT_CREATE;
        }
        const int iResult = WriteContent(pFile, sHeader);
        if (std::fclose(pFile) != 0 && iResult == ARCHIVE_BUILD_DONE)
        {
            ErrorBox("Writing the archive " + sHostPath + " failed.");
            return ARCHIVE_BUILD_SHORT_WRITE;
        }
        return iResult;
    }

    int WriteContent(FILE* pFile, const std::string& sHeader)
    {
        uint64_t uPosition = 0;
        auto put = [&](const void* pData, size_t iLength) {
            uPosition += iLength;
            return std::fwrite(pData, 1, iLength, pFile) == iLength;
        };
        if (!put(sHeader.c_str(), sHeader.size() + 1))
            return ShortWrite();
        std::vector<SEntry> vecEntries;
        for (const SBuildMember& member : m_vecMembers)
        {
            std::vector<uint8_t> vecData;
            if (!ReadWholeFile(member.sHostPath, vecData))
            {
                ErrorBox("Cannot read " + member.sHostPath + ".");
                return ARCHIVE_BUILD_CANNOT_READ_SOURCE;
            }
            SEntry entry;
            entry.uOffset = static_cast<uint32_t>(uPosition);
            entry.uUnpacked = static_cast<uint32_t>(vecData.size());
            if ((member.iSourceFlags & ARCHIVE_SOURCE_PACK) && vecData.size() <= PACK_BLOCK_SIZE)
                vecData = Pack(vecData, member.iSourceFlags & ARCHIVE_SOURCE_SCRAMBLE, entry);
            entry.uStored = static_cast<uint32_t>(vecData.size());
            if (uPosition + vecData.size() > 0xFFFFFFF0u || !put(vecData.data(), vecData.size()))
                return ShortWrite();
            vecEntries.push_back(entry);
        }
        if (uPosition > 0xFFFFFFF0u)
            return ShortWrite();
        const std::vector<uint8_t> vecDirectory = BuildDirectory(vecEntries, static_cast<uint32_t>(uPosition));
        return put(vecDirectory.data(), vecDirectory.size()) ? ARCHIVE_BUILD_DONE : ShortWrite();
    }

    static int ShortWrite()
    {
        ErrorBox("The archive could not be written in full.");
        return ARCHIVE_BUILD_SHORT_WRITE;
    }

    static std::vector<uint8_t> Pack(const std::vector<uint8_t>& vecData, bool bScramble, SEntry& entry)
    {
        std::vector<uint8_t> vecPacked(GetMaxPackedSize(static_cast<uint32_t>(vecData.size())));
        TPackCompressorPtr pCompressor(CreatePackCompressor());
        const uint32_t uPacked = PackBlock(pCompressor.get(), vecPacked.data(), static_cast<uint32_t>(vecPacked.size()),
                                           vecData.data(), static_cast<uint32_t>(vecData.size()));
        vecPacked.resize(uPacked);
        entry.uFlags = ARCHIVE_MEMBER_PACKED;
        if (bScramble)
        {
            ScrambleArchiveData(vecPacked.data(), vecPacked.size());
            entry.uFlags |= ARCHIVE_MEMBER_SCRAMBLED;
        }
        entry.uChecksum = ArchiveChecksum(vecPacked.data(), vecPacked.size());
        return vecPacked;
    }

    std::vector<uint8_t> BuildDirectory(const std::vector<SEntry>& vecEntries, uint32_t uHeaderAt) const
    {
        std::vector<uint8_t> vecDirectoryNames;
        for (const std::string& sName : m_vecDirectories)
            vecDirectoryNames.insert(vecDirectoryNames.end(), sName.c_str(), sName.c_str() + sName.size() + 1);
        std::vector<uint8_t> vecMemberNames;
        for (const SBuildMember& member : m_vecMembers)
            vecMemberNames.insert(vecMemberNames.end(), member.sName.c_str(), member.sName.c_str() + member.sName.size() + 1);
        const uint32_t uCount = static_cast<uint32_t>(m_vecMembers.size());
        std::vector<uint8_t> vec;
        PutU32(vec, static_cast<uint32_t>(ARCHIVE_HEADER_SIZE + vecDirectoryNames.size() + vecMemberNames.size()
                                          + ARCHIVE_ENTRY_SIZE * uCount));
        PutU32(vec, ARCHIVE_FORMAT_MARK);
        PutU32(vec, static_cast<uint32_t>(vecDirectoryNames.size()));
        PutU32(vec, static_cast<uint32_t>(m_vecDirectories.size()));
        PutU32(vec, static_cast<uint32_t>(vecMemberNames.size()));
        PutU32(vec, uCount);
        vec.insert(vec.end(), vecDirectoryNames.begin(), vecDirectoryNames.end());
        vec.insert(vec.end(), vecMemberNames.begin(), vecMemberNames.end());
        for (size_t i = 0; i < vecEntries.size(); ++i)
        {
            const SEntry& entry = vecEntries[i];
            PutU32(vec, entry.uOffset);
            PutU32(vec, entry.uStored);
            PutU32(vec, entry.uUnpacked);
            PutU16(vec, static_cast<uint16_t>(static_cast<int16_t>(m_vecMembers[i].iDirectory)));
            PutU16(vec, 0);
            PutU32(vec, entry.uFlags);
            PutU32(vec, entry.uChecksum);
        }
        PutU32(vec, uHeaderAt);
        return vec;
    }

    CArchiveManager& m_manager;
    std::vector<SBuildMember> m_vecMembers;
    std::vector<std::string> m_vecDirectories;
    bool m_bDuplicates = false;
};

void CArchiveManager::AddBuildSource(const char* pszFolder, int iFlags, const char* pszPattern,
                                     const char* pszArchiveFolder)
{
    SBuildSource source;
    source.sFolder = pszFolder ? pszFolder : "";
    if (!source.sFolder.empty() && (source.sFolder.back() == '\\' || source.sFolder.back() == '/'))
        source.sFolder.pop_back();
    source.iFlags = iFlags;
    source.sPattern = pszPattern && *pszPattern ? pszPattern : "*";
    source.sArchiveFolder = pszArchiveFolder ? pszArchiveFolder : "";
    m_vecBuildSources.push_back(std::move(source));
}

int CArchiveManager::BuildArchive(const char* pszArchivePath, const char* pszHeader, int iFlags)
{
    CArchiveBuilder builder(*this);
    const int iResult = builder.Build(pszArchivePath, pszHeader, iFlags);
    m_vecBuildSources.clear();
    return iResult;
}
