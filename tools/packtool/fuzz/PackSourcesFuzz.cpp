// Arbitrary source lists through the pack tool: every input line is one
// source, SUBFOLDER=ARCHIVE_FOLDER[:FLAGS[:PATTERN]], whose folder is taken
// inside a small fixture tree (never elsewhere on the host). The build
// either fails with exit 1 or 2 or writes an archive that lists again.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/packtool/PackTool.h"

namespace
{
namespace fs = std::filesystem;

const fs::path& Fixture()
{
    static const fs::path folder = fs::temp_directory_path() / ("ks-fuzz-pack-" + std::to_string(::getpid()));
    return folder;
}

// The tree lives only while one input runs: the fuzzer may end the process
// without running static destructors.
struct SFixtureTree
{
    SFixtureTree()
    {
        const fs::path& root = Fixture();
        fs::create_directories(root / "tree/Sub/Deep");
        std::ofstream(root / "tree/A.txt") << std::string(300, 'a');
        std::ofstream(root / "tree/!hidden.txt") << "h";
        std::ofstream(root / "tree/Sub/B.txt") << "B";
        std::ofstream(root / "tree/Sub/Deep/c.dat") << "c";
    }
    ~SFixtureTree()
    {
        std::error_code ec;
        fs::remove_all(Fixture(), ec);
    }
};

// A sub-folder of the fixture: no way up and no way to the host's root.
bool InsideFixture(const std::string& sub)
{
    return sub.find("..") == std::string::npos && (sub.empty() || sub[0] != '/');
}

int Run(const std::vector<std::string>& args)
{
    std::vector<const char*> argv;
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    std::ostringstream out, err;
    return RunPackTool(int(argv.size()), argv.data(), out, err);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const SFixtureTree tree;
    const std::string archive = (Fixture() / "out.lib").string();
    std::vector<std::string> args = {"packtool", "build", archive, "header"};
    std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
    std::string line;
    while (std::getline(lines, line) && args.size() < 16)
    {
        const size_t equals = line.find('=');
        const std::string sub = line.substr(0, equals);
        if (!InsideFixture(sub))
            return 0;
        args.push_back((Fixture() / "tree").string() + (sub.empty() ? "" : "/" + sub) +
                       (equals == std::string::npos ? "" : line.substr(equals)));
    }
    const int code = Run(args);
    if (code != 0 && code != 1 && code != 2)
        std::abort();
    if (code == 0 && Run({"packtool", "list", archive}) != 0)
        std::abort();
    return 0;
}
