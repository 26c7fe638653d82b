#pragma once
// All job lists of the game in one table by people and list id: the
// built-in default list (one WAIT) and go-to-target-and-check-in list of
// every settler type, and the lists of GameData\JobInfo.xml; with them the
// job-sound table of GameData\jobSoundList.xml. Built once when a world is
// created, read-only afterwards: settlers, roles and saved positions share
// the lists, and the other peoples share race 0's list where their graphics
// give no animation of their own.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "WorldCore/EntityTask.h"

class IConfigManager;

struct SJobSoundInfo
{
    int32_t m_iSound = 0;     // 0 none
    uint8_t m_byChance = 0;   // percent; 100 always
    uint8_t m_byFrame = 0;    // frame at which it plays
};

class CJobInfoMgr
{
public:
    static constexpr int RACE_COUNT = 4;
    static constexpr int LIST_COUNT = 242;
    static constexpr int JOB_DEFINE_COUNT = 316;
    static constexpr int SETTLER_TYPES = 60;
    static constexpr int CHECKIN_LIST_BASE = 60;
    static constexpr const char* JOB_INFO_FILE = "GameData\\JobInfo.xml";
    static constexpr const char* JOB_SOUND_FILE = "GameData\\jobSoundList.xml";

    // Reads both files of the installation. Names are looked up in the
    // symbols of the configuration manager. A missing file throws
    // CVHFileException cause 2, a malformed one cause 3.
    explicit CJobInfoMgr(const IConfigManager& symbols);
    // The same from the two files' texts.
    CJobInfoMgr(const IConfigManager& symbols, const char* jobInfo, size_t jobInfoSize, const char* jobSounds,
                size_t jobSoundsSize);
    CJobInfoMgr(const CJobInfoMgr&) = delete;
    CJobInfoMgr& operator=(const CJobInfoMgr&) = delete;

    // The list, null for none and for a race or id outside the table.
    const CJobList* GetJobList(int race, int listId) const;
    // The record of a job define; a zero record outside 0..315.
    void GetJobSound(int jobDefine, SJobSoundInfo& out) const;

    // Parts of the file appended to a list that another people shares
    // with race 0 (the data test refuses them: they change race 0's list).
    int GetSharedListAppends() const { return m_iSharedAppends; }

    // A part with its frame count and duration clamped to what a role can
    // count: 1..255 frames, a duration of 0 meaning the frame count.
    static CEntityTask MakePart(uint8_t task, uint8_t entity, uint8_t direction, int duration, int frameCount,
                                uint8_t trigger, int16_t x, int16_t y, int16_t job, bool visible, bool forward);

private:
    void BuildDefaultLists();
    void ReadJobInfo(const IConfigManager& symbols, const char* text, size_t size);
    void ReadJobSounds(const IConfigManager& symbols, const char* text, size_t size);
    CJobList* OwnList(int race, int listId);

    CJobList* m_apLists[RACE_COUNT][LIST_COUNT] = {};
    std::vector<std::unique_ptr<CJobList>> m_OwnedLists;
    SJobSoundInfo m_aSounds[JOB_DEFINE_COUNT] = {};
    int m_iSharedAppends = 0;
};

// The running world's job lists; null when no world exists.
extern CJobInfoMgr* g_pJobInfoMgr;
