#pragma once
// Frame grabs: each a 5-5-5 bitmap of the frame the window shows, named
// Grab/frame000000.bmp, frame000001.bmp, … by a counter that only grows.
// A name that exists already is passed over; any other failure to create
// a file ends the grabbing: one trace line, no file, nothing grabbed after.

#include <cstdint>
#include <string>

class CFrameBuffer;

class CFrameGrab
{
public:
    // folder: where the grabs go, made when missing.
    explicit CFrameGrab(std::string folder) : m_Folder(std::move(folder)) {}

    // Writes the next grab; false (and grabbing off) on a failure.
    bool Save(const CFrameBuffer& frame);
    bool IsOn() const { return m_bOn; }
    uint32_t GetCounter() const { return m_uCounter; }
    // The path of the last grab written.
    const std::string& GetLastPath() const { return m_LastPath; }

    static std::string NameOf(uint32_t counter);

private:
    std::string m_Folder;
    uint32_t m_uCounter = 0;
    bool m_bOn = true;
    std::string m_LastPath;
};
