#include "BaseLib/ArchiveManager.h"
#include "platform/os/File.h"

#include "BaseLib/AsciiCase.h"
#include "BaseLib/Crc16.h"
#include "BaseLib/HostPath.h"
#include "BaseLib/LfsrCipher.h"
#include "BaseLib/LittleEndian.h"
#include "BaseLib/PackCodec.h"
#include "libs/support/Tallowkit.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <numeric>

bool IsInstallationFolderName(const std::string& sDirectory)
{
    if (sDirectory.empty())
        return true;
    if (sDirectory.size() >= 2 && sDirectory[1] == ':')
        return false;
    size_t iStart = 0;
    while (true)
    {
        const size_t iEnd = sDirectory.find_first_of("\\/", iStart);
        const std::string_view part =
            std::string_view(sDirectory).substr(iStart, iEnd == std::string::npos ? std::string::npos : iEnd - iStart);
        if (part.empty() || part == "..")
            return false;
        if (iEnd == std::string::npos)
            return true;
        iStart = iEnd + 1;
    }
}

bool IsInstallationMemberPath(const std::string& sDirectory, const std::string& sMember)
{
    return !sMember.empty() && sMember != ".." && sMember.find_first_of("\\/") == std::string::npos
           && IsInstallationFolderName(sDirectory);
}

uint32_t ArchiveChecksum(const uint8_t* pData, size_t iLength)
{
    return ComputeContainerChecksum(pData, iLength);
}

void ScrambleArchiveData(uint8_t* pData, size_t iLength)
{
    CLfsrCipher cipher(LfsrConstants::CONTAINER_KEY);
    cipher.Process(pData, iLength);
}

CArchiveManager& CArchiveManager::GetInstance()
{
    static CArchiveManager s_manager;
    return s_manager;
}

CArchiveManager::CArchiveManager() = default;

CArchiveManager::~CArchiveManager()
{
    UnmountAll();
}

void CArchiveManager::UnmountAll()
{
    for (size_t i = 0; i < m_vecArchives.size(); ++i)
        CloseArchiveFile(static_cast<int>(i));
    m_vecArchives.clear();
    m_vecDirectories.clear();
    m_vecRecentArchives.clear();
    m_mapOpen.clear();
    m_bDirectoriesSorted = false;
}

void CArchiveManager::SplitPath(const std::string& sPath, std::string& sDirectory, std::string& sMember)
{
    const size_t iStart = !sPath.empty() && sPath[0] == '\\' ? 1 : 0;
    const size_t iLast = sPath.rfind('\\');
    if (iLast == std::string::npos || iLast < iStart)
    {
        sDirectory.clear();
        sMember = sPath.substr(iStart);
        return;
    }
    sDirectory = sPath.substr(iStart, iLast - iStart);
    sMember = sPath.substr(iLast + 1);
}

// ---- mounting -------------------------------------------------------------

namespace
{
bool ReadAt(FILE* pFile, uint64_t uOffset, void* pBuffer, size_t iLength)
{
    if (uOffset > static_cast<uint64_t>(std::numeric_limits<long>::max()))
        return false;
    return std::fseek(pFile, static_cast<long>(uOffset), SEEK_SET) == 0
           && std::fread(pBuffer, 1, iLength, pFile) == iLength;
}

// Splits a block of zero-terminated names; false unless it holds exactly
// iCount names and nothing after the last terminator.
bool SplitNames(const std::vector<uint8_t>& vecBlock, uint32_t uCount, std::vector<std::string>& vecNames)
{
    vecNames.clear();
    size_t iStart = 0;
    for (size_t i = 0; i < vecBlock.size(); ++i)
        if (vecBlock[i] == 0)
        {
            vecNames.emplace_back(reinterpret_cast<const char*>(vecBlock.data()) + iStart, i - iStart);
            iStart = i + 1;
        }
    return iStart == vecBlock.size() && vecNames.size() == uCount;
}
} // namespace

