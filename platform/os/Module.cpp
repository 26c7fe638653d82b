/*
 * Walks /proc/self/maps and merges the lines that belong to one file into one module record for
 * the caller's visitor. ForEachMapping parses the text in stack buffers, ForEachModule groups the
 * mappings, and FindModuleOfAddress and ReadableExtent are searches on top of these walks.
 * ReadMemory lets the kernel do the copying, so an unmapped address gives a failed call rather
 * than a signal.
 */
#include "platform/os/Module.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ksos {

namespace {

struct SMapping {
    uintptr_t uStart;
    uintptr_t uEnd;
    bool bReadable;
    // Valid only during the visit, because the next line overwrites the buffer; whoever keeps the
    // path must copy it.
    const char* pPath;  // into the line buffer; empty when anonymous
};

// Leaves p at the first character that is not a lower-case hex digit, so ParseMapping can check
// the separator: "7f00-8000" gives 0x7f00 and stops at '-'.
uintptr_t ParseHex(const char*& p) {
    uintptr_t value = 0;
    for (;; ++p) {
        const char c = *p;
        if (c >= '0' && c <= '9') value = value * 16 + static_cast<uintptr_t>(c - '0');
        else if (c >= 'a' && c <= 'f') value = value * 16 + static_cast<uintptr_t>(c - 'a' + 10);
        else break;
    }
    return value;
}

bool ParseMapping(const char* line, SMapping& mapping) {
    const char* p = line;
    mapping.uStart = ParseHex(p);
    if (*p++ != '-') return false;
    mapping.uEnd = ParseHex(p);
    if (*p++ != ' ') return false;
    mapping.bReadable = *p == 'r';
    // Skip permissions, offset, device and inode.
    for (int field = 0; field < 4; ++field) {
        while (*p && *p != ' ') ++p;
        while (*p == ' ') ++p;
    }
    // With no path on the line the loop above ends at the terminating zero, so pPath is then an
    // empty string, not null.
    mapping.pPath = p;
    return true;
}

// Streams the lines of /proc/self/maps to visit without heap; visit returns
// false to stop.
template <typename Visit>
bool ForEachMapping(Visit visit) {
    const int fd = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char chunk[4096];
    char line[MODULE_PATH_SIZE + 128];
    // Kept outside the read loop, since a line may be split between two chunks.
    size_t lineLength = 0;
    bool go = true;
    while (go) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        for (ssize_t i = 0; i < n && go; ++i) {
            if (chunk[i] != '\n') {
                // The tail of an overlong line is dropped; one byte stays free for the terminator.
                if (lineLength + 1 < sizeof line) line[lineLength++] = chunk[i];
                continue;
            }
            line[lineLength] = '\0';
            lineLength = 0;
            SMapping mapping;
            if (ParseMapping(line, mapping)) go = visit(mapping);
        }
    }
    ::close(fd);
    // True also when visit ended the walk early.
    return true;
}

// Cuts the text at size - 1 characters and always terminates it, so size must be at least 1.
void CopyText(char* target, size_t size, const char* source) {
    size_t i = 0;
    for (; i + 1 < size && source[i]; ++i) target[i] = source[i];
    target[i] = '\0';
}

// A module stays in current until a mapping of another file shows that it is complete; only then
// is it reported.
struct SModuleWalk {
    ModuleVisitor visit;
    void* context;
    SModuleInfo current;
    bool bHaveCurrent;
    bool bCurrentIsModule;  // false for a mapped data file
    // Set when visit asked to stop, so that the module still pending at the end is not reported
    // after that.
    bool bStopped;
};

// A module's first mapping holds its image header; a data file that the
// program maps (an archive, the locale tables) has none.
bool StartsWithImageHeader(const SMapping& mapping) {
    char magic[4];
    return mapping.bReadable && mapping.uEnd - mapping.uStart >= sizeof magic &&
           ReadMemory(reinterpret_cast<const void*>(mapping.uStart), magic, sizeof magic) &&
           std::memcmp(magic, "\x7f" "ELF", sizeof magic) == 0;
}

// Reports the pending module, or drops it silently if it is a data file. False only when visit
// asked to stop.
bool FlushModule(SModuleWalk& walk) {
    if (!walk.bHaveCurrent) return true;
    walk.bHaveCurrent = false;
    if (!walk.bCurrentIsModule) return true;
    if (!walk.visit(walk.current, walk.context)) {
        walk.bStopped = true;
        return false;
    }
    return true;
}

// write answers an unreadable source with an error instead of a signal, so the pipe tests and
// copies at once. Each step of at most 4096 bytes is read back before the next, which keeps the
// pipe from filling up and blocking the write.
bool ReadThroughPipe(const void* address, void* buffer, size_t count) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    bool ok = true;
    size_t done = 0;
    while (ok && done < count) {
        const size_t step = count - done < 4096 ? count - done : 4096;
        const ssize_t written = ::write(fds[1], static_cast<const char*>(address) + done, step);
        if (written <= 0) {
            ok = false;
            break;
        }
        ok = ::read(fds[0], static_cast<char*>(buffer) + done, static_cast<size_t>(written)) == written;
        done += static_cast<size_t>(written);
    }
    ::close(fds[0]);
    ::close(fds[1]);
    return ok;
}

}  // namespace

