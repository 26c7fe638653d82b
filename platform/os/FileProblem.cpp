/*
 * Turns the outcome of stat, access and a trial open into short phrases that can follow a file's
 * name in a message. Both checks return an empty string when they find nothing wrong. The answer
 * describes the moment of the check, so a later open can still fail.
 */
#include "platform/os/FileProblem.h"

#include "platform/os/File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ksos {

namespace {

// For "a/b" this gives "a", for "/b" it gives "/", and for a bare name "." so that stat always
// gets a usable folder.
std::string ParentFolder(const std::string& hostPath) {
    const size_t slash = hostPath.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : hostPath.substr(0, slash);
}

}  // namespace

std::string DescribeError(int error) {
    switch (error) {
    case ENOENT: return "does not exist";
    case EACCES:
    case EPERM: return "permission denied";
    case EISDIR: return "is a directory";
    case ENOTDIR: return "a part of the path is not a directory";
    case ENODEV: return "is not a regular file (a FIFO, a device or a socket)";
    case ENXIO: return "is a FIFO that nobody reads";
    case ENOSPC: return "no space left on device";
    case EROFS: return "read-only file system";
    default: return std::strerror(error);
    }
}

std::string DescribeReadProblem(const std::string& hostPath) {
    struct stat info {};
    if (::stat(hostPath.c_str(), &info) != 0) {
        return DescribeError(errno);
    }
    if (S_ISDIR(info.st_mode)) {
        return "is a directory";
    }
    // A trial open finds what stat does not report: missing read permission, or a FIFO, device or
    // socket, which OpenHostDescriptor refuses without waiting.
    const int fd = OpenHostDescriptor(hostPath, FILE_READ);
    if (fd < 0) {
        return DescribeError(errno);
    }
    CloseDescriptor(fd);
    return {};
}

std::string DescribeWriteProblem(const std::string& hostPath) {
    struct stat info {};
    // A failed stat is no problem here, since the file may be yet to be created.
    if (::stat(hostPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        return "is a directory";
    }
    const std::string folder = ParentFolder(hostPath);
    if (::stat(folder.c_str(), &info) != 0) {
        return "its folder " + folder + " " + DescribeError(errno);
    }
    if (!S_ISDIR(info.st_mode)) {
        return "its folder " + folder + " is not a directory";
    }
    if (::access(folder.c_str(), W_OK) != 0) {
        return "its folder " + folder + ": " + DescribeError(errno);
    }
    return {};
}

}  // namespace ksos
