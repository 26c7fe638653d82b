/*
 * Checks how loaded modules are listed, how an address is traced to its module, how file names are
 * split and how memory that may be unreadable is probed. The walks hand ForEachModule a lambda
 * without captures and a pointer to a local, so what the visitor sees travels through the void
 * pointer and is checked after the walk. The memory tests use two mapped pages, the second without
 * access, and look at what happens up to and across the border.
 */
#include "platform/os/Module.h"

#include <fcntl.h>
#include <gnu/libc-version.h>
#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "platform/os/tests/GuardedPageFixture.h"
#include "platform/os/tests/TempFolder.h"

namespace {

TEST(Modules, ListTheProgramAndFindTheModuleOfAnAddress) {
    char exe[ksos::MODULE_PATH_SIZE];
    ASSERT_TRUE(ksos::ExecutablePath(exe, sizeof exe));
    // The test program has to be built under this very name for the check to hold.
    EXPECT_STREQ(ksos::FileNamePart(exe), "ksos_tests");

    struct SSeen {
        std::string strExe;
        bool bExe = false;
        size_t uCount = 0;
        uintptr_t uLastBase = 0;
        bool bOrdered = true;
    } seen{exe};
    ASSERT_TRUE(ksos::ForEachModule(
        [](const ksos::SModuleInfo& module, void* context) {
            auto* s = static_cast<SSeen*>(context);
            s->bExe |= s->strExe == module.szPath;
            // Bases must rise strictly from 0, so a module listed twice in a row clears the flag.
            s->bOrdered &= module.uBase > s->uLastBase;
            s->uLastBase = module.uBase;
            ++s->uCount;
            return true;
        },
        &seen));
    EXPECT_TRUE(seen.bExe);
    EXPECT_TRUE(seen.bOrdered);
    EXPECT_GE(seen.uCount, 3u);  // the program, the C library, the loader at least

    ksos::SModuleInfo module;
    ASSERT_TRUE(ksos::FindModuleOfAddress(reinterpret_cast<uintptr_t>(&::gnu_get_libc_version), module));
    // The folders are cut off first, so a folder with "libc" in its name cannot satisfy the
    // search.
    EXPECT_NE(std::string(ksos::FileNamePart(module.szPath)).find("libc"), std::string::npos);
    EXPECT_FALSE(ksos::FindModuleOfAddress(0, module));
    EXPECT_NE(ksos::FileModificationTime(exe), 0u);
    EXPECT_EQ(ksos::FileModificationTime("/no/such/file"), 0u);
}

// A file the program maps as data (an archive, say) is no module: it is
// neither listed nor the module of an address inside it.
TEST(Modules, MappedDataFilesAreNotModules) {
    CTempFolder folder;
    const std::string path = (folder.Path() / "game.lib").string();
    {
        // The temporary stream is destroyed at the end of the statement, so the 8192 bytes are
        // written out before the file is opened and mapped.
        std::ofstream(path, std::ios::binary) << std::string(8192, 'd');
    }
    const int fd = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    void* data = ::mmap(nullptr, 8192, PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    ASSERT_NE(data, MAP_FAILED);

    struct SSeen {
        size_t uModules = 0;
        bool bData = false;
    } seen;
    ksos::ForEachModule(
        [](const ksos::SModuleInfo& module, void* context) {
            auto* s = static_cast<SSeen*>(context);
            ++s->uModules;
            s->bData |= std::strcmp(ksos::FileNamePart(module.szPath), "game.lib") == 0;
            return true;
        },
        &seen);
    ksos::SModuleInfo module;
    // The lookup has to come before munmap: afterwards nothing would be mapped there and the test
    // would pass without showing anything.
    const bool found = ksos::FindModuleOfAddress(reinterpret_cast<uintptr_t>(data) + 100, module);
    ::munmap(data, 8192);
    // Without this count a walk that visited nothing would also leave bData false.
    EXPECT_GE(seen.uModules, 3u);
    EXPECT_FALSE(seen.bData);
    EXPECT_FALSE(found) << module.szPath;
}

TEST(Modules, VisitorCanStopTheWalk) {
    size_t calls = 0;
    ksos::ForEachModule(
        [](const ksos::SModuleInfo&, void* context) {
            ++*static_cast<size_t*>(context);
            return false;
        },
        &calls);
    EXPECT_EQ(calls, 1u);
}

TEST(FileNamePart, TakesTheTextAfterTheLastSeparator) {
    EXPECT_STREQ(ksos::FileNamePart("C:\\Game\\Keystead.exe"), "Keystead.exe");
    EXPECT_STREQ(ksos::FileNamePart("/usr/lib/libc.so.6"), "libc.so.6");
    EXPECT_STREQ(ksos::FileNamePart("Log\\"), "");
    EXPECT_STREQ(ksos::FileNamePart("plain"), "plain");
    EXPECT_STREQ(ksos::FileNamePart(nullptr), "");
}

// Two pages, the second unreadable: reads that cross into it fail.
class GuardedPage : public CGuardedPageFixture {
protected:
    // The base class maps the pages, so it goes first. Only the first page is filled, as a write
    // to the second would fault.
    void SetUp() override {
        CGuardedPageFixture::SetUp();
        std::memset(m_pMemory, 0xAB, m_uPage);
    }
};

TEST_F(GuardedPage, ReadMemoryFailsOnUnreadableBytes) {
    uint8_t buffer[16] = {};
    EXPECT_TRUE(ksos::ReadMemory(m_pMemory + m_uPage - 16, buffer, 16));
    EXPECT_EQ(buffer[15], 0xAB);
    // Eight bytes lie before the border and eight behind it; a read that is only partly possible
    // counts as failed.
    EXPECT_FALSE(ksos::ReadMemory(m_pMemory + m_uPage - 8, buffer, 16));
    EXPECT_FALSE(ksos::ReadMemory(m_pMemory + m_uPage, buffer, 1));
    EXPECT_FALSE(ksos::ReadMemory(nullptr, buffer, 1));
    // A length of 0 touches no byte and succeeds even from a null address.
    EXPECT_TRUE(ksos::ReadMemory(nullptr, buffer, 0));
}

TEST_F(GuardedPage, ReadableExtentEndsAtTheGuard) {
    EXPECT_EQ(ksos::ReadableExtent(m_pMemory + m_uPage - 100), 100u);
    EXPECT_EQ(ksos::ReadableExtent(m_pMemory + m_uPage), 0u);
    EXPECT_EQ(ksos::ReadableExtent(nullptr), 0u);
}

}  // namespace
