/*
 * Fills a table of job lists, indexed by race and list id, and a table of sounds indexed by job
 * define. Both constructors run the same three steps: built-in lists first, then the parts of the
 * job file, then the sounds. File parts are appended to whatever list the table already holds, so
 * that order decides what a list contains. The table holds plain pointers, and several races may
 * point at one list; the lists themselves belong to m_OwnedLists. After construction, GetJobList
 * and GetJobSound just look up and answer bad indices with null or an empty record.
 */
#include "Units/Settler/JobInfoMgr.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "BaseLib/ConfigManager.h"
#include "BaseLib/DefineTranslator.h"
#include "BaseLib/ServiceSlot.h"
#include "BaseLib/XmlParser.h"
#include "WorldCore/IGfxFrameCounts.h"
#include "Units/Settler/SettlerServices.h"
#include "Units/Settler/SettlerTrace.h"

// The constructors here do not set this pointer. CPioneerRole::StartList tests it for null before
// asking for a list.
CJobInfoMgr* g_pJobInfoMgr = nullptr;

namespace
{
constexpr uint8_t TASK_GO_TO_TARGET = 10;
constexpr uint8_t TASK_CHECKIN = 24;

int Translate(const char* name)
{
    return CDefineTranslator::GetInstance()->Translate(name);
}

int FrameCount(int race, int job)
{
    return Service<IGfxFrameCounts>().GetSettlerFrameCount(race, job);
}

// Text that does not start with a number counts as 0, which has a meaning of its own for some
// fields: a duration of 0 becomes the frame count and a sound chance of 0 becomes 100 percent.
int Number(pugi::xml_node element)
{
    return std::atoi(GetXmlText(element));
}
}  // namespace

CJobInfoMgr::CJobInfoMgr(const IConfigManager& symbols)
{
    // The defaults must be in place before the file is read. The other way round, a list that race
    // 0 already had from the file would get no default part, and the other races would be pointed
    // at race 0's list in place of their own.
    BuildDefaultLists();
    size_t size = 0;
    const std::unique_ptr<char[]> jobInfo = LoadXmlFileBuffer(JOB_INFO_FILE, size);
    ReadJobInfo(symbols, jobInfo.get(), size);
    const std::unique_ptr<char[]> sounds = LoadXmlFileBuffer(JOB_SOUND_FILE, size);
    ReadJobSounds(symbols, sounds.get(), size);
}

CJobInfoMgr::CJobInfoMgr(const IConfigManager& symbols, const char* jobInfo, size_t jobInfoSize,
                         const char* jobSounds, size_t jobSoundsSize)
{
    BuildDefaultLists();
    ReadJobInfo(symbols, jobInfo, jobInfoSize);
    ReadJobSounds(symbols, jobSounds, jobSoundsSize);
}

CEntityTask CJobInfoMgr::MakePart(uint8_t task, uint8_t entity, uint8_t direction, int duration, int frameCount,
                                  uint8_t trigger, int16_t x, int16_t y, int16_t job, bool visible, bool forward)
{
    CEntityTask part;
    part.m_byTask = task;
    part.m_byEntity = entity;
    part.m_byDirection = direction;
    // A frame count of 0 would divide a walk step by zero and never end an
    // animation; the graphics' own limit is one byte.
    part.m_byFrameCount = uint8_t(std::clamp(frameCount, 1, 255));
    // Uses the frame count after clamping, so the duration is 1..255 too. A frameCount of 300 with
    // duration 0 gives 255 for both; a duration of -5 gives 1.
    part.m_byDuration = uint8_t(duration == 0 ? part.m_byFrameCount : std::clamp(duration, 1, 255));
    part.m_byTrigger = trigger;
    part.m_sX = x;
    part.m_sY = y;
    part.m_sJob = job;
    part.m_bVisible = visible;
    part.m_bForward = forward;
    return part;
}

// The list is allocated on its own, so pointers in the table stay valid when m_OwnedLists grows.
// The table entry is overwritten without a look at its old value; callers come here when race 0 or
// this race has no list yet.
CJobList* CJobInfoMgr::OwnList(int race, int listId)
{
    m_OwnedLists.push_back(std::make_unique<CJobList>());
    CJobList* list = m_OwnedLists.back().get();
    m_apLists[race][listId] = list;
    return list;
}

