#pragma once
// A script text source, and the one that reads a script file whole. Every
// text the game runs (a map's script, a script file, a saved game's script,
// dostring, loadstring) is at most SCRIPT_TEXT_MAX bytes.

#include <cstddef>
#include <memory>

constexpr size_t SCRIPT_TEXT_MAX = size_t{1} << 20;

class IScriptFile
{
public:
    virtual ~IScriptFile() = default;
    virtual const char* GetText() const = 0;
    virtual size_t GetLength() const = 0;
};

class CStdScriptFile : public IScriptFile
{
public:
    // Empty (no text, length 0).
    CStdScriptFile() = default;
    // Reads the file whole. Throws CVHFileException when it cannot be
    // opened or read, and as unreadable (with its name) when it is longer
    // than SCRIPT_TEXT_MAX.
    explicit CStdScriptFile(const char* pszPath);

    const char* GetText() const override { return m_pText.get(); }
    size_t GetLength() const override { return m_uLength; }

private:
    std::unique_ptr<char[]> m_pText;  // NUL-terminated
    size_t m_uLength = 0;
};