bool ForEachModule(ModuleVisitor visit, void* context) {
    SModuleWalk walk{visit, context, {}, false, false, false};
    const bool read = ForEachMapping([&walk](const SMapping& mapping) {
        // Anonymous memory and names such as [heap] do not start with a slash. They are passed
        // over without ending the current module.
        if (mapping.pPath[0] != '/') return true;
        if (walk.bHaveCurrent && std::strcmp(walk.current.szPath, mapping.pPath) == 0) {
            // The size spans gaps between mappings: 0x1000-0x2000 and 0x5000-0x6000 of one file
            // give 0x5000.
            walk.current.uSize = mapping.uEnd - walk.current.uBase;
            return true;
        }
        if (!FlushModule(walk)) return false;
        walk.current.uBase = mapping.uStart;
        walk.current.uSize = mapping.uEnd - mapping.uStart;
        CopyText(walk.current.szPath, sizeof walk.current.szPath, mapping.pPath);
        walk.bHaveCurrent = true;
        // Judged by the first mapping only; later mappings of the file hold other parts of it.
        walk.bCurrentIsModule = StartsWithImageHeader(mapping);
        return true;
    });
    // A module is reported when the next one begins, so the last is still pending here.
    if (!walk.bStopped) FlushModule(walk);
    return read;
}

bool FindModuleOfAddress(uintptr_t address, SModuleInfo& module) {
    struct SSearch {
        uintptr_t uAddress;
        SModuleInfo* pFound;
        bool bFound;
    } search{address, &module, false};
    // ModuleVisitor is a plain function pointer, so the lambda cannot capture and gets the search
    // through context.
    ForEachModule(
        [](const SModuleInfo& candidate, void* context) {
            auto* s = static_cast<SSearch*>(context);
            // The first test keeps the subtraction from wrapping, and no end address has to be
            // computed that could overflow.
            if (s->uAddress >= candidate.uBase && s->uAddress - candidate.uBase < candidate.uSize) {
                *s->pFound = candidate;
                s->bFound = true;
                return false;
            }
            return true;
        },
        &search);
    return search.bFound;
}

// Moves name past each separator in turn: "a/b\c.txt" gives "c.txt", a path ending in a slash
// gives an empty name, and so does null.
const char* FileNamePart(const char* path) {
    if (!path) return "";
    const char* name = path;
    for (const char* p = path; *p; ++p) {
        if (*p == '/' || *p == '\\') name = p + 1;
    }
    return name;
}

bool ExecutablePath(char* buffer, size_t size) {
    if (!buffer || size == 0) return false;
    // readlink writes no terminator, so one byte is held back for it.
    const ssize_t n = ::readlink("/proc/self/exe", buffer, size - 1);
    if (n <= 0) {
        buffer[0] = '\0';
        return false;
    }
    buffer[n] = '\0';
    return true;
}

uint32_t FileModificationTime(const char* path) {
    struct stat st;
    if (!path || ::stat(path, &st) != 0) return 0;
    return static_cast<uint32_t>(st.st_mtime);
}

bool ReadMemory(const void* address, void* buffer, size_t count) {
    if (count == 0) return true;
    iovec local{buffer, count};
    iovec remote{const_cast<void*>(address), count};
    const ssize_t n = ::process_vm_readv(::getpid(), &local, 1, &remote, 1, 0);
    // A range that is only partly readable gives a short count, which counts as failure.
    if (n == static_cast<ssize_t>(count)) return true;
    // These errors mean that the call itself is missing or forbidden and say nothing about the
    // address, so the pipe decides instead.
    if (n < 0 && (errno == ENOSYS || errno == EPERM)) return ReadThroughPipe(address, buffer, count);
    return false;
}

size_t ReadableExtent(const void* address) {
    const uintptr_t wanted = reinterpret_cast<uintptr_t>(address);
    uintptr_t runEnd = 0;
    bool inRun = false;
    ForEachMapping([&](const SMapping& mapping) {
        if (!inRun) {
            if (wanted >= mapping.uStart && wanted < mapping.uEnd) {
                if (!mapping.bReadable) return false;
                inRun = true;
                runEnd = mapping.uEnd;
            }
            return true;
        }
        // A gap or an unreadable mapping ends the run. With 0x1000-0x2000 and 0x2000-0x3000 both
        // readable, address 0x1800 yields 0x1800 bytes.
        if (mapping.uStart != runEnd || !mapping.bReadable) return false;
        runEnd = mapping.uEnd;
        return true;
    });
    return inRun ? runEnd - wanted : 0;
}

}  // namespace ksos
