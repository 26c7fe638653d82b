/*
 * Gives the whole test run one temporary folder and one open trace file. Registration happens
 * during static initialisation, SetUp fills the shared g_folder before the first test, and the
 * path functions build on it. Tests then wrap a path in CAppended and read what their own calls
 * added.
 */
#include "libs/support/tests/TraceEnvironment.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "libs/support/Tallowkit.h"
#include "libs/support/tests/ProbeRunner.h"

namespace {

std::filesystem::path g_folder;

class CTraceEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        char pattern[] = "/tmp/tallowkit-tests-XXXXXX";
        // mkdtemp replaces the six X characters in place, so the pattern must be a writable array.
        g_folder = ::mkdtemp(pattern);
        ::setenv("KS_REGISTRY_FILE", (g_folder / "registry.txt").c_str(), 1);
        ::setenv("KS_DEBUG_OUTPUT_FILE", TraceEnvironment::DebugOutputPath().c_str(), 1);
        ::setenv("KS_CLIPBOARD_FILE", TraceEnvironment::ClipboardPath().c_str(), 1);
        ::setenv("KS_MESSAGEBOX_FILE", TraceEnvironment::MessageBoxPath().c_str(), 1);
        TallowkitOpenTraceFile(TALLOWKIT_FILE_CREATE, TraceEnvironment::TracePath().c_str());
        TallowkitLoadDbgHelpDll(1);
    }
    void TearDown() override { std::filesystem::remove_all(g_folder); }
};

// GoogleTest owns and deletes the registered environment.
const auto* g_pEnvironment = ::testing::AddGlobalTestEnvironment(new CTraceEnvironment);

}  // namespace

namespace TraceEnvironment {

const std::filesystem::path& Folder() { return g_folder; }
std::filesystem::path TracePath() { return g_folder / "trace.txt"; }
std::filesystem::path DebugOutputPath() { return g_folder / "debug.txt"; }
std::filesystem::path ClipboardPath() { return g_folder / "clipboard.txt"; }
std::filesystem::path MessageBoxPath() { return g_folder / "boxes.txt"; }

}  // namespace TraceEnvironment

CAppended::CAppended(const std::filesystem::path& path)
    : m_path(path), m_uStart(std::filesystem::exists(path) ? std::filesystem::file_size(path) : 0) {}

std::string CAppended::Text() const {
    const std::string all = ReadText(m_path);
    // A file now shorter than at construction gives an empty string; substr would throw for a
    // start past the end.
    return all.size() > m_uStart ? all.substr(m_uStart) : std::string();
}