void CJobInfoMgr::BuildDefaultLists()
{
    IGfxSpriteIndex& sprites = Service<IGfxSpriteIndex>();
    for (int race = 0; race < RACE_COUNT; ++race)
    {
        for (int type = 1; type <= SETTLER_TYPES; ++type)
        {
            const int job = sprites.GetFirstSpriteIndex(race, type);
            // Race 0 is visited first, so its list, once made, serves the other races as well,
            // with race 0's job and frame count. A race gets a list of its own only where race 0
            // has none and the race itself has a sprite. For race 0 without a sprite the entry
            // stays null.
            if (job == 0 || m_apLists[0][type] != nullptr)
            {
                m_apLists[race][type] = m_apLists[0][type];
                continue;
            }
            OwnList(race, type)->push_back(MakePart(CEntityTask::WAIT, 0, CEntityTask::NO_DIRECTION, 1,
                                                    FrameCount(race, job), 0, 0, 0, int16_t(job), true, true));
        }
    }
    // Type n goes to id 60 + n, so these lists take ids 61 to 119. The loop above filled 1 to 60,
    // and the two ranges do not overlap.
    for (int type = 1; type < SETTLER_TYPES; ++type)
    {
        const int id = CHECKIN_LIST_BASE + type;
        for (int race = 0; race < RACE_COUNT; ++race)
        {
            const int job = sprites.GetFirstSpriteIndex(race, type);
            if (job == 0 || m_apLists[0][id] != nullptr)
            {
                m_apLists[race][id] = m_apLists[0][id];
                continue;
            }
            const int frames = FrameCount(race, job);
            CJobList* list = OwnList(race, id);
            list->push_back(MakePart(TASK_GO_TO_TARGET, 0, 1, 255, frames, 0, 0, 0, int16_t(job), true, true));
            // The walk to the target comes first and the check-in second, both with the job and
            // frame count of the type's first sprite.
            list->push_back(MakePart(TASK_CHECKIN, 0, 1, 255, frames, 0, 0, 0, int16_t(job), true, false));
        }
    }
}

