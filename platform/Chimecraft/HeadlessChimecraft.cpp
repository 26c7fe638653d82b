/*
 * Keeps started samples in a table keyed by handle, and tells whether a sound still plays by
 * comparing its end time with a clock value instead of playing anything. Calls that start, change
 * or stop something append a line to the call log, while IsRunning, GetVolume and FindSample leave
 * no trace there. Lookups go through Running, which also drops a sample whose time is up. Samples
 * and playlists draw their handles from one counter, so a number names one or the other.
 */
#include "platform/Chimecraft/HeadlessChimecraft.h"

namespace
{
// Flags convert to int on the way in, so true is logged as 1 and false as 0.
std::string Text(int value)
{
    return std::to_string(value);
}
}  // namespace

int CHeadlessChimecraft::PlaySoundFromMemory(const uint8_t* data, const char* extension, uint32_t length, int volume,
                                             int balance, int frequency, bool loop)
{
    const int handle = m_iNextHandle++;
    Record("PlaySoundFromMemory " + std::string(extension ? extension : "") + " " + std::to_string(length) + " " +
           Text(volume) + " " + Text(balance) + " " + Text(frequency) + " " + Text(loop) + " -> " + Text(handle));
    // The end time is fixed here: at clock 0 with a duration of 300 it is 300, and a later
    // SetSampleDuration doesn't move it. Only the pointer to the image is kept, and the frequency
    // goes no further than the log line.
    m_Samples[handle] = SSample{data, length, volume, balance, loop, m_iClock + m_iDuration};
    return handle;
}

int CHeadlessChimecraft::PlaySoundFile(const std::string& path, int volume, int balance)
{
    const int handle = m_iNextHandle++;
    Record("PlaySoundFile " + path + " " + Text(volume) + " " + Text(balance) + " -> " + Text(handle));
    // A sample from a file has no image in memory, so its data is null and its length 0; the path
    // is found in the log alone.
    m_Samples[handle] = SSample{nullptr, 0, volume, balance, false, m_iClock + m_iDuration};
    return handle;
}

// Expired samples are removed when someone asks for them, not when the clock moves. The returned
// pointer holds until that sample is erased.
CHeadlessChimecraft::SSample* CHeadlessChimecraft::Running(int handle)
{
    auto found = m_Samples.find(handle);
    if (found == m_Samples.end())
        return nullptr;
    // The end itself counts as over: a sample ending at 300 runs at 299 and is gone at 300.
    if (!found->second.m_bLoop && m_iClock >= found->second.m_iEnd)
    {
        m_Samples.erase(found);
        return nullptr;
    }
    return &found->second;
}

const CHeadlessChimecraft::SSample* CHeadlessChimecraft::FindSample(int handle) const
{
    // The lookup may erase an expired entry, so even this const method can change the table.
    return const_cast<CHeadlessChimecraft*>(this)->Running(handle);
}

bool CHeadlessChimecraft::IsRunning(int handle)
{
    return Running(handle) != nullptr;
}

int CHeadlessChimecraft::GetVolume(int handle)
{
    const SSample* sample = Running(handle);
    return sample ? sample->m_iVolume : 0;
}

bool CHeadlessChimecraft::ChangeVolume(int handle, int volume)
{
    // Logged before the lookup, so a call about an ended handle still shows in the log although it
    // changes nothing.
    Record("ChangeVolume " + Text(handle) + " " + Text(volume));
    SSample* sample = Running(handle);
    if (sample)
        sample->m_iVolume = volume;
    return sample != nullptr;
}

bool CHeadlessChimecraft::ChangePan(int handle, int balance)
{
    Record("ChangePan " + Text(handle) + " " + Text(balance));
    SSample* sample = Running(handle);
    if (sample)
        sample->m_iBalance = balance;
    return sample != nullptr;
}

bool CHeadlessChimecraft::Fade(int handle, int volume, int milliseconds)
{
    // The stand-in reaches the target at once: nothing hears the way there.
    // A fade to silence ends the sample once its time has passed.
    Record("Fade " + Text(handle) + " " + Text(volume) + " " + Text(milliseconds));
    SSample* sample = Running(handle);
    if (!sample)
        return false;
    sample->m_iVolume = volume;
    // Running ignores the end time of a looped sample, so the loop flag must be cleared for the
    // fade to end it. At clock 300, a fade to 0 over 500 sets the end to 800. Any other target
    // leaves loop and end as they were.
    if (volume == 0)
    {
        sample->m_bLoop = false;
        sample->m_iEnd = m_iClock + milliseconds;
    }
    return true;
}

void CHeadlessChimecraft::StopSample(int handle)
{
    Record("StopSample " + Text(handle));
    m_Samples.erase(handle);
}

void CHeadlessChimecraft::StopPlayback()
{
    Record("StopPlayback");
    // The handle counter is not reset, so handles from before the stop can't come back for new
    // sounds.
    m_Samples.clear();
}

void CHeadlessChimecraft::PausePlayback(bool pause)
{
    Record("PausePlayback " + Text(pause));
}

void CHeadlessChimecraft::ChangeSoundVolume(int volume)
{
    Record("ChangeSoundVolume " + Text(volume));
}

void CHeadlessChimecraft::ChangeStreamVolume(int volume)
{
    Record("ChangeStreamVolume " + Text(volume));
}

void CHeadlessChimecraft::CreatePlaylists(int count)
{
    Record("CreatePlaylists " + Text(count));
    // The count is only logged; a playlist gets its entry when InitPlaylist or AddTitleToPlaylist
    // first uses its number.
    m_Playlists.clear();
}

void CHeadlessChimecraft::InitPlaylist(int playlist, int flags)
{
    Record("InitPlaylist " + Text(playlist) + " " + Text(flags));
    m_Playlists[playlist].clear();
}

void CHeadlessChimecraft::AddTitleToPlaylist(int playlist, const std::string& path, int fadeMilliseconds)
{
    Record("AddTitleToPlaylist " + Text(playlist) + " " + path + " " + Text(fadeMilliseconds));
    m_Playlists[playlist].push_back(path);
}

int CHeadlessChimecraft::StartPlaylist(int playlist, int volume)
{
    // The stream takes a handle but gets no entry in m_Samples, so the sample calls treat that
    // handle as not running.
    const int handle = m_iNextHandle++;
    Record("StartPlaylist " + Text(playlist) + " " + Text(volume) + " -> " + Text(handle));
    return handle;
}

void CHeadlessChimecraft::ChangePlaylist(int playlist, int volume)
{
    Record("ChangePlaylist " + Text(playlist) + " " + Text(volume));
}

void CHeadlessChimecraft::StopStreams()
{
    Record("StopStreams");
}
