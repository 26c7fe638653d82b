#pragma once
// Runs the built program in a folder of its own, for the tests that play
// whole games through its command line.

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace ProgramRun
{
namespace fs = std::filesystem;

inline std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteBytes(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

struct SRun
{
    int m_iExit = -1;
    std::string m_Out;
    std::string m_Err;
};

// A fresh folder under the temporary folder, removed at the end.
class CTempFolder
{
public:
    CTempFolder()
    {
        char pattern[] = "/tmp/keystead-game-XXXXXX";
        m_Path = ::mkdtemp(pattern);
    }
    ~CTempFolder()
    {
        std::error_code ec;
        fs::remove_all(m_Path, ec);
    }
    const fs::path& Path() const { return m_Path; }

private:
    fs::path m_Path;
};

// Runs the program with the words in the folder; standard output and
// error are kept apart. Standard output goes to `output` when one is named
// (a device, say), and is not kept then. `inChild` runs in the program's
// process just before it starts (it knows the program's process id); a
// timeout other than 0 ends the program by a timer after that many
// seconds (exit code 128 + SIGALRM).
inline SRun RunProgram(const fs::path& folder, const std::vector<std::string>& words, const fs::path& output = {},
                       const std::function<void()>& inChild = {}, unsigned timeoutSeconds = 0)
{
    const fs::path out = output.empty() ? folder / "stdout.txt" : output;
    const fs::path err = folder / "stderr.txt";
    const pid_t child = ::fork();
    if (child == 0)
    {
        if (::chdir(folder.c_str()) != 0)
            ::_exit(126);
        ::setenv("KS_REGISTRY_FILE", (folder / "registry.txt").c_str(), 1);
        ::freopen(out.c_str(), "w", stdout);
        ::freopen(err.c_str(), "w", stderr);
        if (inChild)
            inChild();
        // The timer stays set across the program's start.
        if (timeoutSeconds != 0)
            ::alarm(timeoutSeconds);
        std::vector<char*> argv = {const_cast<char*>(KS_PROGRAM)};
        for (const std::string& word : words)
            argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        ::execv(KS_PROGRAM, argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    SRun run;
    run.m_iExit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (output.empty())
    {
        run.m_Out = ReadText(out);
        fs::remove(out);
    }
    run.m_Err = ReadText(err);
    fs::remove(err);
    return run;
}

inline std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

}  // namespace ProgramRun
