#pragma once
// The whole text of a configuration file, read through the game's file
// classes (so a file inside a mounted archive is found too), followed by a
// terminating zero.

#include <cstddef>
#include <vector>

class CConfigTextBuffer
{
public:
    // False when the file cannot be opened or read.
    bool Load(const char* pszPath);
    const char* GetText() const { return m_vecText.data(); }
    size_t GetLength() const { return m_vecText.empty() ? 0 : m_vecText.size() - 1; }

private:
    std::vector<char> m_vecText;
};