void CJobInfoMgr::ReadJobInfo(const IConfigManager& symbols, const char* text, size_t size)
{
    CXmlParser parser;
    parser.Parse(text, size, JOB_INFO_FILE);
    for (pugi::xml_node raceElement : parser.GetRoot().children())
    {
        if (raceElement.type() != pugi::node_element)
            continue;
        const char* raceName = GetXmlAttribute(raceElement, "id");
        int race = Translate(raceName);
        // A result of 0 is race 0 itself only under the name RACE_ROMAN. Under another name it is
        // traced, and the element's lists are still read for race 0.
        if (race == 0 && std::string(raceName) != "RACE_ROMAN")
            SettlerTrace("This race define: %s used in JobInfo.xml but isn't part of KZ_Defines", raceName);
        // The race indexes m_apLists directly further down, so a value outside 0..3 has to be
        // dropped here with all its lists.
        if (race < 0 || race >= RACE_COUNT)
        {
            SettlerTrace("JobInfo.xml: race %s outside the table, skipped", raceName);
            continue;
        }
        for (pugi::xml_node listElement : raceElement.children())
        {
            if (listElement.type() != pugi::node_element)
                continue;
            const char* listName = GetXmlAttribute(listElement, "id");
            const int listId = symbols.GetDefineValue(listName);
            if (listId < 0 || listId >= LIST_COUNT)
            {
                SettlerTrace("This job list define: %s used in JobInfo.xml but isn't part of KZ_AnimListDefines",
                             listName);
                continue;
            }
            for (pugi::xml_node partElement : listElement.children())
            {
                if (partElement.type() != pugi::node_element)
                    continue;
                const char* jobName = GetXmlText(GetXmlChild(partElement, "jobPart", 0));
                const int job = symbols.GetDefineValue(jobName);
                if (job < 0 || job >= JOB_DEFINE_COUNT)
                {
                    SettlerTrace("This job define: %s used in JobInfo.xml but isn't part of SettlerDefines", jobName);
                    continue;
                }
                const int dir = Number(GetXmlChild(partElement, "dir", 0));
                const int frames = FrameCount(race, job);
                // The trace does not stop the part: it is still added, and MakePart raises a count
                // of 0 to 1.
                if (frames <= 1)
                    SettlerTrace("There is a problem with the graphic of %s job define: %s", raceName, jobName);
                const pugi::xml_node entityElement = GetXmlChild(partElement, "entity", 0);
                // A part without an entity element gets 0, and a negative define value is raised
                // to 0 below, since the field is an unsigned byte.
                const int entity = entityElement ? symbols.GetDefineValue(GetXmlText(entityElement)) : 0;
                const CEntityTask part = MakePart(
                    uint8_t(Translate(GetXmlText(GetXmlChild(partElement, "task", 0)))), uint8_t(std::max(entity, 0)),
                    uint8_t(dir < 0 ? CEntityTask::NO_DIRECTION : dir), Number(GetXmlChild(partElement, "duration", 0)),
                    frames, uint8_t(Translate(GetXmlText(GetXmlChild(partElement, "trigger", 0)))),
                    int16_t(Number(GetXmlChild(partElement, "x", 0))), int16_t(Number(GetXmlChild(partElement, "y", 0))),
                    int16_t(job), Number(GetXmlChild(partElement, "visible", 0)) != 0,
                    Number(GetXmlChild(partElement, "forward", 0)) != 0);
                // A part goes to the end of the list, so a type's list that has parts in the file
                // still starts with its default WAIT. Sharing is recognised by comparing pointers
                // with race 0's entry; the null case is handled before it, so two empty entries do
                // not count as shared.
                CJobList* existing = m_apLists[race][listId];
                if (existing == nullptr)
                    existing = OwnList(race, listId);
                else if (race != 0 && existing == m_apLists[0][listId])
                    ++m_iSharedAppends;
                existing->push_back(part);
            }
        }
    }
}

void CJobInfoMgr::ReadJobSounds(const IConfigManager& symbols, const char* text, size_t size)
{
    // Jobs the file does not name keep this empty record: sound 0, chance 0.
    std::fill(std::begin(m_aSounds), std::end(m_aSounds), SJobSoundInfo{});
    CXmlParser parser;
    parser.Parse(text, size, JOB_SOUND_FILE);
    for (pugi::xml_node element : parser.GetRoot().children())
    {
        if (element.type() != pugi::node_element)
            continue;
        const char* jobName = GetXmlAttribute(element, "id");
        const int job = symbols.GetDefineValue(jobName);
        if (job < 0 || job >= JOB_DEFINE_COUNT)
        {
            SettlerTrace("jobSoundList.xml: job define %s unknown, skipped", jobName);
            continue;
        }
        const pugi::xml_node sound = GetXmlChild(element, "sound", 0);
        // If the file names a job twice, the later element overwrites the record of the earlier
        // one.
        SJobSoundInfo& record = m_aSounds[job];
        record.m_iSound = std::max(symbols.GetDefineValue(GetXmlAttribute(sound, "id")), 0);
        record.m_byFrame = uint8_t(Number(GetXmlChild(sound, "frame", 0)));
        const int chance = Number(GetXmlChild(sound, "random", 0));
        // A chance of 0 means the sound always plays; other values are held to 1..100, so 250
        // becomes 100 and -3 becomes 1.
        record.m_byChance = uint8_t(chance == 0 ? 100 : std::clamp(chance, 1, 100));
    }
}

const CJobList* CJobInfoMgr::GetJobList(int race, int listId) const
{
    if (race < 0 || race >= RACE_COUNT || listId < 0 || listId >= LIST_COUNT)
        return nullptr;
    return m_apLists[race][listId];
}

void CJobInfoMgr::GetJobSound(int jobDefine, SJobSoundInfo& out) const
{
    out = jobDefine >= 0 && jobDefine < JOB_DEFINE_COUNT ? m_aSounds[jobDefine] : SJobSoundInfo{};
}
