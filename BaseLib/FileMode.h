#pragma once
// Open-mode flags of the file classes. The mode text for fopen is built from
// them in the fixed order append, read, write, update, text, binary.

enum EFileMode : int
{
    FILE_MODE_TEXT = 1,
    FILE_MODE_BINARY = 2,
    FILE_MODE_READ = 4,
    FILE_MODE_WRITE = 8,
    FILE_MODE_UPDATE = 16,
    FILE_MODE_APPEND = 32,
};

// The fopen mode text for a combination of flags.
const char* BuildFileModeText(int iFlags, char (&acBuffer)[16]);
// True when the flags ask for nothing but reading.
constexpr bool IsReadOnlyFileMode(int iFlags)
{
    return (iFlags & FILE_MODE_READ) && !(iFlags & (FILE_MODE_WRITE | FILE_MODE_UPDATE | FILE_MODE_APPEND));
}