struct CArchiveManager::SDirectoryBlock
{
    std::vector<std::string> vecDirectories;
    std::vector<std::string> vecMembers;
    std::vector<SMember> vecEntries;
    std::vector<int16_t> vecDirectoryIndex;
};

int CArchiveManager::MountArchive(const char* pszPath, int iFlags)
{
    const std::string sHostPath = ResolveGamePath(pszPath);
    FILE* pFile = ksos::OpenHostStream(sHostPath, "rb");
    if (!pFile)
        return ARCHIVE_CANNOT_READ;
    auto pArchive = std::make_unique<SArchive>();
    pArchive->sPath = pszPath ? pszPath : "";
    m_vecArchives.push_back(std::move(pArchive));
    const int16_t iArchive = static_cast<int16_t>(m_vecArchives.size() - 1);

    const int iResult = ReadDirectory(pFile, iArchive, iFlags);
    std::fclose(pFile);
    if (iResult == ARCHIVE_MOUNTED)
        SortDirectories();
    return iResult;
}

// Reads and checks the directory, then enters the members. Every size and
// offset is checked against the file before anything is allocated, so a
// damaged archive gives 6 and no members.
int CArchiveManager::ReadDirectory(FILE* pFile, int16_t iArchive, int iFlags)
{
    if (std::fseek(pFile, 0, SEEK_END) != 0)
        return ARCHIVE_CANNOT_READ;
    const long lSize = std::ftell(pFile);
    if (lSize < static_cast<long>(ARCHIVE_HEADER_SIZE + 4) || static_cast<uint64_t>(lSize) > 0xFFFFFFFFu)
        return ARCHIVE_CANNOT_READ;
    const uint64_t uFileSize = static_cast<uint64_t>(lSize);
    uint8_t abWord[4];
    uint8_t abHeader[ARCHIVE_HEADER_SIZE];
    if (!ReadAt(pFile, uFileSize - 4, abWord, 4))
        return ARCHIVE_CANNOT_READ;
    const uint64_t uHeaderAt = LittleEndian::Load32(abWord);
    if (uHeaderAt + ARCHIVE_HEADER_SIZE > uFileSize - 4 || !ReadAt(pFile, uHeaderAt, abHeader, sizeof(abHeader)))
        return ARCHIVE_CANNOT_READ;
    if (LittleEndian::Load32(abHeader + 4) != ARCHIVE_FORMAT_MARK)
        return ARCHIVE_BAD_FORMAT;
    const uint64_t uDirectoryBytes = LittleEndian::Load32(abHeader + 8);
    const uint32_t uDirectoryCount = LittleEndian::Load32(abHeader + 12);
    const uint64_t uMemberBytes = LittleEndian::Load32(abHeader + 16);
    const uint32_t uMemberCount = LittleEndian::Load32(abHeader + 20);
    const uint64_t uEntryBytes = static_cast<uint64_t>(uMemberCount) * ARCHIVE_ENTRY_SIZE;
    const uint64_t uNamesAt = uHeaderAt + ARCHIVE_HEADER_SIZE;
    if (uNamesAt + uDirectoryBytes + uMemberBytes + uEntryBytes > uFileSize - 4
        || uDirectoryCount > uDirectoryBytes || uMemberCount > uMemberBytes)
        return ARCHIVE_CANNOT_READ;

    SDirectoryBlock block;
    std::vector<uint8_t> vecDirectoryNames(uDirectoryBytes);
    std::vector<uint8_t> vecMemberNames(uMemberBytes);
    std::vector<uint8_t> vecEntries(uEntryBytes);
    if (!ReadAt(pFile, uNamesAt, vecDirectoryNames.data(), vecDirectoryNames.size())
        || !ReadAt(pFile, uNamesAt + uDirectoryBytes, vecMemberNames.data(), vecMemberNames.size())
        || !ReadAt(pFile, uNamesAt + uDirectoryBytes + uMemberBytes, vecEntries.data(), vecEntries.size())
        || !SplitNames(vecDirectoryNames, uDirectoryCount, block.vecDirectories)
        || !SplitNames(vecMemberNames, uMemberCount, block.vecMembers))
        return ARCHIVE_CANNOT_READ;

    for (uint32_t i = 0; i < uMemberCount; ++i)
    {
        const uint8_t* p = vecEntries.data() + static_cast<size_t>(i) * ARCHIVE_ENTRY_SIZE;
        SMember entry;
        entry.uDataOffset = LittleEndian::Load32(p);
        entry.uStoredSize = LittleEndian::Load32(p + 4);
        entry.uUnpackedSize = LittleEndian::Load32(p + 8);
        const int16_t iDirectory = static_cast<int16_t>(LittleEndian::Load16(p + 12));
        entry.uFlags = static_cast<uint16_t>(LittleEndian::Load32(p + 16) & 0xFFFF);
        entry.uChecksum = LittleEndian::Load32(p + 20);
        const bool bDirectoryOk = iDirectory == -1 || (iDirectory >= 0 && static_cast<uint32_t>(iDirectory) < uDirectoryCount);
        if (!bDirectoryOk || static_cast<uint64_t>(entry.uDataOffset) + entry.uStoredSize > uHeaderAt)
            return ARCHIVE_CANNOT_READ;
        block.vecDirectoryIndex.push_back(iDirectory);
        block.vecEntries.push_back(std::move(entry));
    }
    m_vecArchives[iArchive]->uFileSize = static_cast<uint32_t>(uFileSize);
    TraceOverlaps(block, iArchive);
    EnterMembers(block, iArchive, iFlags);
    return ARCHIVE_MOUNTED;
}

