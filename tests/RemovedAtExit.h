#pragma once
// Files a test program writes into the temporary folder for its own use:
// each one is removed when the program ends, so that repeated runs do not
// fill the folder.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

inline const std::string& RemovedAtExit(const std::string& path)
{
    static std::vector<std::string> s_Paths;
    // Registered after the list exists, so it runs before the list goes.
    static const bool s_Registered = [] {
        std::atexit([] {
            std::error_code ignored;
            for (const std::string& written : s_Paths)
                std::filesystem::remove(written, ignored);
        });
        return true;
    }();
    (void)s_Registered;
    s_Paths.push_back(path);
    return path;
}
