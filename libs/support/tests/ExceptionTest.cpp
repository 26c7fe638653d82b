#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "libs/support/VHException.h"
#include "libs/support/VHFileException.h"
#include "libs/support/VHMemoryException.h"
#include "libs/support/Tallowkit.h"
#include "libs/support/tests/ProbeRunner.h"

namespace {

std::string MessageOf(CVHException& exception) {
    char buffer[1100];
    std::memset(buffer, '#', sizeof buffer);
    exception.GetErrorMessage(buffer, sizeof buffer);
    return buffer;
}

TEST(FileException, MessageDependsOnTheCause) {
    struct SCase {
        int iCause;
        const char* pName;
        const char* pMessage;
    };
    const SCase cases[] = {
        {2, "Map\\a.map", "File \"Map\\a.map\" not found!"},
        {3, "save.dat", "Error reading file \"save.dat\"!"},
        {0, "x.cfg", "An file error occurred (\"x.cfg\")!"},
        {-7, nullptr, "An file error occurred (\"\")!"},
    };
    for (const SCase& c : cases) {
        CVHFileException exception(c.iCause, c.pName);
        EXPECT_EQ(exception.Cause(), c.iCause);
        EXPECT_EQ(MessageOf(exception), c.pMessage);
    }
    CVHFileException plain;
    EXPECT_EQ(plain.Cause(), 0);
    EXPECT_STREQ(plain.FileName(), "");
    EXPECT_EQ(MessageOf(plain), "An file error occurred (\"\")!");
}

TEST(FileException, LongNameIsCutAndCopiesKeepTheCutName) {
    const std::string longName(400, 'n');
    CVHFileException original(2, longName.c_str());
    EXPECT_EQ(std::strlen(original.FileName()), 271u);
    CVHFileException copy(original);
    EXPECT_EQ(copy.Cause(), 2);
    EXPECT_EQ(std::string(copy.FileName()), std::string(271, 'n'));
    CVHFileException assigned(3, "other");
    assigned = original;
    EXPECT_EQ(assigned.Cause(), 2);
    EXPECT_STREQ(assigned.FileName(), original.FileName());
}

TEST(Exceptions, MessagesRespectTheBufferSize) {
    CVHMemoryException memory;
    CVHFileException file(2, "f");
    CVHException root;
    char buffer[8];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_TRUE(memory.GetErrorMessage(buffer, 0));
    EXPECT_EQ(buffer[0], '#');
    EXPECT_TRUE(memory.GetErrorMessage(buffer, 1));
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_TRUE(memory.GetErrorMessage(buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "Out of ");
    EXPECT_TRUE(file.GetErrorMessage(buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "File \"f");
    EXPECT_TRUE(file.GetErrorMessage(nullptr, 100));
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_FALSE(root.GetErrorMessage(buffer, sizeof buffer));
    EXPECT_EQ(buffer[0], '#');
}

TEST(Exceptions, AreCaughtThroughTheRootByReference) {
    try {
        throw CVHFileException(3, "data.xml");
    } catch (CVHException& caught) {
        auto* file = dynamic_cast<CVHFileException*>(&caught);
        ASSERT_NE(file, nullptr);
        EXPECT_STREQ(file->FileName(), "data.xml");
        EXPECT_EQ(MessageOf(caught), "Error reading file \"data.xml\"!");
    }
}

// The library throws; a program that links only the library catches the
// exact class.
TEST(MemoryHooks, FailedVHMallocTracesAndThrowsAcrossTheLibrary) {
    CProbeFolder folder;
    const SProbeResult result = folder.Run({"vhmalloc"});
    ASSERT_TRUE(result.Exited(0)) << result.strErr;
    EXPECT_EQ(result.strOut, "caught CVHMemoryException Out of memory!\n");
    EXPECT_NE(folder.Read("memory.txt").find("OUT OF MEMORY! Tried to allocate 4294967280 bytes.\r\n"),
              std::string::npos);
}

TEST(MemoryHooks, FailedNewThrowsTheMemoryException) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's operator new does not call the new handler";
#endif
    CProbeFolder folder;
    const SProbeResult result = folder.Run({"new"});
    ASSERT_TRUE(result.Exited(0)) << result.strErr;
    EXPECT_EQ(result.strOut, "caught CVHMemoryException Out of memory!\n");
    EXPECT_NE(folder.Read("memory.txt").find("OUT OF MEMORY!"), std::string::npos);
}

TEST(MemoryHooks, VHMallocAndVHFreeServePlainRequests) {
    void* block = VHMalloc(64);
    ASSERT_NE(block, nullptr);
    std::memset(block, 0, 64);
    VHFree(block);
    VHFree(nullptr);
    VHFree(VHMalloc(0));
}

}  // namespace