void CArchiveManager::EnterMembers(const SDirectoryBlock& block, int16_t iArchive, int iFlags)
{
    // A member must name a file inside the installation; a name that is
    // empty, absolute or climbs out with ".." would make the loose-file
    // test and every later lookup look outside it.
    std::vector<bool> vecInside(block.vecEntries.size());
    for (size_t i = 0; i < block.vecEntries.size(); ++i)
    {
        const int16_t iIndex = block.vecDirectoryIndex[i];
        const std::string sDirectory = iIndex < 0 ? std::string() : block.vecDirectories[static_cast<size_t>(iIndex)];
        vecInside[i] = IsInstallationMemberPath(sDirectory, block.vecMembers[i]);
        if (!vecInside[i])
            TallowkitTracePrintF(TALLOWKIT_LEVEL_WARNING,
                                 "Archive %s: member \"%s\" of folder \"%s\" skipped: not a name inside the installation",
                                 m_vecArchives[iArchive]->sPath.c_str(), block.vecMembers[i].c_str(), sDirectory.c_str());
    }
    auto enterDirectory = [&](const std::string& sName, int16_t iIndex) {
        SDirectory* pDirectory = nullptr;
        for (size_t i = 0; i < block.vecEntries.size(); ++i)
        {
            if (block.vecDirectoryIndex[i] != iIndex || !vecInside[i])
                continue;
            if (!pDirectory)
                pDirectory = FindDirectory(sName);
            if (!pDirectory)
            {
                m_vecDirectories.push_back(std::make_unique<SDirectory>());
                pDirectory = m_vecDirectories.back().get();
                pDirectory->sName = sName;
                m_bDirectoriesSorted = false;
            }
            AddMember(*pDirectory, block.vecMembers[i], block.vecEntries[i], iArchive, iFlags);
        }
    };
    enterDirectory(std::string(), -1);
    for (size_t j = 0; j < block.vecDirectories.size(); ++j)
        enterDirectory(block.vecDirectories[j], static_cast<int16_t>(j));
}

