// The library's dynamic symbol table holds the plain functions, the
// information table and the four exported classes, and nothing else of
// ours.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

namespace {

// The path in single quotes, so that a build folder with spaces or other
// shell characters in its name works.
std::string ShellQuoted(const std::string& path) {
    std::string quoted = "'";
    for (char c : path) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The demangled names of the library's defined dynamic symbols.
std::set<std::string> ExportedNames(const std::string& library = std::string(KS_GAME_DIR) + "/libTallowkit.so") {
    const std::string command = "nm -D --defined-only -C " + ShellQuoted(library) + " 2>/dev/null";
    std::set<std::string> names;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        return names;
    }
    char line[1024];
    while (std::fgets(line, sizeof line, pipe)) {
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        // "<address> <type> <name>"
        const size_t typeAt = text.find(' ');
        if (typeAt == std::string::npos || typeAt + 3 > text.size()) continue;
        names.insert(text.substr(typeAt + 3));
    }
    ::pclose(pipe);
    return names;
}

// A sanitizer build adds helper symbols of its own.
bool IsSanitizerName(const std::string& name) {
#if defined(__SANITIZE_ADDRESS__)
    return name.rfind("__", 0) == 0;
#else
    (void)name;
    return false;
#endif
}

bool BelongsToAnExportedClass(const std::string& name) {
    for (const char* cls : {"CVHException", "CVHFileException", "CVHMemoryException", "CTallowkitLogFile"}) {
        const std::string c(cls);
        if (name.rfind(c + "::", 0) == 0 || name == "typeinfo for " + c || name == "typeinfo name for " + c ||
            name == "vtable for " + c) {
            return true;
        }
    }
    return false;
}

TEST(Exports, AreExactlyTheListedFunctionsDataAndClasses) {
    const std::set<std::string> exported = ExportedNames();
    ASSERT_FALSE(exported.empty()) << "nm gave no symbols";
    const std::set<std::string> functions = {
        "TallowkitTracePrint", "TallowkitTracePrintF", "TallowkitReserveTraceLevel", "TallowkitEnableTraceLevel",
        "TallowkitDisableTraceLevel", "TallowkitOpenTraceFile", "TallowkitSmartOpenTraceFile",
        "TallowkitGetTraceFilePath", "TallowkitDbgReport", "TallowkitDbgReportF", "TallowkitSetErrorHandlingMode",
        "TallowkitWarningMessageBoxes", "TallowkitActivateDbgReportHook", "TallowkitActivateNewHandler", "VHMalloc",
        "VHFree", "TallowkitLoadDbgHelpDll", "TallowkitActivateUnhandledExceptionFilter",
        "TallowkitActivateSETranslator", "TallowkitTraceDumpModules", "TallowkitDllVersion",
        "TallowkitDllVersionString", "TallowkitGetModuleTimeDateStamp", "TallowkitIsDevelopmentMachine",
        "TallowkitDevelopmentMachineId", "TallowkitLib::g_pTallowkitInfoStrings"};
    for (const std::string& name : functions) {
        EXPECT_EQ(exported.count(name), 1u) << name;
    }
    // Members the program and the other libraries use, and the type
    // identity that lets a catch outside the library match a throw inside.
    const char* members[] = {
        "CVHException::GetErrorMessage(char*, unsigned int)",
        "CVHFileException::CVHFileException(int, char const*)",
        "CVHFileException::Cause() const",
        "CVHFileException::FileName() const",
        "CVHMemoryException::GetErrorMessage(char*, unsigned int)",
        "CTallowkitLogFile::CTallowkitLogFile()",
        "CTallowkitLogFile::IsOpen() const",
        "CTallowkitLogFile::OpenIfNecessary()",
        "CTallowkitLogFile::SetFileModePathAndCreateOrDeleteIfDesired(int, char const*)",
        "typeinfo for CVHException",
        "typeinfo for CVHFileException",
        "typeinfo for CVHMemoryException",
        "vtable for CTallowkitLogFile",
    };
    for (const char* name : members) {
        EXPECT_EQ(exported.count(name), 1u) << name;
    }
    for (const std::string& name : exported) {
        EXPECT_TRUE(functions.count(name) || BelongsToAnExportedClass(name) || IsSanitizerName(name))
            << "exported, but not ours to offer: " << name;
    }
}

// The build folder may have spaces and quotes in its path.
TEST(Exports, ListingWorksInAFolderWithSpacesInItsName) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("ks export 'test' " + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path copy = folder / "lib Tallowkit.so";
    std::filesystem::copy_file(std::string(KS_GAME_DIR) + "/libTallowkit.so", copy);
    const std::set<std::string> names = ExportedNames(copy.string());
    std::filesystem::remove_all(folder);
    EXPECT_EQ(names, ExportedNames());
    EXPECT_EQ(names.count("TallowkitTracePrint"), 1u);
}

}  // namespace
