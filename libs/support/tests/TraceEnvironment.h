#pragma once
// The test program's one trace file: opened once for the whole run (a
// library opens its trace file only once) in a folder of its own, with the
// platform sinks pointed at files there. Tests read what was appended.

#include <filesystem>
#include <string>

namespace TraceEnvironment {

const std::filesystem::path& Folder();
std::filesystem::path TracePath();
std::filesystem::path DebugOutputPath();
std::filesystem::path ClipboardPath();
std::filesystem::path MessageBoxPath();

}  // namespace TraceEnvironment

// Remembers the length of a file and gives what was appended since.
class CAppended {
public:
    explicit CAppended(const std::filesystem::path& path);
    std::string Text() const;

private:
    std::filesystem::path m_path;
    uintmax_t m_uStart;
};