// Members may share stored bytes (a builder may store equal files once), so
// an overlap is no damage; it is traced because it is unusual.
void CArchiveManager::TraceOverlaps(const SDirectoryBlock& block, int16_t iArchive) const
{
    // A few lines name the members; an archive full of them gets a count.
    constexpr size_t NAMED_OVERLAPS = 8;
    std::vector<size_t> vecOrder(block.vecEntries.size());
    std::iota(vecOrder.begin(), vecOrder.end(), size_t(0));
    std::stable_sort(vecOrder.begin(), vecOrder.end(), [&](size_t a, size_t b) {
        return block.vecEntries[a].uDataOffset < block.vecEntries[b].uDataOffset;
    });
    const char* pszArchive = m_vecArchives[iArchive]->sPath.c_str();
    uint64_t uReach = 0;
    size_t iReaching = 0;
    size_t iOverlaps = 0;
    for (size_t i : vecOrder)
    {
        const SMember& entry = block.vecEntries[i];
        if (entry.uStoredSize == 0)
            continue;
        if (entry.uDataOffset < uReach && ++iOverlaps <= NAMED_OVERLAPS)
            TallowkitTracePrintF(TALLOWKIT_LEVEL_INFO, "Archive %s: members \"%s\" and \"%s\" share stored bytes",
                                 pszArchive, block.vecMembers[iReaching].c_str(), block.vecMembers[i].c_str());
        if (static_cast<uint64_t>(entry.uDataOffset) + entry.uStoredSize > uReach)
        {
            uReach = static_cast<uint64_t>(entry.uDataOffset) + entry.uStoredSize;
            iReaching = i;
        }
    }
    if (iOverlaps > NAMED_OVERLAPS)
        TallowkitTracePrintF(TALLOWKIT_LEVEL_INFO, "Archive %s: %zu members share stored bytes with an earlier one",
                             pszArchive, iOverlaps);
}

void CArchiveManager::AddMember(SDirectory& directory, const std::string& sName, const SMember& entry,
                                int16_t iArchive, int iFlags)
{
    SMember* pMember = FindMember(directory, sName);
    if (pMember && (iFlags & 1))
        return;
    if (!pMember)
    {
        directory.vecMembers.push_back(std::make_unique<SMember>());
        pMember = directory.vecMembers.back().get();
        pMember->sName = sName;
        directory.bSorted = false;
    }
    pMember->uFlags = entry.uFlags;
    pMember->uDataOffset = entry.uDataOffset;
    pMember->uStoredSize = entry.uStoredSize;
    pMember->uUnpackedSize = entry.uUnpackedSize;
    pMember->uChecksum = entry.uChecksum;
    pMember->iArchive = iArchive;
    pMember->pDecoded.reset();
    const std::string sLoosePath = directory.sName.empty() ? sName : directory.sName + "\\" + sName;
    if (GameFileExists(sLoosePath.c_str()))
        pMember->iArchive = ARCHIVE_HIDDEN;
}

void CArchiveManager::SortDirectories()
{
    auto byName = [](const auto& a, const auto& b) { return LessIgnoringCase(a->sName, b->sName); };
    std::stable_sort(m_vecDirectories.begin(), m_vecDirectories.end(), byName);
    for (auto& pDirectory : m_vecDirectories)
    {
        std::stable_sort(pDirectory->vecMembers.begin(), pDirectory->vecMembers.end(), byName);
        pDirectory->bSorted = true;
    }
    m_bDirectoriesSorted = true;
}

namespace
{
template <typename TList>
auto FindByName(const TList& list, bool bSorted, const std::string& sName) -> decltype(list.front().get())
{
    if (bSorted)
    {
        const auto it = std::lower_bound(list.begin(), list.end(), sName,
                                         [](const auto& p, const std::string& s) { return LessIgnoringCase(p->sName, s); });
        return it != list.end() && EqualIgnoringCase((*it)->sName, sName) ? it->get() : nullptr;
    }
    for (const auto& p : list)
        if (EqualIgnoringCase(p->sName, sName))
            return p.get();
    return nullptr;
}
} // namespace

