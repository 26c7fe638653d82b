#pragma once
// A command-line tool run in a test as a user runs it: in a fresh folder of
// its own, removed again afterwards, with what it writes to standard output
// and standard error kept for the test to read.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/ReachableFolder.h"

// The tool's whole command line, as its main hands it on.
using TToolMain = int (*)(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

class CToolRunFixture : public ::testing::Test
{
protected:
    CToolRunFixture(const char* program, TToolMain toolMain)
        : m_strProgram(program), m_pToolMain(toolMain)
    {
    }

    void SetUp() override
    {
        // A child of a test may run as another user: every user reaches it.
        m_Folder = ReachableFolder::Make(m_strProgram);
        ASSERT_FALSE(m_Folder.empty());
    }
    void TearDown() override { std::filesystem::remove_all(m_Folder); }

    std::string Path(const char* name) const { return (m_Folder / name).string(); }

    // Runs the tool with the arguments after its name; returns its exit code.
    int Run(std::vector<std::string> args)
    {
        args.insert(args.begin(), m_strProgram);
        std::vector<const char*> argv;
        for (const std::string& a : args)
            argv.push_back(a.c_str());
        std::ostringstream out, err;
        const int code = m_pToolMain(int(argv.size()), argv.data(), out, err);
        m_strOut = out.str();
        m_strErr = err.str();
        return code;
    }

    // Every name in the test folder, in name order: a failed run leaves
    // none of its own.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_Folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path m_Folder;
    std::string m_strOut;
    std::string m_strErr;

private:
    std::string m_strProgram;
    TToolMain m_pToolMain;
};

inline std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
