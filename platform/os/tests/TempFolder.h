#pragma once
// A fresh folder for one test, made the current folder while the test runs
// and removed afterwards.

#include <unistd.h>

#include <filesystem>
#include <string>

class CTempFolder {
public:
    CTempFolder() {
        char pattern[] = "/tmp/ksos-test-XXXXXX";
        m_path = ::mkdtemp(pattern);
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(m_path);
    }
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;
    ~CTempFolder() {
        std::filesystem::current_path(m_previous);
        std::filesystem::remove_all(m_path);
    }

    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
    std::filesystem::path m_previous;
};
