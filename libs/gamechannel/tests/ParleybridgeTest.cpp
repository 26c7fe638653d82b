// The shipped game-channel client: three exports and nothing else, and a
// client that answers every request with success and every call with 0.

#include "libs/gamechannel/Parleybridge.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdio>
#include <set>
#include <string>

namespace
{
std::string LibraryPath()
{
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&GetParleybridgeDLLVersion), &info) || !info.dli_fname) return {};
    return info.dli_fname;
}

// The names of the library's defined dynamic symbols, as the linker sees them.
std::set<std::string> ExportedNames(const std::string& library)
{
    std::string quoted = "'";
    for (char c : library) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    quoted += "'";
    std::set<std::string> names;
    FILE* pipe = ::popen(("nm -D --defined-only " + quoted + " 2>/dev/null").c_str(), "r");
    if (!pipe) return names;
    char line[1024];
    while (std::fgets(line, sizeof line, pipe))
    {
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        const size_t typeAt = text.find(' ');
        if (typeAt == std::string::npos || typeAt + 3 > text.size()) continue;
        names.insert(text.substr(typeAt + 3));
    }
    ::pclose(pipe);
    return names;
}

TEST(ParleybridgeExports, AreExactlyTheThreeFunctions)
{
    const std::string path = LibraryPath();
    ASSERT_NE(path.find("libParleybridge.so"), std::string::npos) << path;
    const std::set<std::string> expected = {"IParleybridge_CreateMootClient", "GetParleybridgeDLLVersion",
                                            "IParleybridge_InterfaceVersion"};
    EXPECT_EQ(ExportedNames(path), expected);

    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(handle, nullptr);
    for (const std::string& name : expected) EXPECT_NE(dlsym(handle, name.c_str()), nullptr) << name;
    // The client's own class stays inside.
    EXPECT_EQ(dlsym(handle, "_ZTVN12_GLOBAL__N_111CMootClientE"), nullptr);
    dlclose(handle);
}

TEST(ParleybridgeExports, VersionsAreOne)
{
    EXPECT_EQ(GetParleybridgeDLLVersion(), 1);
    EXPECT_EQ(IParleybridge::InterfaceVersion(), 1);
}

TEST(ParleybridgeClient, AnswersSuccessAndResultZero)
{
    IParleybridge* client = IParleybridge::CreateMootClient();
    ASSERT_NE(client, nullptr);
    EXPECT_TRUE(client->Connect("", 0));
    EXPECT_TRUE(client->Connect("channel.example", 65535));
    EXPECT_TRUE(client->EnterSession(""));
    int32_t result = 12345;
    EXPECT_TRUE(client->CallProcedure("register(\"game\",0,0,7)", &result));
    EXPECT_EQ(result, 0);
    // A call with nowhere to put its result still succeeds.
    EXPECT_TRUE(client->CallProcedure("report()", nullptr));
    client->Release();  // the sanitizer build sees a leak or a mismatched free here

    // Each object is its own; releasing one leaves another working.
    IParleybridge* first = IParleybridge::CreateMootClient();
    IParleybridge* second = IParleybridge::CreateMootClient();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, first);
    first->Release();
    EXPECT_TRUE(second->EnterSession("x"));
    second->Release();
}
}  // namespace
