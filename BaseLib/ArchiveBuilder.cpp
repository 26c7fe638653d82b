// Building pack archives from folders of files (used by our data tool; the
// game itself never builds an archive).

#include "BaseLib/ArchiveManager.h"

#include "BaseLib/AsciiCase.h"
#include "BaseLib/HostPath.h"
#include "BaseLib/LittleEndian.h"
#include "BaseLib/PackCodec.h"
#include "platform/os/File.h"
#include "platform/os/FileProblem.h"

#include <algorithm>
#include <cerrno>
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
    vec.resize(vec.size() + 4);
    LittleEndian::Store32(vec.data() + vec.size() - 4, u);
}

void PutU16(std::vector<uint8_t>& vec, uint16_t u)
{
    vec.resize(vec.size() + 2);
    LittleEndian::Store16(vec.data() + vec.size() - 2, u);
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
    FILE* pFile = ksos::OpenHostStream(sHostPath, "rb");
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
        const std::string sArchiveHostPath = ResolveGamePath(pszArchivePath);
        std::error_code ec;
        m_archiveFolder = fs::weakly_canonical(fs::absolute(sArchiveHostPath, ec), ec).parent_path();
        for (const auto& source : m_manager.m_vecBuildSources)
        {
            const int iResult = CheckSource(source);
            if (iResult != ARCHIVE_BUILD_DONE)
                return iResult;
            if (!Scan(ResolveGamePath(source.sFolder.c_str()), source.sArchiveFolder, source))
                return m_iScanResult;
        }
        std::string sHeader;
        if (!LoadHeader(pszHeader, iFlags, sHeader))
            return ARCHIVE_BUILD_CANNOT_READ_SOURCE;
        const int iResult = Write(sArchiveHostPath, sHeader);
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

    // A source that names no folder, or a folder name inside the archive
    // that leads outside the installation, is an error before anything is
    // scanned or written.
    static int CheckSource(const CArchiveManager::SBuildSource& source)
    {
        if (!IsInstallationFolderName(source.sArchiveFolder))
        {
            ErrorBox("The folder name \"" + source.sArchiveFolder + "\" is not a name inside the installation.");
            return ARCHIVE_BUILD_CANNOT_READ_SOURCE;
        }
        const std::string sHostFolder = ResolveGamePath(source.sFolder.c_str());
        std::error_code ec;
        const fs::file_status status = fs::status(sHostFolder, ec);
        if (!fs::exists(status))
        {
            ErrorBox("The source folder " + sHostFolder + " does not exist.");
            return ARCHIVE_BUILD_CANNOT_READ_SOURCE;
        }
        if (!fs::is_directory(status))
        {
            ErrorBox("The source " + sHostFolder + " is not a folder.");
            return ARCHIVE_BUILD_CANNOT_READ_SOURCE;
        }
        return ARCHIVE_BUILD_DONE;
    }

    static const char* DescribeSpecialFile(fs::file_type type)
    {
        switch (type)
        {
        case fs::file_type::symlink: return "a symbolic link";
        case fs::file_type::fifo: return "a FIFO";
        case fs::file_type::socket: return "a socket";
        case fs::file_type::block:
        case fs::file_type::character: return "a device";
        default: return "a special file";
        }
    }

    bool FailScan(const std::string& sText)
    {
        ErrorBox(sText);
        m_iScanResult = ARCHIVE_BUILD_CANNOT_READ_SOURCE;
        return false;
    }

    // Sub-folders first (unless the source says no), then the files of the
    // folder that match the pattern, both in name order so that a build is
    // the same on every host. False when the build was cancelled or a folder
    // cannot be read, holds a link or a special file, leads back into the
    // folders being scanned or holds the archive being built.
    bool Scan(const std::string& sHostFolder, const std::string& sArchiveFolder, const CArchiveManager::SBuildSource& source)
    {
        std::error_code ec;
        const fs::path canonical = fs::canonical(sHostFolder, ec);
        if (ec)
            return FailScan("Cannot read the folder " + sHostFolder + ": " + ksos::DescribeError(ec.value()) + ".");
        if (std::find(m_vecScanning.begin(), m_vecScanning.end(), canonical) != m_vecScanning.end())
            return FailScan("The folder " + sHostFolder + " leads back to " + canonical.string() + " (a symbolic link loop).");
        if (!m_archiveFolder.empty() && canonical == m_archiveFolder)
            return FailScan("The archive lies in the source folder " + sHostFolder + " and would pack itself.");
        std::vector<std::string> vecFolders;
        std::vector<std::string> vecFiles;
        fs::directory_iterator it(sHostFolder, ec);
        for (fs::directory_iterator end; !ec && it != end; it.increment(ec))
        {
            const std::string sName = it->path().filename().string();
            std::error_code ecType;
            // Entries are taken as they are, never through a link: a link
            // could pack any file of the host into an archive others get.
            const fs::file_type type = it->symlink_status(ecType).type();
            if (type == fs::file_type::directory)
                vecFolders.push_back(sName);
            else if (type == fs::file_type::regular)
                vecFiles.push_back(sName);
            else if (ecType)
                return FailScan("Cannot read " + sHostFolder + "/" + sName + ": " + ksos::DescribeError(ecType.value()) + ".");
            else
                return FailScan(sHostFolder + "/" + sName + " is " + DescribeSpecialFile(type) +
                                ", not a file or folder; the build packs neither it nor what it leads to.");
        }
        if (ec)
            return FailScan("Cannot read the folder " + sHostFolder + ": " + ksos::DescribeError(ec.value()) + ".");
        std::sort(vecFolders.begin(), vecFolders.end());
        std::sort(vecFiles.begin(), vecFiles.end());
        m_vecScanning.push_back(canonical);
        const bool bDone = ScanEntries(sHostFolder, sArchiveFolder, source, vecFolders, vecFiles);
        m_vecScanning.pop_back();
        return bDone;
    }

    bool ScanEntries(const std::string& sHostFolder, const std::string& sArchiveFolder,
                     const CArchiveManager::SBuildSource& source, const std::vector<std::string>& vecFolders,
                     const std::vector<std::string>& vecFiles)
    {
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
                {
                    m_iScanResult = ARCHIVE_BUILD_CANCELLED;
                    return false;
                }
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
        ksos::CFile file;
        if (!file.Open(sHostPath.c_str(), ksos::FILE_WRITE | ksos::FILE_CREATE | ksos::FILE_TRUNCATE))
        {
            ErrorBox("Cannot create the archive " + sHostPath + ": " + ksos::DescribeError(errno) + ".");
            return ARCHIVE_BUILD_CANNOT_CREATE;
        }
        return WriteContent(file, sHeader);
    }

    int WriteContent(ksos::CFile& file, const std::string& sHeader)
    {
        uint64_t uPosition = 0;
        auto put = [&](const void* pData, size_t iLength) {
            uPosition += iLength;
            return file.Write(pData, iLength) == static_cast<int64_t>(iLength);
        };
        if (!put(sHeader.c_str(), sHeader.size() + 1))
            return ShortWrite();
        std::vector<SEntry> vecEntries;
        for (const SBuildMember& member : m_vecMembers)
        {
            std::vector<uint8_t> vecData;
            if (!ReadWholeFile(member.sHostPath, vecData))
            {
                const std::string sProblem = ksos::DescribeReadProblem(member.sHostPath);
                ErrorBox("Cannot read " + member.sHostPath + (sProblem.empty() ? "" : ": " + sProblem) + ".");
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
    int m_iScanResult = ARCHIVE_BUILD_CANCELLED;
    fs::path m_archiveFolder;
    std::vector<fs::path> m_vecScanning; // the folders being scanned, outermost first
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