CArchiveManager::SDirectory* CArchiveManager::FindDirectory(const std::string& sName) const
{
    return FindByName(m_vecDirectories, m_bDirectoriesSorted, sName);
}

CArchiveManager::SMember* CArchiveManager::FindMember(const SDirectory& directory, const std::string& sName)
{
    return FindByName(directory.vecMembers, directory.bSorted, sName);
}

CArchiveManager::SMember* CArchiveManager::FindVisibleMember(const char* pszPath) const
{
    if (!pszPath)
        return nullptr;
    std::string sDirectory;
    std::string sName;
    SplitPath(pszPath, sDirectory, sName);
    if (sName.empty())
        return nullptr;
    const SDirectory* pDirectory = FindDirectory(sDirectory);
    SMember* pMember = pDirectory ? FindMember(*pDirectory, sName) : nullptr;
    return pMember && pMember->iArchive != ARCHIVE_HIDDEN ? pMember : nullptr;
}

// ---- open members -----------------------------------------------------------

int32_t CArchiveManager::OpenMember(const char* pszPath, int /*iReserved*/)
{
    SMember* pMember = FindVisibleMember(pszPath);
    if (!pMember)
        return -1;
    int32_t iHandle = 0;
    do
    {
        if (m_iNextHandle == -1)
        {
            iHandle = 0;
            m_iNextHandle = 1;
        }
        else
            iHandle = m_iNextHandle++;
    } while (m_mapOpen.count(iHandle));
    m_mapOpen[iHandle] = SOpenMember{0, pMember};
    return iHandle;
}

CArchiveManager::SOpenMember* CArchiveManager::FindOpen(int32_t iHandle)
{
    const auto it = m_mapOpen.find(iHandle);
    return it == m_mapOpen.end() ? nullptr : &it->second;
}

const CArchiveManager::SOpenMember* CArchiveManager::FindOpen(int32_t iHandle) const
{
    const auto it = m_mapOpen.find(iHandle);
    return it == m_mapOpen.end() ? nullptr : &it->second;
}

void CArchiveManager::CloseMember(int32_t iHandle)
{
    m_mapOpen.erase(iHandle);
}

int32_t CArchiveManager::SizeOf(const SMember& member)
{
    const uint32_t uSize = member.uFlags & ARCHIVE_MEMBER_PACKED ? member.uUnpackedSize : member.uStoredSize;
    return static_cast<int32_t>(std::min<uint32_t>(uSize, std::numeric_limits<int32_t>::max()));
}

int32_t CArchiveManager::GetMemberSize(int32_t iHandle) const
{
    const SOpenMember* pOpen = FindOpen(iHandle);
    return pOpen ? SizeOf(*pOpen->pMember) : -1;
}

bool CArchiveManager::MemberExists(const char* pszPath) const
{
    return FindVisibleMember(pszPath) != nullptr;
}

std::vector<std::string> CArchiveManager::ListMembers() const
{
    std::vector<std::string> vecPaths;
    for (const auto& pDirectory : m_vecDirectories)
        for (const auto& pMember : pDirectory->vecMembers)
            if (pMember->iArchive != ARCHIVE_HIDDEN)
                vecPaths.push_back(pDirectory->sName.empty() ? pMember->sName : pDirectory->sName + "\\" + pMember->sName);
    return vecPaths;
}

int32_t CArchiveManager::GetMemberSizeByPath(const char* pszPath) const
{
    const SMember* pMember = FindVisibleMember(pszPath);
    return pMember ? SizeOf(*pMember) : -1;
}

