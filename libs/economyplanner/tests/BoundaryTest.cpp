// The library as the game meets it: the shared object's exports, the
// factory's checks and what the library's sources may use.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "libs/economyplanner/EcoSectorAI.h"
#include "libs/economyplanner/tests/FakeEcoManager.h"

namespace {

using FVersion = int32_t (*)();
using FCreate = IAIEcoSectorAI* (*)(IAIEcoManager*);

// Owns one dlopen handle for the length of a test. The destructor unloads the code, so pointers
// and objects got from the library must not be used after it.
class CSharedObject {
public:
    // RTLD_NOW makes an unresolved symbol fail the open itself instead of a later call; RTLD_LOCAL
    // keeps the library's symbols out of the lookups of code loaded afterwards.
    CSharedObject() : m_pHandle(dlopen(KS_GAME_DIR "/libTradewit.so", RTLD_NOW | RTLD_LOCAL)) {}
    ~CSharedObject() {
        if (m_pHandle) dlclose(m_pHandle);
    }
    // The null check matters: glibc's dlsym takes a null handle as RTLD_DEFAULT and would search
    // the symbols of the whole process.
    void* Find(const char* pName) const { return m_pHandle ? dlsym(m_pHandle, pName) : nullptr; }
    bool IsOpen() const { return m_pHandle != nullptr; }

private:
    void* m_pHandle;
};

TEST(Boundary, SharedObjectExportsTheEntryPointsOnly) {
    const CSharedObject library;
    ASSERT_TRUE(library.IsOpen()) << dlerror();
    const auto pVersion = reinterpret_cast<FVersion>(library.Find("Tradewit_InterfaceVersion"));
    const auto pCreate = reinterpret_cast<FCreate>(library.Find("Tradewit_CreateEcoSectorAI"));
    ASSERT_NE(pVersion, nullptr);
    ASSERT_NE(pCreate, nullptr);
    EXPECT_EQ(pVersion(), 2);
    // The library's own classes stay inside it.
    EXPECT_EQ(library.Find("_ZN9CItemList6AppendEP9CListItem"), nullptr);
    // C++ names must be looked up in their mangled form, which encodes the parameter types, so a
    // changed signature needs a changed string here.
    EXPECT_EQ(library.Find("_ZN19CEcoSectorEvaluator6UpdateEv"), nullptr);

    CFakeEcoManager manager;
    EXPECT_EQ(pCreate(nullptr), nullptr);
    IAIEcoSectorAI* pSectorAI = pCreate(&manager);
    ASSERT_NE(pSectorAI, nullptr);
    // The log is compared whole, so one more question to the manager at creation, or another
    // order, fails here.
    EXPECT_EQ(manager.m_calls, (std::vector<std::string>{"GetOwnerSectorAI", "GetPlayer", "GetPlayerRace"}));
    EXPECT_EQ(pSectorAI->Update(), 1);
    EXPECT_EQ(pSectorAI->ReservedQuery(), 0);
    pSectorAI->Release();
}

TEST(Boundary, FactoryRefusesAnotherManagerVersion) {
    for (const int32_t nVersion : {1, 3}) {
        CFakeEcoManager manager;
        manager.m_nVersion = nVersion;
        EXPECT_EQ(Tradewit_CreateEcoSectorAI(&manager), nullptr) << nVersion;
        // The version is checked first: a refused manager has been asked none of the logged
        // questions.
        EXPECT_TRUE(manager.m_calls.empty());
    }
    EXPECT_EQ(Tradewit_InterfaceVersion(), 2);
}

TEST(Boundary, SectorAIReachesTheWorldOnlyThroughItsManager) {
    CFakeEcoManager manager;
    manager.m_nPeople = 2;
    manager.AddBuilding(21, {.nType = 22});
    IAIEcoSectorAI* pSectorAI = Tradewit_CreateEcoSectorAI(&manager);
    ASSERT_NE(pSectorAI, nullptr);
    // The factory called here is linked into the test, not loaded with dlopen, so the object can
    // be cast to its concrete class.
    auto* pOwn = static_cast<CEcoSectorAI*>(pSectorAI);
    EXPECT_EQ(pOwn->GetOwner(), &manager.m_nOwnerMark);
    EXPECT_EQ(pOwn->GetEvaluator().GetPlayer(), 2);
    EXPECT_EQ(pOwn->GetEvaluator().GetPeople(), 2);
    manager.m_events.push_back({30, 0, 0, 0});
    EXPECT_EQ(pSectorAI->Update(), 1);
    EXPECT_EQ(manager.m_commands.size(), 4u);
    // No plan tasks exist in this build: an order is refused and queues
    // nothing.
    EXPECT_EQ(pSectorAI->OrderBuilding(1, 3, 5, 0), 0);
    EXPECT_EQ(pOwn->GetEvaluator().GetTaskCount(), 0);
    pSectorAI->ReservedNotify(7);
    pSectorAI->Release();
}

std::vector<std::filesystem::path> LibrarySources() {
    std::vector<std::filesystem::path> files;
    const std::filesystem::path root = std::filesystem::path(KS_SOURCE_DIR) / "libs/economyplanner";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::string text = entry.path().string();
        if (text.find("/tests/") != std::string::npos || text.find("/fuzz/") != std::string::npos) continue;
        const std::string extension = entry.path().extension().string();
        if (extension == ".h" || extension == ".cpp") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

TEST(Boundary, SourcesUseNoClockNoRandomAndNoGameHeader) {
    // Searches the raw text, comments included. The word boundary lets a name that merely ends in
    // one of the words pass: "time (" is caught, "runtime(" is not.
    const std::regex forbidden(R"(#\s*include\s*<(chrono|random|ctime|time\.h|thread)>|\b(s?rand|time|clock)\s*\()");
    // The delimiter re is needed because the pattern itself contains a parenthesis followed by a
    // quote, which would end a plain raw string.
    const std::regex quoted(R"re(#\s*include\s*"([^"]+)")re");
    const std::vector<std::filesystem::path> files = LibrarySources();
    // An empty list would let the loop below pass with nothing checked.
    ASSERT_GT(files.size(), 10u);
    for (const auto& path : files) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        const std::string source = text.str();
        EXPECT_FALSE(std::regex_search(source, forbidden)) << path;
        // The iterators point into source, so it has to be a named string that outlives the loop.
        // rfind with position 0 gives 0 only when the path starts with the prefix.
        for (std::sregex_iterator it(source.begin(), source.end(), quoted), end; it != end; ++it)
            EXPECT_EQ((*it)[1].str().rfind("libs/economyplanner/", 0), 0u) << path << ": " << (*it)[1].str();
    }
}

}  // namespace
