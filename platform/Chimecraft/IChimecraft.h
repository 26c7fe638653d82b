#pragma once
// The sound library: samples from memory and from files, their volume
// (0..127), balance (0 left .. 127 right) and fades, and the streamed music
// as playlists of titles. Handles are above 0 and never 0 for a sound that
// plays; a call about a handle that is not running does nothing.
//
// Reached through g_pChimecraft, which is null when the machine has no
// sound: callers then make no call and the game is silent.

#include <cstdint>
#include <string>

class IChimecraft
{
public:
    virtual ~IChimecraft() = default;

    // A sample image (its format named by its extension, ".wav") played at
    // a volume and balance; the image must stay valid while it plays.
    virtual int PlaySoundFromMemory(const uint8_t* data, const char* extension, uint32_t length, int volume,
                                    int balance, int frequency, bool loop) = 0;
    virtual int PlaySoundFile(const std::string& path, int volume, int balance) = 0;
    virtual bool IsRunning(int handle) = 0;
    virtual int GetVolume(int handle) = 0;
    virtual bool ChangeVolume(int handle, int volume) = 0;
    virtual bool ChangePan(int handle, int balance) = 0;
    // Moves the sound's volume to the target over the time in milliseconds.
    virtual bool Fade(int handle, int volume, int milliseconds) = 0;
    virtual void StopSample(int handle) = 0;
    // Stops every sample.
    virtual void StopPlayback() = 0;
    virtual void PausePlayback(bool pause) = 0;

    // The level of every sample and of the streams, 0..127.
    virtual void ChangeSoundVolume(int volume) = 0;
    virtual void ChangeStreamVolume(int volume) = 0;

    virtual void CreatePlaylists(int count) = 0;
    virtual void InitPlaylist(int playlist, int flags) = 0;
    virtual void AddTitleToPlaylist(int playlist, const std::string& path, int fadeMilliseconds) = 0;
    // Plays the playlist title after title; the handle of the stream.
    virtual int StartPlaylist(int playlist, int volume) = 0;
    virtual void ChangePlaylist(int playlist, int volume) = 0;
    virtual void StopStreams() = 0;
};

extern IChimecraft* g_pChimecraft;
