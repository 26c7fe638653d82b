#pragma once
// Files and folders. Paths are game paths as the system writes them:
// relative to the current folder, with backslashes or slashes, matched
// against existing folders and files without regard to letter case.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace ksos {

// Maps a game path to a host path: backslashes become slashes and every
// component that exists under some letter case takes that spelling. Parts
// that do not exist yet are kept as written, so the result can name a file
// to create. Folder listings are cached and renewed whenever a folder's
// change time moves.
std::string ResolvePath(const char* gamePath);
// Forgets every cached folder listing.
void ClearPathCache();

bool FileExists(const char* path);       // an existing regular file
bool DirectoryExists(const char* path);  // an existing folder
bool PathExists(const char* path);       // anything there: file, folder, FIFO, device
// Whether two host paths name one existing file, through any spelling,
// link or hard link.
bool IsSameFile(const std::string& first, const std::string& second);
// Whether the game path names an existing file that nobody may write (no
// write bit set), whoever asks.
bool IsReadOnlyFile(const std::string& path);
bool CreateDirectory(const char* path);  // true when it exists afterwards
bool DeleteFile(const char* path);       // true when a file was removed
bool RemoveDirectory(const char* path);  // an empty folder
bool RenameFile(const char* from, const char* to);

// The names (without folder) of the files in the pattern's folder whose
// names match its last component: '?' stands for exactly one character,
// '*' for any run; letter case is ignored. Sorted by name.
std::vector<std::string> FindFiles(const char* pattern);

// True when name matches pattern: '?' stands for exactly one character, '*'
// for any run; ASCII letter case is ignored.
bool WildcardMatch(const char* pattern, const char* name);

enum EFileFlags : unsigned {
    FILE_READ = 1,           // read access
    FILE_WRITE = 2,          // write access
    FILE_CREATE = 4,         // create when missing
    FILE_TRUNCATE = 8,       // an existing file is emptied
    FILE_WRITE_THROUGH = 16, // every write reaches the disk before it returns
    FILE_EXCLUSIVE = 32,     // create; fails when the name exists already (a link too)
    FILE_NO_FOLLOW = 64      // fails when the name is a symbolic link
};

enum class ESeekOrigin { Begin, Current, End };

// Plain descriptor calls, for holders that keep the descriptor themselves.
// OpenDescriptor gives -1 on failure; the others report success.
//
// Every file the programs open goes through OpenHostDescriptor (the game
// path resolved first by OpenDescriptor). It never waits: a file opened for
// reading must be a regular file, and a folder, a FIFO, a device or a socket
// in its place fails at once (errno EISDIR for a folder, ENODEV for the
// others, which DescribeError says in words). Written files may also be a
// device (/dev/null); a FIFO without a reader fails at once (ENXIO).
int OpenHostDescriptor(const std::string& hostPath, unsigned flags);
int OpenDescriptor(const char* path, unsigned flags);
// The same open as a C stream of fopen's mode ("rb", "wb", "r+b", "ab");
// null on failure, errno set.
std::FILE* OpenHostStream(const std::string& hostPath, const char* mode);
bool WriteDescriptor(int fd, const void* bytes, size_t count);
bool FlushDescriptor(int fd);
void CloseDescriptor(int fd);

// One open file; closed when the object goes. Not copyable, only movable.
class CFile {
public:
    CFile() = default;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;
    CFile(CFile&& other) noexcept;
    CFile& operator=(CFile&& other) noexcept;
    ~CFile();

    bool Open(const char* path, unsigned flags);
    void Close();
    bool IsOpen() const { return m_iFd >= 0; }

    // Byte counts transferred, -1 on failure. Short counts only at the end.
    int64_t Read(void* buffer, size_t count);
    int64_t Write(const void* bytes, size_t count);
    int64_t Seek(int64_t offset, ESeekOrigin origin);  // new position or -1
    int64_t Size() const;                              // -1 when not open
    bool Flush();

    int Descriptor() const { return m_iFd; }

private:
    int m_iFd = -1;
};

// Reads a whole file; false when it cannot be opened or read.
bool ReadWholeFile(const char* path, std::vector<uint8_t>& bytes);

}  // namespace ksos