int32_t CArchiveManager::SeekMember(int32_t iHandle, int32_t iOffset, int iOrigin)
{
    SOpenMember* pOpen = FindOpen(iHandle);
    if (!pOpen)
        return -1;
    const int64_t iSize = SizeOf(*pOpen->pMember);
    int64_t iTarget = pOpen->iPosition;
    if (iOrigin == SEEK_SET)
        iTarget = iOffset;
    else if (iOrigin == SEEK_CUR)
        iTarget = pOpen->iPosition + static_cast<int64_t>(iOffset);
    else if (iOrigin == SEEK_END)
        iTarget = iSize + iOffset;
    pOpen->iPosition = static_cast<int32_t>(std::clamp<int64_t>(iTarget, 0, iSize));
    return pOpen->iPosition;
}

// Members that are packed or scrambled are read from their decoded copy,
// made on the first read; plain members straight from the archive file.
int32_t CArchiveManager::ReadMember(int32_t iHandle, void* pBuffer, int32_t iCount)
{
    SOpenMember* pOpen = FindOpen(iHandle);
    if (!pOpen || iCount < 0 || (!pBuffer && iCount > 0))
        return -1;
    SMember& member = *pOpen->pMember;
    FILE* pFile = GetArchiveFile(member.iArchive);
    if (!pFile)
        return -1;
    const int32_t iSize = SizeOf(member);
    if (member.uFlags & (ARCHIVE_MEMBER_PACKED | ARCHIVE_MEMBER_SCRAMBLED))
    {
        if (pOpen->iPosition >= iSize)
            return -2;
        if (iSize - pOpen->iPosition < iCount)
            return -1;
        if (!EnsureDecoded(member))
            return -1;
        std::memcpy(pBuffer, member.pDecoded.get() + pOpen->iPosition, static_cast<size_t>(iCount));
        pOpen->iPosition += iCount;
        return iCount;
    }
    const int32_t iWanted = std::min(iCount, iSize - pOpen->iPosition);
    if (iWanted <= 0)
        return -2;
    if (!ReadAt(pFile, static_cast<uint64_t>(member.uDataOffset) + pOpen->iPosition, pBuffer, static_cast<size_t>(iWanted)))
        return -1;
    pOpen->iPosition += iWanted;
    return iWanted;
}

bool CArchiveManager::EnsureDecoded(SMember& member)
{
    if (member.pDecoded)
        return true;
    const uint32_t uSize = static_cast<uint32_t>(SizeOf(member));
    // A packed member is one block of the codec, so its unpacked size is
    // bounded; a larger claim is damage, not a reason to allocate.
    if ((member.uFlags & ARCHIVE_MEMBER_PACKED) && uSize > PACK_BLOCK_SIZE)
        return false;
    member.pDecoded.reset(new uint8_t[uSize ? uSize : 1]);
    if (DecodeMember(member, member.pDecoded.get()) != static_cast<int32_t>(uSize))
    {
        member.pDecoded.reset();
        return false;
    }
    return true;
}

bool CArchiveManager::ReadStored(SMember& member, uint8_t* pDestination)
{
    FILE* pFile = GetArchiveFile(member.iArchive);
    return pFile && ReadAt(pFile, member.uDataOffset, pDestination, member.uStoredSize);
}

int32_t CArchiveManager::DecodeMember(SMember& member, uint8_t* pDestination)
{
    if (!(member.uFlags & ARCHIVE_MEMBER_PACKED))
    {
        if (!ReadStored(member, pDestination))
            return -1;
        if (member.uFlags & ARCHIVE_MEMBER_SCRAMBLED)
            ScrambleArchiveData(pDestination, member.uStoredSize);
        return static_cast<int32_t>(member.uStoredSize);
    }
    if (member.uStoredSize > GetMaxPackedSize(PACK_BLOCK_SIZE))
        return -1;
    std::vector<uint8_t> vecStored(member.uStoredSize);
    if (!ReadStored(member, vecStored.data()) || ArchiveChecksum(vecStored.data(), vecStored.size()) != member.uChecksum)
        return -1;
    if (member.uFlags & ARCHIVE_MEMBER_SCRAMBLED)
        ScrambleArchiveData(vecStored.data(), vecStored.size());
    TPackDecoderPtr pDecoder(CreatePackDecoder());
    uint32_t uOutputLeft = member.uUnpackedSize;
    uint32_t uInputLeft = member.uStoredSize;
    if (!pDecoder || !UnpackBlocks(pDecoder.get(), pDestination, uOutputLeft, vecStored.data(), uInputLeft)
        || uOutputLeft != 0)
        return -1;
    return static_cast<int32_t>(member.uUnpackedSize);
}

