#pragma once
// The process-wide table of open streams. Every stream the file classes open
// is recorded with its path, mode and opener; doubtful use (unknown modes,
// a path opened twice, closing an unknown stream) is reported in the trace.

#include <cstdint>
#include <cstdio>

constexpr int OPEN_FILE_TABLE_SIZE = 128;

// Access flags of a mode text.
enum EFileAccess : uint32_t
{
    FILE_ACCESS_READ = 1,
    FILE_ACCESS_WRITE = 2,
    FILE_ACCESS_APPEND = 4,
    FILE_ACCESS_UPDATE = 8,
};

// Opens pszHostPath with fopen and records the stream under the game path
// pszPath; null when it cannot be opened. Throws CVHFileException cause 1
// when the table is full.
FILE* TrackedFileOpen(const char* pszPath, const char* pszHostPath, const char* pszMode, const char* pszSource,
                      int iLine);
// Removes the stream's record; the caller closes the stream.
void TrackedFileClose(FILE* pStream, const char* pszSource, int iLine);
uint32_t CheckFileMode(const char* pszMode);
// Number of records, the three standard streams included.
int GetOpenFileCount();
// One trace line at level 2, prefixed with the source file and line.
void FileTrace(const char* pszFormat, const char* pszSource, int iLine, ...)
    __attribute__((format(printf, 1, 4)));
