/*
 * Lets callers name files with either slash and any ASCII letter case on a host whose file names
 * are case-sensitive, and does the file work on the paths found. ResolvePath is the centre: it
 * matches a path part by part against the disk, using a process-wide cache of folder listings
 * behind a mutex. Functions taking a C string path resolve it first, while OpenHostDescriptor,
 * OpenHostStream and IsSameFile expect a host path already resolved. Opening goes through
 * OpenHostDescriptor, which also refuses unsuitable file types, and CFile owns one descriptor so
 * obtained. Failures come back as false, -1, null or an empty result.
 */
#include "platform/os/File.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/os/WriteChannel.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

namespace ksos {

namespace {

// Separators next to each other, at the start or at the end yield empty parts: "\Data//a" gives
// "", "Data", "", "a". ResolvePath reads the empty first part as the mark of an absolute path. An
// empty input gives one empty part.
std::vector<std::string> SplitComponents(const char* gamePath) {
    std::vector<std::string> parts;
    std::string part;
    for (const char* p = gamePath; *p; ++p) {
        if (*p == '\\' || *p == '/') {
            parts.push_back(part);
            part.clear();
        } else {
            part += *p;
        }
    }
    parts.push_back(part);
    return parts;
}

bool Exists(const std::string& path) {
    struct stat st;
    // lstat does not follow links, so a link whose target is gone still counts as an existing name
    // and keeps its spelling.
    return ::lstat(path.c_str(), &st) == 0;
}

// ASCII letters only, so the result never depends on the host's locale.
char FoldCase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Works byte by byte; bytes outside A to Z, such as those of UTF-8 sequences, pass unchanged.
std::string FoldCase(const std::string& name) {
    std::string folded = name;
    for (char& c : folded) {
        c = FoldCase(c);
    }
    return folded;
}

// Folder listings by folder identity (device and inode), each with the
// change time it was listed at: a folder is listed again only when it has
// changed since, so resolving a path does not read every folder on it each
// time. Among names that differ only in letter case the first in name order
// wins, whatever order the host lists them in.
class CFolderCache {
public:
    // The real spelling of name in folder, or an empty string.
    std::string Find(const std::string& folder, const std::string& name) {
        // The change time is taken before the folder is listed. If the folder changes in between,
        // the stored time is the older one, so a later lookup sees a difference and lists again.
        struct stat st;
        if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            return std::string();
        }
        const SKey key{st.st_dev, st.st_ino};
        // Held through the listing as well, because the iterator and the map it points into must
        // not change under another thread.
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_folders.find(key);
        if (it == m_folders.end() || it->second.changed.tv_sec != st.st_mtim.tv_sec ||
            it->second.changed.tv_nsec != st.st_mtim.tv_nsec) {
            // A plain bound on memory: the cache is emptied, not trimmed, and refills on demand.
            // This invalidates the iterator, which is why it is assigned anew right after.
            if (m_folders.size() >= MAX_FOLDERS) {
                m_folders.clear();
            }
            // Serves both cases, a folder not yet known and one whose listing is out of date.
            it = m_folders.insert_or_assign(key, SFolder{st.st_mtim, List(folder)}).first;
        }
        const auto found = it->second.names.find(FoldCase(name));
        return found == it->second.names.end() ? std::string() : found->second;
    }

    void Clear() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_folders.clear();
    }

private:
    static constexpr size_t MAX_FOLDERS = 256;

    // Identity instead of path text lets different paths to one folder share an entry, and keeps
    // relative paths right after a change of working directory.
    struct SKey {
        dev_t device;
        ino_t inode;
        bool operator<(const SKey& other) const {
            return device != other.device ? device < other.device : inode < other.inode;
        }
    };
    struct SFolder {
        timespec changed;
        std::map<std::string, std::string> names;  // folded name -> real name
    };

    static std::map<std::string, std::string> List(const std::string& folder) {
        std::vector<std::string> names;
        if (DIR* dir = ::opendir(folder.c_str())) {
            while (const dirent* entry = ::readdir(dir)) {
                names.emplace_back(entry->d_name);
            }
            ::closedir(dir);
        }
        // emplace below keeps the first entry for a folded key, so the sort decides the winner: of
        // "Readme" and "README", the latter sorts first in byte order and is kept under "readme".
        std::sort(names.begin(), names.end());
        std::map<std::string, std::string> folded;
        for (const std::string& name : names) {
            folded.emplace(FoldCase(name), name);
        }
        return folded;
    }

