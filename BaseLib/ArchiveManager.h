#pragma once
// Pack archives: the game's data files ship inside archive files whose
// directory is read into memory at mount time; members are found by path
// (ignoring letter case) and read like disk files, stored plainly or packed
// with the block codec, packed members optionally scrambled.
//
// Archive file layout (little-endian): a zero-terminated header text, the
// members' stored bytes, a 24-byte header at offset D, the directory names,
// the member names, 24 bytes per member entry, and D in the last 4 bytes.

#include "BaseLib/FileMapping.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Results of CArchiveManager::MountArchive.
enum EArchiveMountResult : int
{
    ARCHIVE_MOUNTED = 1,
    ARCHIVE_CANNOT_READ = 6,
    ARCHIVE_BAD_FORMAT = 7,
};

// Results of CArchiveManager::BuildArchive.
enum EArchiveBuildResult : int
{
    ARCHIVE_BUILD_DONE = 0,
    ARCHIVE_BUILD_CANCELLED = 2,
    ARCHIVE_BUILD_CANNOT_CREATE = 3,
    ARCHIVE_BUILD_DUPLICATES = 4,
    ARCHIVE_BUILD_SHORT_WRITE = 5,
    ARCHIVE_BUILD_CANNOT_READ_SOURCE = 6,
};

// Flags of an archive entry.
enum EArchiveMemberFlags : uint16_t
{
    ARCHIVE_MEMBER_PACKED = 1,
    ARCHIVE_MEMBER_SCRAMBLED = 2,
};

// Flags of a build source.
enum EArchiveSourceFlags : int
{
    ARCHIVE_SOURCE_NO_SUBFOLDERS = 1,
    ARCHIVE_SOURCE_SKIP_BANG_NAMES = 2,
    ARCHIVE_SOURCE_PACK = 4,
    ARCHIVE_SOURCE_SCRAMBLE = 8,
};

// Build flag: the header argument names a file whose content is the header.
constexpr int ARCHIVE_BUILD_HEADER_FROM_FILE = 1;

constexpr uint32_t ARCHIVE_FORMAT_MARK = 4096;
constexpr uint32_t ARCHIVE_HEADER_SIZE = 24;
constexpr uint32_t ARCHIVE_ENTRY_SIZE = 24;
constexpr int16_t ARCHIVE_HIDDEN = -4;

// True when a member name and the name of its directory (empty for the
// root) name a file inside the installation: the member name is not empty,
// no part of either is empty (a leading or doubled separator) or "..", and
// the directory names no drive. The reader skips other members, the
// builder refuses them.
bool IsInstallationMemberPath(const std::string& sDirectory, const std::string& sMember);
bool IsInstallationFolderName(const std::string& sDirectory);

// The stored-bytes checksum of packed members (the container CRC-16).
uint32_t ArchiveChecksum(const uint8_t* pData, size_t iLength);
// Scrambles or unscrambles (the same operation) a member's bytes in place.
void ScrambleArchiveData(uint8_t* pData, size_t iLength);

class CArchiveManager
{
public:
    // The process-wide manager that the file classes read through.
    static CArchiveManager& GetInstance();

    CArchiveManager();
    ~CArchiveManager();
    CArchiveManager(const CArchiveManager&) = delete;
    CArchiveManager& operator=(const CArchiveManager&) = delete;

    int MountArchive(const char* pszPath, int iFlags);
    void UnmountAll();

    int32_t OpenMember(const char* pszPath, int iReserved);
    int32_t ReadMember(int32_t iHandle, void* pBuffer, int32_t iCount);
    int32_t SeekMember(int32_t iHandle, int32_t iOffset, int iOrigin);
    int32_t GetMemberSize(int32_t iHandle) const;
    void CloseMember(int32_t iHandle);
    // The member's bytes as the program reads them: for a plain member a view
    // into a read-only mapping of the archive file, for a packed or
    // scrambled member its decoded copy. Null on failure.
    const uint8_t* GetMemberImage(int32_t iHandle);
    void ReleaseMemberImage(const uint8_t* pImage);
    bool MemberExists(const char* pszPath) const;
    // The paths of every mounted member that is not hidden, in lookup order.
    std::vector<std::string> ListMembers() const;
    int32_t GetMemberSizeByPath(const char* pszPath) const;

