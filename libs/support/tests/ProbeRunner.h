#pragma once
// Starts the probe program in a fresh folder with extra environment
// variables and collects what it leaves: exit status, output and files.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

struct SProbeResult {
    int iStatus = -1;  // as waitpid gives it
    std::string strOut;
    std::string strErr;

    bool Exited(int code) const { return WIFEXITED(iStatus) && WEXITSTATUS(iStatus) == code; }
    bool Killed(int signal) const { return WIFSIGNALED(iStatus) && WTERMSIG(iStatus) == signal; }
};

inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class CProbeFolder {
public:
    CProbeFolder() {
        char pattern[] = "/tmp/tallowkit-probe-XXXXXX";
        m_path = ::mkdtemp(pattern);
    }
    CProbeFolder(const CProbeFolder&) = delete;
    CProbeFolder& operator=(const CProbeFolder&) = delete;
    ~CProbeFolder() { std::filesystem::remove_all(m_path); }

    const std::filesystem::path& Path() const { return m_path; }

    void Touch(const std::string& relative) const {
        const std::filesystem::path file = m_path / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << "old";
    }

    std::string Read(const std::string& relative) const { return ReadText(m_path / relative); }

    // Runs the probe here; environment items are "NAME=value".
    SProbeResult Run(const std::vector<std::string>& arguments,
                     const std::vector<std::string>& environment = {}) const {
        const std::filesystem::path out = m_path / ".probe-out";
        const std::filesystem::path err = m_path / ".probe-err";
        const pid_t child = ::fork();
        if (child == 0) {
            ::chdir(m_path.c_str());
            const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(outFd, STDOUT_FILENO);
            ::dup2(errFd, STDERR_FILENO);
            for (const char* name : {"KS_DEBUG_OUTPUT_FILE", "KS_CLIPBOARD_FILE", "KS_MESSAGEBOX_FILE",
                                     "KS_MESSAGEBOX_ANSWER", "KS_MESSAGEBOX_DELAY_MS"}) {
                ::unsetenv(name);
            }
            ::setenv("KS_REGISTRY_FILE", (m_path / ".registry.txt").c_str(), 1);
            for (const std::string& item : environment) {
                ::putenv(const_cast<char*>(item.c_str()));
            }
            std::vector<char*> argv{const_cast<char*>(KS_PROBE)};
            for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
            argv.push_back(nullptr);
            ::execv(KS_PROBE, argv.data());
            ::_exit(127);
        }
        SProbeResult result;
        ::waitpid(child, &result.iStatus, 0);
        result.strOut = ReadText(out);
        result.strErr = ReadText(err);
        return result;
    }

private:
    std::filesystem::path m_path;
};