    std::mutex m_mutex;
    std::map<SKey, SFolder> m_folders;
};

CFolderCache& FolderCache() {
    // Built on first use, so it is also ready for callers that run during static initialization.
    static CFolderCache cache;
    return cache;
}

// The spelling of name that exists in folder, or name itself.
std::string MatchInFolder(const std::string& folder, const std::string& name) {
    const std::string direct = folder.empty() ? name : folder + "/" + name;
    // An exact match wins over the cache and costs no listing; "." and ".." are never looked up.
    if (name.empty() || name == "." || name == ".." || Exists(direct)) {
        return name;
    }
    const std::string real = FolderCache().Find(folder.empty() ? "." : folder, name);
    // A name with no match is returned as asked, which is what lets a new file or folder be
    // created under the caller's spelling.
    return real.empty() ? name : real;
}

}  // namespace

// The whole name must match, ignoring ASCII case. '?' takes exactly one byte and '*' takes any
// run, even an empty one. A dot is an ordinary character, so "*.*" does not match "README".
bool WildcardMatch(const char* pattern, const char* name) {
    // Iterative match with one backtrack point for the last '*'.
    const char* starPattern = nullptr;
    const char* starName = nullptr;
    while (*name) {
        if (*pattern == '*') {
            starPattern = ++pattern;
            starName = name;
        } else if (*pattern == '?' ||
                   (*pattern && FoldCase(*pattern) == FoldCase(*name))) {
            ++pattern;
            ++name;
        } else if (starPattern) {
            // Lets the last '*' swallow one more character and tries again. With "a*b" and
            // "aXbYb", the 'b' first matches the middle one, the pattern ends too early, and the
            // retries move on until the final 'b' matches. Earlier stars need no retry.
            pattern = starPattern;
            name = ++starName;
        } else {
            return false;
        }
    }
    // The name is used up; stars left over match nothing, while other leftover characters make the
    // match fail.
    while (*pattern == '*') {
        ++pattern;
    }
    return *pattern == '\0';
}

void ClearPathCache() {
    FolderCache().Clear();
}

// Each part is matched inside the folder resolved so far. If the disk holds "data/Maps", then
// "DATA\maps\new.txt" becomes "data/Maps/new.txt" when no such file exists. Once a folder is
// missing, the parts after it keep their given spelling. Null and "" give an empty string, and
// trailing separators are dropped.
std::string ResolvePath(const char* gamePath) {
    if (!gamePath) {
        return std::string();
    }
    const std::vector<std::string> parts = SplitComponents(gamePath);
    // A leading separator makes an absolute host path.
    std::string result(parts.size() > 1 && parts[0].empty() ? 1 : 0, '/');
    for (const std::string& part : parts) {
        if (part.empty()) {
            continue;  // the leading, doubled or trailing separators
        }
        const std::string name = MatchInFolder(result, part);
        // The root already ends in a separator, and a relative path must not begin with one.
        if (!result.empty() && result.back() != '/') {
            result += '/';
        }
        result += name;
    }
    return result;
}

