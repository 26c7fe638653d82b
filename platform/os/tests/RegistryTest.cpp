/*
 * Exercises the registry store, a text file of keys and typed values, by writing, reading and
 * deleting values and by reading hand-written lines. The fixture points the store at a file in a
 * fresh folder before each of its tests and resets it afterwards, so these tests share no values.
 * The last test does without the fixture and checks only how environment variables choose the
 * path.
 */
#include "platform/os/Registry.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/os/tests/RegistryFixture.h"

namespace {

// The store in a folder that does not exist yet: writing makes it.
class RegistryTest : public CRegistryFixture {
protected:
    // The base class keeps just the pointer, so the name must outlive the fixture, as a string
    // literal does.
    RegistryTest() : CRegistryFixture("sub/registry.txt") {}
};

TEST_F(RegistryTest, ValuesRoundTripAndMatchWithoutRegardToCase) {
    using ksos::ERegistryRoot;
    // Nothing has been written yet, so this also shows that a store without a file reads as empty.
    EXPECT_FALSE(ksos::RegistryKeyExists(ERegistryRoot::LocalMachine, "Software\\Vornhall"));
    ASSERT_TRUE(ksos::RegistryWriteDword(ERegistryRoot::LocalMachine, "Software\\Vornhall", "Developer", 42));
    // Backslash, quote and line break all have a meaning in a store made of quoted text on lines,
    // so the value comes back whole only if they are escaped.
    ASSERT_TRUE(ksos::RegistryWriteString(ERegistryRoot::LocalMachine, "Software\\Vornhall\\Game", "Path",
                                          "C:\\Games \"quoted\"\nsecond"));
    // Forward slashes, another case and a trailing separator still name the same key.
    EXPECT_TRUE(ksos::RegistryKeyExists(ERegistryRoot::LocalMachine, "software/VORNHALL/"));
    EXPECT_FALSE(ksos::RegistryKeyExists(ERegistryRoot::CurrentUser, "Software\\Vornhall"));

    uint32_t number = 0;
    EXPECT_TRUE(ksos::RegistryReadDword(ERegistryRoot::LocalMachine, "SOFTWARE\\vornhall", "developer", number));
    EXPECT_EQ(number, 42u);
    std::string text;
    EXPECT_TRUE(ksos::RegistryReadString(ERegistryRoot::LocalMachine, "Software\\Vornhall\\Game", "PATH", text));
    EXPECT_EQ(text, "C:\\Games \"quoted\"\nsecond");
    // A value of the other type does not read.
    EXPECT_FALSE(ksos::RegistryReadString(ERegistryRoot::LocalMachine, "Software\\Vornhall", "Developer", text));
    EXPECT_FALSE(ksos::RegistryReadDword(ERegistryRoot::LocalMachine, "Software\\Vornhall", "Missing", number));

    // Another spelling replaces the value instead of adding a second one: after a single delete
    // below, nothing is left to read.
    ASSERT_TRUE(ksos::RegistryWriteDword(ERegistryRoot::LocalMachine, "Software\\Vornhall", "DEVELOPER", 7));
    EXPECT_TRUE(ksos::RegistryReadDword(ERegistryRoot::LocalMachine, "Software\\Vornhall", "Developer", number));
    EXPECT_EQ(number, 7u);
    EXPECT_TRUE(ksos::RegistryDeleteValue(ERegistryRoot::LocalMachine, "Software\\Vornhall", "developer"));
    EXPECT_FALSE(ksos::RegistryReadDword(ERegistryRoot::LocalMachine, "Software\\Vornhall", "Developer", number));
    EXPECT_FALSE(ksos::RegistryDeleteValue(ERegistryRoot::LocalMachine, "Software\\Vornhall", "Developer"));
}

TEST_F(RegistryTest, ReadsAHandWrittenStoreAndSkipsDamagedLines) {
    // A plain ofstream creates no folders, so "sub" must exist before the store is written by
    // hand.
    std::filesystem::create_directories(m_folder.Path() / "sub");
    // Line ends are mixed on purpose. "Broken" has no digits after the colon and the next line has
    // no known form, yet "Name" after them still belongs to the key at the top.
    std::ofstream(ksos::RegistryFile()) << "[HKEY_LOCAL_MACHINE\\Software\\Vornhall]\r\n"
                                           "\"SupportFlags\"=dword:00000002\r\n"
                                           "\"Broken\"=dword:\n"
                                           "garbage line\n"
                                           "\"Name\"=\"Value\"\n";
    uint32_t flags = 0;
    EXPECT_TRUE(ksos::RegistryReadDword(ksos::ERegistryRoot::LocalMachine, "Software\\Vornhall", "SupportFlags", flags));
    EXPECT_EQ(flags, 2u);
    EXPECT_FALSE(ksos::RegistryReadDword(ksos::ERegistryRoot::LocalMachine, "Software\\Vornhall", "Broken", flags));
    std::string text;
    EXPECT_TRUE(ksos::RegistryReadString(ksos::ERegistryRoot::LocalMachine, "Software\\Vornhall", "Name", text));
    EXPECT_EQ(text, "Value");
}

TEST(RegistryFile, EnvironmentChoosesTheStore) {
    ::setenv("KS_REGISTRY_FILE", "/tmp/chosen-registry.txt", 1);
    // This variable gives the whole path, while XDG_CONFIG_HOME gives a folder to which
    // Keystead/registry.txt is added.
    EXPECT_EQ(ksos::RegistryFile(), "/tmp/chosen-registry.txt");
    ::unsetenv("KS_REGISTRY_FILE");
    ::setenv("XDG_CONFIG_HOME", "/tmp/config-home", 1);
    EXPECT_EQ(ksos::RegistryFile(), "/tmp/config-home/Keystead/registry.txt");
    ::unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
