#pragma once
// The process has one trace file: the first open names it, later opens are
// ignored once it is written. Tests share it and read back only the lines
// they added; it is removed when the test program ends.

#include "libs/support/Tallowkit.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <unistd.h>

class CTraceCapture
{
public:
    CTraceCapture()
    {
        TallowkitOpenTraceFile(TALLOWKIT_FILE_CREATE, SharedPath().c_str());
        m_iStart = ReadAll().size();
    }

    // The trace text written since this capture began.
    std::string GetText() const
    {
        const std::string sText = ReadAll();
        return sText.size() > m_iStart ? sText.substr(m_iStart) : std::string();
    }

private:
    struct STraceFile
    {
        std::string sPath;
        ~STraceFile()
        {
            std::error_code ec;
            std::filesystem::remove(sPath, ec);
        }
    };

    static const std::string& SharedPath()
    {
        static const STraceFile s_file{
            (std::filesystem::temp_directory_path() / ("ks-baselib-trace-" + std::to_string(::getpid()) + ".txt"))
                .string()};
        return s_file.sPath;
    }

    static std::string ReadAll()
    {
        char acPath[1024] = {};
        const std::string sPath = TallowkitGetTraceFilePath(acPath, sizeof(acPath)) && acPath[0] ? acPath : SharedPath();
        std::ifstream in(sPath, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    size_t m_iStart = 0;
};
