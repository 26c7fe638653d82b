// Writes that fail part-way (a full disk, shown through the write channel)
// lose nothing and leave no temporary file; file problems are named in words.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/os/File.h"
#include "platform/os/FileProblem.h"
#include "platform/os/Registry.h"
#include "platform/os/ReplaceOnCommit.h"
#include "platform/os/WriteChannel.h"
#include "platform/os/tests/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as stored, so comparisons see exactly what was written.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Sorted because directory iteration has no specified order. Comparing the full list also exposes
// any leftover temporary file.
std::vector<std::string> FolderNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FullDiskChannel, WritesUpToItsRoomThenFailsWithNoSpace) {
    // The tests mix bare names with folder.Path(), so they rely on the temporary folder being the
    // current directory while this object lives.
    CTempFolder folder;
    ksos::CFile file;
    ASSERT_TRUE(file.Open("out.bin", ksos::FILE_WRITE | ksos::FILE_CREATE));
    {
        // Holds 5 bytes: "abcd" uses 4, and the next write stores "e" before the channel refuses
        // the rest. That write reports -1 although one byte reached the file, hence Written() is
        // 5.
        ksos::CFullDiskChannel disk(5);
        EXPECT_EQ(file.Write("abcd", 4), 4);
        EXPECT_EQ(file.Write("efgh", 4), -1);
        EXPECT_EQ(errno, ENOSPC);
        EXPECT_EQ(disk.Written(), 5u);
    }
    // The channel left with its scope, so the same open file accepts data again and ends as
    // "abcde!".
    EXPECT_EQ(file.Write("!", 1), 1);
    file.Close();
    EXPECT_EQ(ReadText("out.bin"), "abcde!");
}

TEST(ReplaceOnCommit, TargetChangesOnlyOnCommitAndNoTemporaryStays) {
    CTempFolder folder;
    std::ofstream("target.txt") << "good";
    {
        ksos::CReplaceOnCommit replacement((folder.Path() / "target.txt").string());
        // Written but never committed: the target keeps its old text during the block, and the
        // destructor must remove the temporary file.
        std::ofstream(replacement.TemporaryPath()) << "half";
        EXPECT_EQ(ReadText("target.txt"), "good");
    }
    EXPECT_EQ(FolderNames(folder.Path()), std::vector<std::string>{"target.txt"});
    EXPECT_EQ(ReadText("target.txt"), "good");
    {
        ksos::CReplaceOnCommit replacement((folder.Path() / "target.txt").string());
        std::ofstream(replacement.TemporaryPath()) << "new";
        // Commit puts the new text in place under the target's name, after which no temporary name
        // may remain.
        EXPECT_TRUE(replacement.Commit());
    }
    EXPECT_EQ(FolderNames(folder.Path()), std::vector<std::string>{"target.txt"});
    EXPECT_EQ(ReadText("target.txt"), "new");
}

TEST(RegistryStore, FullDiskKeepsTheOldStoreAndLeavesNoTemporaryFile) {
    CTempFolder folder;
    const fs::path store = folder.Path() / "registry.txt";
    ksos::SetRegistryFile(store.c_str());
    // Creates a valid store before the disk fills, so there is old content to lose.
    ASSERT_TRUE(ksos::RegistryWriteDword(ksos::ERegistryRoot::CurrentUser, "Software\\Test", "Kept", 1));
    const std::string before = ReadText(store);
    {
        // Room for 10 bytes lets the write begin and then fail part-way, the case in which
        // overwriting the store directly would damage it.
        ksos::CFullDiskChannel disk(10);
        EXPECT_FALSE(ksos::RegistryWriteString(ksos::ERegistryRoot::CurrentUser, "Software\\Test", "Lost",
                                               "a value longer than the room left on the disk"));
    }
    ksos::SetRegistryFile("");
    // The store must match byte for byte, not merely still hold the old value.
    EXPECT_EQ(ReadText(store), before);
    EXPECT_EQ(FolderNames(folder.Path()), std::vector<std::string>{"registry.txt"});
}

TEST(ExclusiveCreate, FailsWhenTheNameExists) {
    CTempFolder folder;
    const int first = ksos::OpenDescriptor("claim.txt", ksos::FILE_WRITE | ksos::FILE_EXCLUSIVE);
    ASSERT_GE(first, 0);
    ksos::CloseDescriptor(first);
    // The file still exists after its descriptor was closed, so the claim rests on the name and
    // not on an open handle. The errno check must follow directly, before another call changes it.
    EXPECT_EQ(ksos::OpenDescriptor("claim.txt", ksos::FILE_WRITE | ksos::FILE_EXCLUSIVE), -1);
    EXPECT_EQ(errno, EEXIST);
}

TEST(FileProblem, NamesWhatIsWrongInWords) {
    CTempFolder folder;
    fs::create_directory("folder");
    std::ofstream("file.txt") << "x";
    EXPECT_EQ(ksos::DescribeReadProblem("missing.txt"), "does not exist");
    EXPECT_EQ(ksos::DescribeReadProblem("folder"), "is a directory");
    EXPECT_EQ(ksos::DescribeReadProblem("file.txt"), "");
    EXPECT_EQ(ksos::DescribeWriteProblem("folder"), "is a directory");
    // For a file yet to be created the parent folder decides, and the message names that folder:
    // first one that is missing, then one that is really a file.
    EXPECT_EQ(ksos::DescribeWriteProblem("nowhere/out.txt"), "its folder nowhere does not exist");
    EXPECT_EQ(ksos::DescribeWriteProblem("file.txt/out.txt"), "its folder file.txt is not a directory");
    EXPECT_EQ(ksos::DescribeWriteProblem("folder/out.txt"), "");
    EXPECT_EQ(ksos::DescribeError(ENOSPC), "no space left on device");
}

}  // namespace
