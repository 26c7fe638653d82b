#pragma once
// A fresh folder for a test whose child process drops root's rights (or
// runs as another user): it must reach the folder whatever folder the clone
// and the temporary folder lie in. The folder is made under the first of
// the temporary folder and /tmp that every user can enter all the way from
// the root, with mode 0755.

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace ReachableFolder
{
// Whether every user may enter the folder and each folder above it.
inline bool EveryUserCanEnter(const std::filesystem::path& folder)
{
    std::error_code error;
    std::filesystem::path at = std::filesystem::absolute(folder, error);
    if (error)
        return false;
    for (;; at = at.parent_path())
    {
        struct stat info {};
        if (::stat(at.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || !(info.st_mode & S_IXOTH))
            return false;
        if (at == at.root_path())
            return true;
    }
}

// The new folder "ks-<name>-XXXXXX"; empty when none could be made.
inline std::filesystem::path Make(const std::string& name)
{
    std::error_code error;
    std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error || !EveryUserCanEnter(base))
        base = "/tmp";
    std::string pattern = (base / ("ks-" + name + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
        return {};
    ::chmod(pattern.c_str(), 0755);
    return pattern;
}
}  // namespace ReachableFolder