bool FileExists(const char* path) {
    struct stat st;
    return path && ::stat(ResolvePath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const char* path) {
    struct stat st;
    return path && ::stat(ResolvePath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool PathExists(const char* path) {
    struct stat st;
    return path && ::stat(ResolvePath(path).c_str(), &st) == 0;
}

// Creates only the last folder of the path; its parents must exist. A folder that is already there
// counts as success.
bool CreateDirectory(const char* path) {
    if (!path) {
        return false;
    }
    const std::string host = ResolvePath(path);
    if (::mkdir(host.c_str(), 0777) == 0) {
        return true;
    }
    return DirectoryExists(path);
}

bool DeleteFile(const char* path) {
    return path && ::unlink(ResolvePath(path).c_str()) == 0;
}

bool RemoveDirectory(const char* path) {
    return path && ::rmdir(ResolvePath(path).c_str()) == 0;
}

// The target is resolved too, so an existing file whose name differs only in letter case is the
// one replaced.
bool RenameFile(const char* from, const char* to) {
    return from && to && ::rename(ResolvePath(from).c_str(), ResolvePath(to).c_str()) == 0;
}

// Returns bare names of regular files in byte order, without the folder. Wildcards work only after
// the last separator: "Data\*.txt" resolves "Data" and matches "*.txt" inside it. A folder that
// cannot be opened gives an empty list.
std::vector<std::string> FindFiles(const char* pattern) {
    std::vector<std::string> names;
    if (!pattern) {
        return names;
    }
    const char* lastSeparator = nullptr;
    for (const char* p = pattern; *p; ++p) {
        if (*p == '\\' || *p == '/') {
            lastSeparator = p;
        }
    }
    const std::string folderPart = lastSeparator ? std::string(pattern, lastSeparator) : std::string();
    const char* namePattern = lastSeparator ? lastSeparator + 1 : pattern;
    std::string folder = lastSeparator ? ResolvePath(folderPart.empty() ? "/" : folderPart.c_str()) : ".";
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) {
        return names;
    }
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) {
            continue;
        }
        if (!WildcardMatch(namePattern, entry->d_name)) {
            continue;
        }
        struct stat st;
        const std::string full = folder + "/" + entry->d_name;
        // stat follows links, so a link to a regular file is listed, while folders and broken
        // links are left out.
        if (::stat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
            names.emplace_back(entry->d_name);
        }
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

// Compares identity, not text, so links to one file count as the same. Two missing files do not.
bool IsSameFile(const std::string& first, const std::string& second) {
    struct stat a {};
    struct stat b {};
    return ::stat(first.c_str(), &a) == 0 && ::stat(second.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

// Judges by the mode bits alone: 0444 is read-only, 0644 is not, whatever this process may do. A
// missing file gives false.
bool IsReadOnlyFile(const std::string& path) {
    struct stat info {};
    return ::stat(ResolvePath(path.c_str()).c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// Returns a descriptor the caller must close, or -1 with errno set.
int OpenHostDescriptor(const std::string& hostPath, unsigned flags) {
    if (hostPath.empty()) {
        errno = ENOENT;
        return -1;
    }
    int access = O_RDONLY;
    // The access modes are values, not bits to combine, so reading plus writing needs its own
    // case. With neither flag the file is opened for reading.
    if ((flags & FILE_READ) && (flags & FILE_WRITE)) {
        access = O_RDWR;
    } else if (flags & FILE_WRITE) {
        access = O_WRONLY;
    }
    // Never waiting for a FIFO's other end; the flag goes once the file is
    // known to be one we take.
    int options = O_CLOEXEC | O_NONBLOCK;
    if (flags & FILE_CREATE) options |= O_CREAT;
    if (flags & FILE_TRUNCATE) options |= O_TRUNC;
    if (flags & FILE_WRITE_THROUGH) options |= O_DSYNC;
    // An exclusive create never follows a link planted at the name.
    if (flags & FILE_EXCLUSIVE) options |= O_CREAT | O_EXCL | O_NOFOLLOW;
    if (flags & FILE_NO_FOLLOW) options |= O_NOFOLLOW;
    int fd;
    do {
        fd = ::open(hostPath.c_str(), access | options, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        return -1;
    }
    struct stat info {};
    int refused = 0;
    // Asks the open descriptor, not the path, so the answer concerns the very file opened even if
    // the name now leads elsewhere.
    if (::fstat(fd, &info) != 0) {
        refused = errno;
    } else if (S_ISDIR(info.st_mode)) {
        refused = EISDIR;
    } else if (!S_ISREG(info.st_mode)) {
        // Output may go to a device such as /dev/null or to a FIFO that is
        // read; nothing is read from one, nor from a socket.
        const bool writeOnly = (flags & FILE_WRITE) && !(flags & FILE_READ);
        if (!writeOnly || !(S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode))) {
            refused = ENODEV;
        }
    }
    if (refused == 0 && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        refused = errno;
    }
    if (refused != 0) {
        ::close(fd);
        // close may change errno, so the reason is put back after it.
        errno = refused;
        return -1;
    }
    return fd;
}

int OpenDescriptor(const char* path, unsigned flags) {
    if (!path || !*path) {
        errno = ENOENT;
        return -1;
    }
    return OpenHostDescriptor(ResolvePath(path), flags);
}

std::FILE* OpenHostStream(const std::string& hostPath, const char* mode) {
    if (!mode || !*mode) {
        errno = EINVAL;
        return nullptr;
    }
    const bool plus = std::strchr(mode, '+') != nullptr;
    unsigned flags = 0;
    // fdopen neither creates nor truncates, so those parts of the mode must become open flags
    // here. "r+" reads and writes but needs an existing file; "w+" creates or empties it.
    switch (mode[0]) {
    case 'r': flags = FILE_READ | (plus ? FILE_WRITE : 0u); break;
    case 'w': flags = FILE_WRITE | FILE_CREATE | FILE_TRUNCATE | (plus ? FILE_READ : 0u); break;
    case 'a': flags = FILE_WRITE | FILE_CREATE | (plus ? FILE_READ : 0u); break;
    default: errno = EINVAL; return nullptr;
    }
    const int fd = OpenHostDescriptor(hostPath, flags);
    if (fd < 0) {
        return nullptr;
    }
    std::FILE* stream = ::fdopen(fd, mode);
    if (!stream) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return nullptr;
    }
    // Puts the position at the end at once, so that it is right even before the first write.
    if (mode[0] == 'a' && std::fseek(stream, 0, SEEK_END) != 0) {
        std::fclose(stream);
        return nullptr;
    }
    return stream;
}

// Repeats after partial writes until all bytes are out. On false, some of them may already have
// been written.
bool WriteDescriptor(int fd, const void* bytes, size_t count) {
    if (fd < 0) {
        return false;
    }
    size_t done = 0;
    while (done < count) {
        const long n = ChannelWrite(fd, static_cast<const char*>(bytes) + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        // Zero counts as failure too; otherwise a channel that takes nothing would keep the loop
        // running forever.
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool FlushDescriptor(int fd) { return fd >= 0 && ::fsync(fd) == 0; }

void CloseDescriptor(int fd) {
    if (fd >= 0) {
        ::close(fd);
    }
}

// The source is left at -1, so the descriptor has one owner and is closed once.
CFile::CFile(CFile&& other) noexcept : m_iFd(other.m_iFd) { other.m_iFd = -1; }

CFile& CFile::operator=(CFile&& other) noexcept {
    // Without this test a self-move would close the descriptor and lose it.
    if (this != &other) {
        Close();
        m_iFd = other.m_iFd;
        other.m_iFd = -1;
    }
    return *this;
}

CFile::~CFile() { Close(); }

// Whatever was open is closed first, so after a failed Open the object holds no file.
bool CFile::Open(const char* path, unsigned flags) {
    Close();
    m_iFd = OpenDescriptor(path, flags);
    return m_iFd >= 0;
}

void CFile::Close() {
    CloseDescriptor(m_iFd);
    m_iFd = -1;
}

// Returns fewer bytes than asked only at the end of the file. An error gives -1 even when earlier
// rounds read something, and the file position has then already moved.
int64_t CFile::Read(void* buffer, size_t count) {
    if (m_iFd < 0) {
        return -1;
    }
    size_t done = 0;
    while (done < count) {
        const ssize_t n = ::read(m_iFd, static_cast<char*>(buffer) + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    return static_cast<int64_t>(done);
}

// All or nothing in its result: the full count or -1, never a partial count.
int64_t CFile::Write(const void* bytes, size_t count) {
    return WriteDescriptor(m_iFd, bytes, count) ? static_cast<int64_t>(count) : -1;
}

int64_t CFile::Seek(int64_t offset, ESeekOrigin origin) {
    if (m_iFd < 0) {
        return -1;
    }
    const int whence = origin == ESeekOrigin::Begin ? SEEK_SET : origin == ESeekOrigin::Current ? SEEK_CUR : SEEK_END;
    return ::lseek(m_iFd, offset, whence);
}

int64_t CFile::Size() const {
    struct stat st;
    if (m_iFd < 0 || ::fstat(m_iFd, &st) != 0) {
        return -1;
    }
    return st.st_size;
}

bool CFile::Flush() { return FlushDescriptor(m_iFd); }

bool ReadWholeFile(const char* path, std::vector<uint8_t>& bytes) {
    CFile file;
    if (!file.Open(path, FILE_READ)) {
        return false;
    }
    const int64_t size = file.Size();
    if (size < 0) {
        return false;
    }
    bytes.resize(static_cast<size_t>(size));
    // A file that shrank after Size gives a short read and thus false; bytes added since are not
    // read. An empty file succeeds with an empty vector. On false the vector may already be
    // resized.
    return file.Read(bytes.data(), bytes.size()) == size;
}

}  // namespace ksos
