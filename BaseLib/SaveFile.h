#pragma once
// The file under a chunk container: a map file or a saved game. The
// container does all its file access through it and records the position
// at which the container starts as its base, so that a container may later
// live inside a saved-game program shell; for now every file is a plain
// container file that starts at offset 0.

#include <cstdint>
#include <string>

#include "platform/os/File.h"

class CSaveFile
{
public:
    enum : uint32_t
    {
        MODE_READ = 1,
        MODE_WRITE = 2,
    };
    enum ESeekOrigin : int
    {
        SEEK_FROM_START = 0,
        SEEK_FROM_CURRENT = 1,
        SEEK_FROM_END = 2,
    };

    CSaveFile() = default;
    ~CSaveFile() { Close(); }
    CSaveFile(const CSaveFile&) = delete;
    CSaveFile& operator=(const CSaveFile&) = delete;

    // With the write bit set creates (or empties) the file for writing;
    // otherwise opens an existing file for reading, positioned at the
    // container start. Throws CVHFileException when the file cannot be
    // opened (cause 2 for a missing file).
    void Open(const std::string& path, uint32_t mode);
    void Close();
    bool IsOpen() const { return m_File.IsOpen(); }
    const std::string& GetName() const { return m_strName; }

    // Bytes read, or -1 after a file error.
    int32_t Read(void* pBuffer, uint32_t size);
    // Writes at the current position; throws CVHFileException when not all
    // bytes reach the file.
    void Write(const void* pBuffer, uint32_t size);
    // Throws CVHFileException when the position cannot be set.
    void Seek(int64_t offset, int origin);
    uint64_t GetPosition();
    uint64_t GetLength() const;
    bool IsEof();

private:
    [[noreturn]] void Fail(int cause) const;

    ksos::CFile m_File;
    std::string m_strName;
};
