// Archive files of any shape: mounted, then every member is read whole, in
// pieces, after seeks and as an image.

#include "BaseLib/ArchiveManager.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{
// The archive of one input, removed when the input is done.
struct SInputFile
{
    // Only a reference, so the string must outlive this object; the caller passes a static one.
    const std::string& sPath;
    ~SInputFile() { std::remove(sPath.c_str()); }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t iSize)
{
    // The process id keeps fuzzing processes that run side by side from overwriting each other's
    // file.
    static const std::string s_sPath =
        (std::filesystem::temp_directory_path() / ("ks_fuzz_archive_" + std::to_string(::getpid()) + ".lib")).string();
    // Declared before the file is opened and before the manager, so each return removes the file,
    // and only after the manager is destroyed.
    const SInputFile input{s_sPath};
    FILE* pFile = std::fopen(s_sPath.c_str(), "wb");
    if (!pFile)
        return 0;
    std::fwrite(pData, 1, iSize, pFile);
    // Closing flushes the bytes to disk before the archive is mounted from the same path.
    std::fclose(pFile);

    CArchiveManager manager;
    if (manager.MountArchive(s_sPath.c_str(), 0) != ARCHIVE_MOUNTED)
        return 0;
    std::vector<uint8_t> vecBuffer(4096);
    for (const std::string& sPath : manager.ListMembers())
    {
        const int32_t iHandle = manager.OpenMember(sPath.c_str(), 0);
        if (iHandle < 0)
            continue;
        const int32_t iSize32 = manager.GetMemberSize(iHandle);
        // A member larger than the 4096-byte buffer needs several calls; zero or a negative result
        // ends the loop.
        while (manager.ReadMember(iHandle, vecBuffer.data(), static_cast<int32_t>(vecBuffer.size())) > 0)
        {
        }
        manager.SeekMember(iHandle, iSize32 / 2, 0);
        manager.ReadMember(iHandle, vecBuffer.data(), 7);
        manager.SeekMember(iHandle, -3, 2);
        manager.ReadMember(iHandle, vecBuffer.data(), 3);
        if (const uint8_t* pImage = manager.GetMemberImage(iHandle))
        {
            // Volatile keeps the compiler from dropping the reads, so each byte of the image up to
            // the member's size is really touched.
            volatile uint8_t uSum = 0;
            for (int32_t i = 0; i < iSize32; ++i)
                uSum = uSum + pImage[i];
            manager.ReleaseMemberImage(pImage);
        }
        manager.CloseMember(iHandle);
    }
    return 0;
}
