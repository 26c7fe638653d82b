#pragma once
// The file under a chunk container: a map file or a saved game. A saved
// game is a copy of the saved-game stub program (gamedata\map.dat) with the
// container behind it; the first four bytes of the stub's "qormap" section
// hold where the container starts. Opening a file for reading positions it
// at the container's start (0 for a plain container file), where the
// container takes its base.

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
        MODE_SAVED_GAME = 4,  // with MODE_WRITE: the stub goes in front of the container
    };
    // The stub's section that records the container's start.
    static constexpr const char* STUB_SECTION = "qormap";
    // Reading only this much of a file's head finds the section of any stub.
    static constexpr uint32_t MAX_STUB_LENGTH = 1u << 20;
    // The container's file header, which must fit behind a stored start.
    static constexpr uint32_t CONTAINER_HEADER = 8;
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

    // With the write bit set creates (or empties) the file for writing,
    // with MODE_SAVED_GAME as a copy of the stub whose section names the
    // end of the copy, positioned there; otherwise opens an existing file
    // for reading, positioned at the container start. Throws
    // CVHFileException when a file cannot be opened (cause 2 for a missing
    // file) or the stub has no usable section, CKZInvalidMapException when
    // a saved game's stored start is damaged.
    void Open(const std::string& path, uint32_t mode);

    // The stub that saved games are made from (default gamedata\map.dat of
    // the working folder; the game sets it from its installation folder).
    static void SetStubPath(const std::string& path);
    static const std::string& GetStubPath();
    // Whether a saved game could be written now: the stub read and checked
    // as a save reads it. Raises CVHFileException naming the stub.
    static void CheckStub();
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
    void WriteStub();
    void SkipStub();

    ksos::CFile m_File;
    std::string m_strName;
};
