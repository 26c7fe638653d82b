/*
 * Builds a whole archive in memory: a null-terminated header text, the members' stored bytes back
 * to back, one directory block with names and entries, and a final 32-bit offset to that block.
 * MakeTestArchive gathers names and entries apart while it appends the data, because the block
 * holds sizes and counts known only after the last member. WriteTestFile puts the bytes on disk,
 * and a CTestFolder makes relative file names resolve inside a temporary folder.
 */
#pragma once
// Writes small pack archives byte by byte, independently of the archive
// builder, so the reader is tested against the format itself.

#include "BaseLib/ArchiveManager.h"
#include "BaseLib/Crc16.h"
#include "BaseLib/LfsrCipher.h"
#include "BaseLib/PackCodec.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "tests/ReachableFolder.h"

struct STestMember
{
    std::string sDirectory; // "" for the root
    std::string sName;
    std::string sContent;
    bool bPacked = false;
    // Takes effect only together with bPacked; an unpacked member is stored as it is.
    bool bScrambled = false;
};

struct STestArchive
{
    std::vector<uint8_t> vecBytes;
    // One offset per member, in the order of the members passed in.
    std::vector<uint32_t> vecOffsets; // where each member's stored bytes begin
};

// Appends the lowest byte first: 0x00140003 becomes 03 00 14 00.
inline void TestPut32(std::vector<uint8_t>& v, uint32_t u)
{
    for (int i = 0; i < 4; ++i)
        v.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

inline STestArchive MakeTestArchive(const std::vector<STestMember>& members, uint32_t uMark = 4096)
{
    STestArchive archive;
    std::vector<uint8_t>& out = archive.vecBytes;
    const std::string sHeader = "Keystead test archive";
    out.insert(out.end(), sHeader.begin(), sHeader.end());
    out.push_back(0);
    std::vector<std::string> vecDirectories;
    std::vector<uint8_t> vecEntries;
    for (const STestMember& m : members)
    {
        std::vector<uint8_t> vecStored(m.sContent.begin(), m.sContent.end());
        uint32_t uFlags = 0;
        uint32_t uChecksum = 0;
        if (m.bPacked)
        {
            // Starts at the largest size packing can need and is then cut to the count PackBlock
            // returns.
            std::vector<uint8_t> vecPacked(GetMaxPackedSize(static_cast<uint32_t>(vecStored.size())));
            TPackCompressorPtr pCompressor(CreatePackCompressor());
            vecPacked.resize(PackBlock(pCompressor.get(), vecPacked.data(), static_cast<uint32_t>(vecPacked.size()),
                                       vecStored.data(), static_cast<uint32_t>(vecStored.size())));
            vecStored = vecPacked;
            uFlags = 1;
            if (m.bScrambled)
            {
                // A new cipher for each member, so a member's bytes do not depend on the members
                // before it.
                CLfsrCipher cipher;
                cipher.Process(vecStored.data(), vecStored.size());
                uFlags |= 2;
            }
            // Taken last, so it covers the bytes as stored, after packing and scrambling. Unpacked
            // members keep flags 0 and checksum 0.
            uChecksum = ComputeContainerChecksum(vecStored.data(), vecStored.size());
        }
        // -1 marks a member in the root and is stored as FF FF.
        int16_t iDirectory = -1;
        if (!m.sDirectory.empty())
        {
            // A directory gets its number at its first appearance: members in Config, Data, Config
            // get 0, 1, 0, and two names are stored.
            size_t i = 0;
            while (i < vecDirectories.size() && vecDirectories[i] != m.sDirectory)
                ++i;
            if (i == vecDirectories.size())
                vecDirectories.push_back(m.sDirectory);
            iDirectory = static_cast<int16_t>(i);
        }
        // Must be read before the member's bytes are appended below, while the size of out is
        // still their start.
        archive.vecOffsets.push_back(static_cast<uint32_t>(out.size()));
        // Each entry takes 24 bytes: offset, stored size, full size, a 16-bit directory number,
        // two zero bytes, flags and checksum.
        TestPut32(vecEntries, static_cast<uint32_t>(out.size()));
        TestPut32(vecEntries, static_cast<uint32_t>(vecStored.size()));
        TestPut32(vecEntries, static_cast<uint32_t>(m.sContent.size()));
        vecEntries.push_back(static_cast<uint8_t>(iDirectory));
        vecEntries.push_back(static_cast<uint8_t>(static_cast<uint16_t>(iDirectory) >> 8));
        vecEntries.push_back(0);
        vecEntries.push_back(0);
        TestPut32(vecEntries, uFlags);
        TestPut32(vecEntries, uChecksum);
        out.insert(out.end(), vecStored.begin(), vecStored.end());
    }
    std::vector<uint8_t> vecDirectoryNames;
    // The extra 1 copies the terminating null that separates the names.
    for (const std::string& s : vecDirectories)
        vecDirectoryNames.insert(vecDirectoryNames.end(), s.c_str(), s.c_str() + s.size() + 1);
    std::vector<uint8_t> vecMemberNames;
    for (const STestMember& m : members)
        vecMemberNames.insert(vecMemberNames.end(), m.sName.c_str(), m.sName.c_str() + m.sName.size() + 1);
    const uint32_t uHeaderAt = static_cast<uint32_t>(out.size());
    // The 24 is the six 32-bit fields of this header, this size included. One member Packed.cfg in
    // Config gives 24 + 7 + 11 + 24 = 66.
    TestPut32(out, static_cast<uint32_t>(24 + vecDirectoryNames.size() + vecMemberNames.size() + vecEntries.size()));
    TestPut32(out, uMark);
    TestPut32(out, static_cast<uint32_t>(vecDirectoryNames.size()));
    TestPut32(out, static_cast<uint32_t>(vecDirectories.size()));
    TestPut32(out, static_cast<uint32_t>(vecMemberNames.size()));
    TestPut32(out, static_cast<uint32_t>(members.size()));
    out.insert(out.end(), vecDirectoryNames.begin(), vecDirectoryNames.end());
    out.insert(out.end(), vecMemberNames.begin(), vecMemberNames.end());
    out.insert(out.end(), vecEntries.begin(), vecEntries.end());
    TestPut32(out, uHeaderAt);
    return archive;
}

inline void WriteTestFile(const std::filesystem::path& path, const std::vector<uint8_t>& vecBytes)
{
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(vecBytes.data()), static_cast<std::streamsize>(vecBytes.size()));
}

inline void WriteTestFile(const std::filesystem::path& path, const std::string& sText)
{
    WriteTestFile(path, std::vector<uint8_t>(sText.begin(), sText.end()));
}

// A fresh temporary folder that is the current folder while the object
// lives; the previous current folder comes back afterwards.
class CTestFolder
{
public:
    explicit CTestFolder(const char* pszName)
        : m_previous(std::filesystem::current_path()),
          m_path(ReachableFolder::Make(pszName))
    {
        // m_previous is declared before m_path and so is filled first; the old folder is known
        // before this line leaves it.
        std::filesystem::current_path(m_path);
    }
    ~CTestFolder()
    {
        // Leaves the folder before it is deleted.
        std::filesystem::current_path(m_previous);
        std::error_code ec;
        // With the error code a failed removal is dropped instead of throwing out of the
        // destructor.
        std::filesystem::remove_all(m_path, ec);
    }
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_previous;
    std::filesystem::path m_path;
};
