#pragma once
// The sound library of a machine without sound output: it keeps every
// call as a line of text, hands out handles counting up from 1 (never one
// twice), and lets each sample run for a fixed time on a clock that the
// caller moves, so that a sound can be seen to end. A fade reaches its
// volume at once; a fade to 0 ends the sample when its time has passed.

#include "platform/Chimecraft/IChimecraft.h"

#include <map>
#include <string>
#include <vector>

class CHeadlessChimecraft final : public IChimecraft
{
public:
    struct SSample
    {
        const uint8_t* m_pData = nullptr;
        uint32_t m_uLength = 0;
        int m_iVolume = 0;
        int m_iBalance = 0;
        bool m_bLoop = false;
        int64_t m_iEnd = 0;  // clock time the sample stops; looped ones never do
    };

    int PlaySoundFromMemory(const uint8_t* data, const char* extension, uint32_t length, int volume, int balance,
                            int frequency, bool loop) override;
    int PlaySoundFile(const std::string& path, int volume, int balance) override;
    bool IsRunning(int handle) override;
    int GetVolume(int handle) override;
    bool ChangeVolume(int handle, int volume) override;
    bool ChangePan(int handle, int balance) override;
    bool Fade(int handle, int volume, int milliseconds) override;
    void StopSample(int handle) override;
    void StopPlayback() override;
    void PausePlayback(bool pause) override;
    void ChangeSoundVolume(int volume) override;
    void ChangeStreamVolume(int volume) override;
    void CreatePlaylists(int count) override;
    void InitPlaylist(int playlist, int flags) override;
    void AddTitleToPlaylist(int playlist, const std::string& path, int fadeMilliseconds) override;
    int StartPlaylist(int playlist, int volume) override;
    void ChangePlaylist(int playlist, int volume) override;
    void StopStreams() override;

    // The clock in milliseconds and how long an unlooped sample runs.
    void SetClock(int64_t milliseconds) { m_iClock = milliseconds; }
    void SetSampleDuration(int64_t milliseconds) { m_iDuration = milliseconds; }

    const std::vector<std::string>& GetCalls() const { return m_Calls; }
    void ClearCalls() { m_Calls.clear(); }
    // The running sample of a handle, or null.
    const SSample* FindSample(int handle) const;
    // The titles of each playlist, as added.
    const std::map<int, std::vector<std::string>>& GetPlaylists() const { return m_Playlists; }

private:
    SSample* Running(int handle);
    void Record(std::string line) { m_Calls.push_back(std::move(line)); }

    std::vector<std::string> m_Calls;
    std::map<int, SSample> m_Samples;
    std::map<int, std::vector<std::string>> m_Playlists;
    int m_iNextHandle = 1;
    int64_t m_iClock = 0;
    int64_t m_iDuration = 1000;
};
