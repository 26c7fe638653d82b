// Outside input of the platform layer where two readings are possible: a
// folder holding names that differ only in case, and a registry store with
// a value line before any key.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/os/File.h"
#include "platform/os/Registry.h"
#include "platform/os/tests/RegistryFixture.h"
#include "platform/os/tests/TempFolder.h"

namespace {

TEST(ResolvePathCase, FirstNameInNameOrderWinsWhateverTheCreationOrder) {
    // "Ab.txt" sorts before "aB.txt" ('A' is 0x41, 'a' 0x61).
    const char* const orders[2][2] = {{"Ab.txt", "aB.txt"}, {"aB.txt", "Ab.txt"}};
    for (const auto& order : orders) {
        CTempFolder folder;
        ksos::ClearPathCache();
        for (const char* name : order) {
            std::ofstream(folder.Path() / name) << name;
        }
        for (int again = 0; again < 2; ++again) {
            EXPECT_EQ(ksos::ResolvePath("AB.TXT"), "Ab.txt") << order[0] << " created first";
            EXPECT_EQ(ksos::ResolvePath("ab.txt"), "Ab.txt") << order[0] << " created first";
        }
        // An exact spelling is taken as it is.
        EXPECT_EQ(ksos::ResolvePath("aB.txt"), "aB.txt");
        ksos::ClearPathCache();
        EXPECT_EQ(ksos::ResolvePath("AB.TXT"), "Ab.txt") << "listed afresh";
    }
    ksos::ClearPathCache();
}

class RegistryStrayValueTest : public CRegistryFixture {
protected:
    RegistryStrayValueTest() : CRegistryFixture("registry.txt") {}
};

TEST_F(RegistryStrayValueTest, ValueLineBeforeAnyKeyIsSkippedAndTheRestReads) {
    using ksos::ERegistryRoot;
    std::ofstream(ksos::RegistryFile()) << "\"Stray\"=dword:00000005\r\n"
                                           "\"StrayText\"=\"lost\"\r\n"
                                           "[HKEY_LOCAL_MACHINE\\Software\\Vornhall]\r\n"
                                           "\"Kept\"=dword:00000007\r\n"
                                           "\"Name\"=\"Value\"\r\n";
    uint32_t number = 0;
    EXPECT_TRUE(ksos::RegistryReadDword(ERegistryRoot::LocalMachine, "Software\\Vornhall", "Kept", number));
    EXPECT_EQ(number, 7u);
    std::string text;
    EXPECT_TRUE(ksos::RegistryReadString(ERegistryRoot::LocalMachine, "Software\\Vornhall", "Name", text));
    EXPECT_EQ(text, "Value");
    // The stray values belong to no key.
    EXPECT_FALSE(ksos::RegistryReadDword(ERegistryRoot::LocalMachine, "Software\\Vornhall", "Stray", number));
    EXPECT_FALSE(ksos::RegistryReadString(ERegistryRoot::LocalMachine, "Software\\Vornhall", "StrayText", text));

    // Writing rewrites the store without them and keeps the rest.
    ASSERT_TRUE(ksos::RegistryWriteDword(ERegistryRoot::CurrentUser, "Software\\Vornhall", "New", 1));
    EXPECT_TRUE(ksos::RegistryReadDword(ERegistryRoot::LocalMachine, "Software\\Vornhall", "Kept", number));
    EXPECT_EQ(number, 7u);
    std::ifstream in(ksos::RegistryFile());
    const std::string stored((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(stored.find("Stray"), std::string::npos) << stored;
}

}  // namespace
