#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>

#include "libs/support/Tallowkit.h"
#include "libs/support/tests/ProbeRunner.h"
#include "libs/support/tests/TraceEnvironment.h"
#include "platform/os/tests/GuardedPageFixture.h"

namespace {

TEST(LibraryInfo, VersionAndInformationTexts) {
    EXPECT_EQ(TallowkitDllVersion(), 325u);
    EXPECT_STREQ(TallowkitDllVersionString(), "1.45");
    const char* const* info = TallowkitLib::g_pTallowkitInfoStrings;
    EXPECT_STREQ(info[0], "Support Version");
    EXPECT_STREQ(info[1], "1.45");
    EXPECT_TRUE(std::regex_match(info[2], std::regex(R"([A-Z][a-z]{2} [ 0-9]\d \d{4})"))) << info[2];
    EXPECT_TRUE(std::regex_match(info[3], std::regex(R"(\d\d:\d\d:\d\d)"))) << info[3];
    EXPECT_EQ(info[4], nullptr);
}

// Two pages, the second unreadable, holding a small PE image at the end
// of the first one.
class ImageStamp : public CGuardedPageFixture {
protected:
    // An image of size bytes ending at the guard, "MZ", header offset at 60.
    const uint8_t* Image(size_t size, int32_t headerOffset) {
        uint8_t* image = m_pMemory + m_uPage - size;
        std::memset(image, 0, size);
        image[0] = 'M';
        image[1] = 'Z';
        if (size >= 64) std::memcpy(image + 60, &headerOffset, 4);
        return image;
    }
};

TEST_F(ImageStamp, ReadsThePeLinkStamp) {
    const uint8_t* image = Image(256, 128);
    const uint32_t stamp = 0x3B2A1908;
    std::memcpy(const_cast<uint8_t*>(image) + 128 + 8, &stamp, 4);
    EXPECT_EQ(TallowkitGetModuleTimeDateStamp(image), stamp);
}

// Offsets from the image are checked against what is readable: none of
// these may read past the guard.
TEST_F(ImageStamp, OffsetsOutsideTheImageGiveZero) {
    struct SCase {
        size_t uSize;
        int32_t iHeaderOffset;
    };
    const SCase cases[] = {
        {256, 256 - 11},         // the stamp's last byte lies past the end
        {256, 0x7FFFFFF0},       // far outside
        {256, -8},               // negative
        {40, 0},                 // too short to hold the header offset
        {2, 0},                  // only the letters
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(TallowkitGetModuleTimeDateStamp(Image(c.uSize, c.iHeaderOffset)), 0u)
            << c.uSize << " " << c.iHeaderOffset;
    }
    EXPECT_EQ(TallowkitGetModuleTimeDateStamp(m_pMemory + m_uPage), 0u);  // unreadable
    EXPECT_EQ(TallowkitGetModuleTimeDateStamp(nullptr), 0u);
    const char notAnImage[] = "ZM and more";
    EXPECT_EQ(TallowkitGetModuleTimeDateStamp(notAnImage), 0u);
}

TEST(ModuleStamp, LoadedModuleGivesTheTimeItsFileWasLinked) {
    const std::string library = std::string(KS_GAME_DIR) + "/libTallowkit.so";
    struct SFound {
        std::string strPath;
        uintptr_t uBase = 0;
    } found{library};
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find(std::filesystem::canonical(library).string()) != std::string::npos) {
            found.uBase = std::stoull(line.substr(0, line.find('-')), nullptr, 16);
            break;
        }
    }
    ASSERT_NE(found.uBase, 0u);
    struct stat st;
    ASSERT_EQ(::stat(library.c_str(), &st), 0);
    EXPECT_EQ(TallowkitGetModuleTimeDateStamp(reinterpret_cast<const void*>(found.uBase)),
              static_cast<uint32_t>(st.st_mtime));
}

TEST(DevelopmentMachine, IsReadFromTheRegistryAtEveryCall) {
    const std::filesystem::path store = TraceEnvironment::Folder() / "registry.txt";
    struct SCase {
        const char* pValues;
        bool bDeveloper;
        uint32_t uId;
    };
    const SCase cases[] = {
        {"", false, 0},
        {"\"Developer\"=dword:4b535444\n\"DeveloperId\"=dword:0000002a\n", true, 42},
        {"\"Developer\"=dword:4b535258\n", true, 0},
        {"\"Developer\"=dword:00000001\n\"DeveloperId\"=dword:0000002a\n", false, 0},
        {"\"Developer\"=\"4b535444\"\n", false, 0},
    };
    for (const SCase& c : cases) {
        std::ofstream(store) << "[HKEY_LOCAL_MACHINE\\Software\\Vornhall]\n" << c.pValues;
        EXPECT_EQ(TallowkitIsDevelopmentMachine(), c.bDeveloper) << c.pValues;
        EXPECT_EQ(TallowkitDevelopmentMachineId(), c.uId) << c.pValues;
    }
    std::filesystem::remove(store);
    EXPECT_FALSE(TallowkitIsDevelopmentMachine());
}

TEST(ModuleList, OneLinePerModuleWithItsStamp) {
    CAppended trace(TraceEnvironment::TracePath());
    TallowkitTraceDumpModules();
    const std::string text = trace.Text();
    const std::regex entry(R"(    0x[0-9a-f]{16} \(0x[0-9a-f]{8}\) (\S+) \(0x[0-9a-f]{8}\)\r\n)");
    std::vector<std::string> names;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), entry); it != std::sregex_iterator(); ++it) {
        names.push_back((*it)[1]);
    }
    EXPECT_NE(std::find(names.begin(), names.end(), "Tallowkit_tests"), names.end()) << text;
    EXPECT_NE(std::find(names.begin(), names.end(), "libTallowkit.so"), names.end());
    EXPECT_EQ(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')), names.size());
}

}  // namespace