// ---- archive files ----------------------------------------------------------

FILE* CArchiveManager::GetArchiveFile(int iArchive)
{
    if (iArchive < 0 || static_cast<size_t>(iArchive) >= m_vecArchives.size())
        return nullptr;
    SArchive& archive = *m_vecArchives[iArchive];
    const auto itRecent = std::find(m_vecRecentArchives.begin(), m_vecRecentArchives.end(), iArchive);
    if (archive.pFile && itRecent != m_vecRecentArchives.end())
    {
        std::rotate(m_vecRecentArchives.begin(), itRecent, itRecent + 1);
        return archive.pFile;
    }
    archive.pFile = ksos::OpenHostStream(ResolveGamePath(archive.sPath.c_str()), "rb");
    if (!archive.pFile)
        return nullptr;
    if (m_vecRecentArchives.size() >= MAX_OPEN_ARCHIVE_FILES)
    {
        CloseArchiveFile(m_vecRecentArchives.back());
        m_vecRecentArchives.pop_back();
    }
    m_vecRecentArchives.insert(m_vecRecentArchives.begin(), iArchive);
    return archive.pFile;
}

void CArchiveManager::CloseArchiveFile(int iArchive)
{
    SArchive& archive = *m_vecArchives[iArchive];
    if (archive.pFile)
        std::fclose(archive.pFile);
    archive.pFile = nullptr;
}

int CArchiveManager::GetOpenArchiveFileCount() const
{
    return static_cast<int>(std::count_if(m_vecArchives.begin(), m_vecArchives.end(),
                                          [](const auto& p) { return p->pFile != nullptr; }));
}

// ---- images -------------------------------------------------------------------

const uint8_t* CArchiveManager::GetMemberImage(int32_t iHandle)
{
    SOpenMember* pOpen = FindOpen(iHandle);
    if (!pOpen || pOpen->pMember->iArchive < 0)
        return nullptr;
    SMember& member = *pOpen->pMember;
    if (member.uFlags & (ARCHIVE_MEMBER_PACKED | ARCHIVE_MEMBER_SCRAMBLED))
        return EnsureDecoded(member) ? member.pDecoded.get() : nullptr;
    SArchive& archive = *m_vecArchives[member.iArchive];
    if (archive.iMappingRefs == 0)
    {
        std::string sError;
        if (!archive.mapping.Map(ResolveGamePath(archive.sPath.c_str()), sError))
        {
            std::fprintf(stderr, "Cannot map archive %s: %s\n", archive.sPath.c_str(), sError.c_str());
            CloseMember(iHandle);
            return nullptr;
        }
    }
    if (static_cast<uint64_t>(member.uDataOffset) + member.uStoredSize > archive.mapping.GetSize())
        return nullptr;
    ++archive.iMappingRefs;
    return archive.mapping.GetData() + member.uDataOffset;
}

// Decoded copies stay with their member until the archives are unmounted;
// only views into a mapping are counted.
void CArchiveManager::ReleaseMemberImage(const uint8_t* pImage)
{
    for (auto& pArchive : m_vecArchives)
        if (pArchive->iMappingRefs > 0 && pArchive->mapping.Holds(pImage))
        {
            if (--pArchive->iMappingRefs == 0)
                pArchive->mapping.Unmap();
            return;
        }
}