    // Building archives (a tool's job; the game never builds one).
    void AddBuildSource(const char* pszFolder, int iFlags, const char* pszPattern, const char* pszArchiveFolder);
    int BuildArchive(const char* pszArchivePath, const char* pszHeader, int iFlags);
    // Answers the duplicate-name warning: true goes on (OK), false cancels.
    // Without a handler the warning is written to standard error and the
    // build goes on.
    void SetBuildPrompt(std::function<bool(const std::string&)> prompt) { m_buildPrompt = std::move(prompt); }

    // Number of archive files open at the moment (at most four).
    int GetOpenArchiveFileCount() const;

    static constexpr int MAX_OPEN_ARCHIVE_FILES = 4;

private:
    struct SMember
    {
        std::string sName;
        uint16_t uFlags = 0;
        uint32_t uDataOffset = 0;
        uint32_t uStoredSize = 0;
        uint32_t uUnpackedSize = 0;
        int16_t iArchive = 0;
        uint32_t uChecksum = 0;
        std::unique_ptr<uint8_t[]> pDecoded;
    };
    struct SDirectory
    {
        std::string sName;
        bool bSorted = false;
        std::vector<std::unique_ptr<SMember>> vecMembers;
    };
    struct SArchive
    {
        std::string sPath;
        FILE* pFile = nullptr;
        uint32_t uFileSize = 0;
        CFileMapping mapping;
        int iMappingRefs = 0;
    };
    struct SOpenMember
    {
        int32_t iPosition = 0;
        SMember* pMember = nullptr;
    };
    struct SBuildSource
    {
        std::string sFolder;
        int iFlags = 0;
        std::string sPattern;
        std::string sArchiveFolder;
    };
    struct SDirectoryBlock;

    static void SplitPath(const std::string& sPath, std::string& sDirectory, std::string& sMember);
    int ReadDirectory(FILE* pFile, int16_t iArchive, int iFlags);
    void EnterMembers(const SDirectoryBlock& block, int16_t iArchive, int iFlags);
    void TraceOverlaps(const SDirectoryBlock& block, int16_t iArchive) const;
    void AddMember(SDirectory& directory, const std::string& sName, const SMember& entry, int16_t iArchive, int iFlags);
    void SortDirectories();
    SDirectory* FindDirectory(const std::string& sName) const;
    static SMember* FindMember(const SDirectory& directory, const std::string& sName);
    SMember* FindVisibleMember(const char* pszPath) const;
    SOpenMember* FindOpen(int32_t iHandle);
    const SOpenMember* FindOpen(int32_t iHandle) const;
    static int32_t SizeOf(const SMember& member);
    FILE* GetArchiveFile(int iArchive);
    void CloseArchiveFile(int iArchive);
    // Fills pDestination with the member's bytes as the program reads them;
    // the count, or -1 on a read error, a checksum mismatch or a failed
    // unpack.
    int32_t DecodeMember(SMember& member, uint8_t* pDestination);
    bool EnsureDecoded(SMember& member);
    bool ReadStored(SMember& member, uint8_t* pDestination);

    int32_t m_iNextHandle = 0;
    std::vector<int> m_vecRecentArchives; // most recently used first
    std::vector<std::unique_ptr<SArchive>> m_vecArchives;
    std::vector<std::unique_ptr<SDirectory>> m_vecDirectories;
    bool m_bDirectoriesSorted = false;
    std::map<int32_t, SOpenMember> m_mapOpen;
    std::vector<SBuildSource> m_vecBuildSources;
    std::function<bool(const std::string&)> m_buildPrompt;

    friend class CArchiveBuilder;
};
