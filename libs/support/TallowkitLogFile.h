#pragma once
// A log file written through the operating system's file calls: opened at
// once or at the first write, an old copy deleted on request, and never
// reopened once it was closed.

#include <cstdint>

#include "libs/support/TallowkitExport.h"

class TALLOWKIT_API CTallowkitLogFile {
public:
    static constexpr unsigned PATH_SIZE = 276;

    CTallowkitLogFile();
    // A copy takes mode, path and line flag but not the open file: the file
    // stays with the original, so it is closed exactly once, and a copy of
    // an open log reads as closed.
    CTallowkitLogFile(const CTallowkitLogFile& other);
    CTallowkitLogFile& operator=(const CTallowkitLogFile& other);
    virtual ~CTallowkitLogFile();

    virtual void SetFileMode(int mode);
    virtual void SetFilePath(const char* path);
    virtual void SetFileModePathAndCreateOrDeleteIfDesired(int mode, const char* path);
    virtual void Write(const void* bytes, uint32_t count);
    virtual void Print(const char* text);
    virtual void PrintF(const char* format, ...) TALLOWKIT_PRINTF(2, 3);
    virtual void PrintNewLine();
    virtual void Flush();
    virtual void Open();
    virtual void Delete();
    virtual void Close();
    virtual bool GetFilePath(char* buffer, uint32_t size) const;

    bool IsOpen() const;
    bool OpenIfNecessary();

protected:
    int m_iFileMode;      // 0 no file, 1 create at Open, 2 create at first write
    int m_iOpenState;     // 0 never opened, 1 open, -1 closed or failed
    int m_iAtLineStart;   // 1 right after PrintNewLine
    int m_iFile;          // file descriptor, -1 when no file is open
    char m_szPath[PATH_SIZE];
};
