/*
 * Checks the job table and the settler values, first over small XML texts written in the tests and
 * then over the bundled data files. Build parses job and sound text into a CJobInfoMgr while two
 * stub services supply frame counts and standing animations, so a stub must be changed before
 * Build runs. LoadSettlerValues instead fills a table shared by the whole program, which
 * GetSettlerTypeInfo, GetSquadLeaderBonus and GetSettlerCategory read. Bad names show up in the
 * trace log, whose count runs on from test to test, so the tests compare it with a value taken
 * just before.
 */
#include "Units/Settler/tests/SettlerFixture.h"
#include "BaseLib/DataRefusedException.h"

#include "Units/Settler/SettlerTypeInfo.h"
#include "libs/support/VHFileException.h"

namespace
{
// The job table over a small file, with the test's frame counts and
// standing animations installed.
class JobInfoTest : public testing::Test
{
protected:
    // The manager gets bare pointers into the two strings. When a caller passes a literal, the
    // string dies at the end of that statement, so the tests depend on all parsing being done
    // inside the constructor. The default sound text is an empty root element, which leaves the
    // sound table without entries.
    std::unique_ptr<CJobInfoMgr> Build(const std::string& jobs, const std::string& sounds = "<s/>")
    {
        return std::make_unique<CJobInfoMgr>(SettlerSymbols(), jobs.data(), jobs.size(), sounds.data(), sounds.size());
    }

    CSettlerFrameCounts m_Frames;
    CSettlerSprites m_Sprites;
    // The slots are declared after the stubs they point to. Members are destroyed in reverse
    // order, so the services are taken out before the stubs die.
    TScopedService<IGfxFrameCounts> m_FramesSlot{&m_Frames};
    TScopedService<IGfxSpriteIndex> m_SpritesSlot{&m_Sprites};
};

TEST_F(JobInfoTest, DefaultListsAreSharedWithRaceZeroUnlessRaceZeroHasNone)
{
    m_Sprites.m_aiOverride[0][7] = 0;  // no Roman standing animation for type 7
    // Race 1 has an animation of its own here, so its list for type 7 has to be built separately
    // instead of borrowed from race 0.
    m_Sprites.m_aiOverride[1][7] = 7;
    const auto jobs = Build("<j/>");
    // This compares pointers: both races answer with the very same list object, not merely with
    // equal contents.
    EXPECT_EQ(jobs->GetJobList(1, 5), jobs->GetJobList(0, 5));
    ASSERT_NE(jobs->GetJobList(1, 7), nullptr);
    EXPECT_EQ(jobs->GetJobList(0, 7), nullptr);
    const CEntityTask& wait = jobs->GetJobList(1, 7)->front();
    EXPECT_EQ(wait.m_byTask, CEntityTask::WAIT);
    EXPECT_EQ(wait.m_sJob, 7);
    // 255 is direction -1 stored in an unsigned byte, meaning that the part names no direction.
    EXPECT_EQ(wait.m_byDirection, 255);
    EXPECT_EQ(wait.m_byDuration, 1);
    EXPECT_EQ(wait.m_byFrameCount, 12);
    EXPECT_TRUE(wait.m_bVisible && wait.m_bForward);
}

TEST_F(JobInfoTest, CheckInListIsGoToTargetThenCheckInWithForwardClear)
{
    const auto jobs = Build("<j/>");
    // The check-in list of a type has the id type + 60, so 63 belongs to type 3 and 120 would
    // belong to type 60.
    const CJobList* list = jobs->GetJobList(0, 63);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[0].m_byTask, 10);
    EXPECT_TRUE((*list)[0].m_bForward);
    EXPECT_EQ((*list)[1].m_byTask, 24);
    EXPECT_FALSE((*list)[1].m_bForward);
    EXPECT_EQ((*list)[1].m_byDirection, 1);
    // 255 marks an untimed part: it does not end by a countdown.
    EXPECT_EQ((*list)[1].m_byDuration, 255);
    // Type 60 has no check-in list; ids past the table answer null.
    EXPECT_EQ(jobs->GetJobList(0, 120), nullptr);
    EXPECT_EQ(jobs->GetJobList(0, 242), nullptr);
    // Races run from 0 to 3, so 4 and -1 are the nearest values outside on either side. Both must
    // answer null without reading the table.
    EXPECT_EQ(jobs->GetJobList(4, 1), nullptr);
    EXPECT_EQ(jobs->GetJobList(-1, 1), nullptr);
}

TEST_F(JobInfoTest, PartsTakeTheirValuesAndDefaults)
{
    // The first part leaves out duration and forward and names an unknown entity, to show the
    // defaults. The second gives a duration, a trigger and forward, to show that values in the
    // file win.
    const auto jobs = Build(R"(<j><r id="RACE_VIKING"><l id="JOBLIST_BUILDER_WORK">
        <p><jobPart>WORK_002</jobPart><task>CEntityTask::WORK</task><dir>-1</dir><entity>NOT_A_SYMBOL</entity>
           <x>-3</x><y>4</y><visible>1</visible></p>
        <p><jobPart>WORK_001</jobPart><task>CEntityTask::GO_TO_POS</task><dir>2</dir><duration>40</duration>
           <trigger>TRIGGER_MILLER_WORK</trigger><forward>1</forward></p>
      </l></r></j>)");
    const CJobList* list = jobs->GetJobList(1, 137);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->size(), 2u);
    const CEntityTask& work = (*list)[0];
    EXPECT_EQ(work.m_byTask, 16);
    EXPECT_EQ(work.m_byDirection, 255);
    EXPECT_EQ(work.m_byFrameCount, 20);
    EXPECT_EQ(work.m_byDuration, 20);  // no duration: the frame count
    // An entity name that is not a symbol ends up as 0, and the part is still kept.
    EXPECT_EQ(work.m_byEntity, 0);
    EXPECT_EQ(work.m_sX, -3);
    EXPECT_EQ(work.m_sY, 4);
    EXPECT_TRUE(work.m_bVisible);
    EXPECT_FALSE(work.m_bForward);
    const CEntityTask& go = (*list)[1];
    EXPECT_EQ(go.m_byDuration, 40);
    EXPECT_EQ(go.m_byTrigger, 3);
    EXPECT_EQ(go.m_byDirection, 2);
    // A list read for race 1 stays with race 1. Unlike the default lists, it is not visible
    // through another race.
    EXPECT_EQ(jobs->GetJobList(0, 137), nullptr);
}

TEST_F(JobInfoTest, UnknownNamesAreSkippedWithATrace)
{
    struct SCase
    {
        const char* m_pText;
        const char* m_pTrace;
    };
    const SCase cases[] = {
        {R"(<j><r id="RACE_ROMAN"><l id="NO_SUCH_LIST"><p><jobPart>WORK_001</jobPart></p></l></r></j>)",
         "This job list define: NO_SUCH_LIST used in JobInfo.xml but isn't part of KZ_AnimListDefines"},
        {R"(<j><r id="RACE_ROMAN"><l id="JOBLIST_BUILDER_WORK"><p><jobPart>NO_JOB</jobPart></p></l></r></j>)",
         "This job define: NO_JOB used in JobInfo.xml but isn't part of SettlerDefines"},
    };
    for (const SCase& c : cases)
    {
        // Taken anew in each round, because the log keeps counting across cases.
        const int before = GetSettlerTraceLog().m_iCount;
        const auto jobs = Build(c.m_pText);
        EXPECT_EQ(GetSettlerTraceLog().m_iCount, before + 1) << c.m_pText;
        EXPECT_STREQ(GetSettlerTraceLog().m_szLast, c.m_pTrace);
        // In the second case the list name is known and only its single part is dropped. The
        // answer is still null, not an empty list, so callers may call front() on any list they
        // get.
        EXPECT_EQ(jobs->GetJobList(0, 137), nullptr);
    }
}

TEST_F(JobInfoTest, FrameCountsBelowOneAreClampedAndOneIsTraced)
{
    // Every graphic now reports a single frame, which the table accepts but traces as a likely
    // fault in the graphics.
    m_Frames.m_iOverride = 1;
    const int before = GetSettlerTraceLog().m_iCount;
    auto jobs = Build(R"(<j><r id="RACE_ROMAN"><l id="JOBLIST_BUILDER_WORK">
        <p><jobPart>WORK_001</jobPart><task>CEntityTask::WORK</task><dir>0</dir></p></l></r></j>)");
    EXPECT_EQ(GetSettlerTraceLog().m_iCount, before + 1);
    EXPECT_STREQ(GetSettlerTraceLog().m_szLast, "There is a problem with the graphic of RACE_ROMAN job define: WORK_001");
    // The fourth argument is the duration and the fifth the frame count. Both are 0 here: the
    // count is raised to 1, and the missing duration then takes that 1.
    EXPECT_EQ(CJobInfoMgr::MakePart(16, 0, 0, 0, 0, 0, 0, 0, 1, true, true).m_byFrameCount, 1);
    EXPECT_EQ(CJobInfoMgr::MakePart(16, 0, 0, 0, 0, 0, 0, 0, 1, true, true).m_byDuration, 1);
    // 300 does not fit the byte. It is held at 255, where a plain cast would have left 300 - 256 =
    // 44.
    EXPECT_EQ(CJobInfoMgr::MakePart(16, 0, 0, 0, 300, 0, 0, 0, 1, true, true).m_byFrameCount, 255);
}

TEST_F(JobInfoTest, JobSoundsTakeFrameAndChanceWithOneHundredByDefault)
{
    const auto jobs = Build("<j/>", R"(<s>
        <e id="WORK_001"><sound id="SOUND_BUILD_HAMMER"><frame>3</frame></sound></e>
        <e id="WORK_002"><sound id="SOUND_BUILD_DIG"><frame>5</frame><random>80</random></sound></e>
        <e id="NO_JOB"><sound id="SOUND_BUILD_DIG"/></e>
        <e id="WORK_003"><sound id="NO_SOUND_NAME"><frame>1</frame></sound></e></s>)");
    // One object serves all the calls on purpose. It still holds sound 4 when job 123 is asked
    // for, so reading 0 there proves that the answer is overwritten and not left over.
    SJobSoundInfo sound;
    jobs->GetJobSound(121, sound);
    EXPECT_EQ(sound.m_iSound, 5);
    EXPECT_EQ(sound.m_byFrame, 3);
    EXPECT_EQ(sound.m_byChance, 100);
    jobs->GetJobSound(122, sound);
    EXPECT_EQ(sound.m_iSound, 4);
    EXPECT_EQ(sound.m_byChance, 80);
    jobs->GetJobSound(123, sound);
    EXPECT_EQ(sound.m_iSound, 0);
    jobs->GetJobSound(316, sound);
    EXPECT_EQ(sound.m_iSound, 0);
    jobs->GetJobSound(-1, sound);
    EXPECT_EQ(sound.m_iSound, 0);
}

TEST_F(JobInfoTest, MalformedFilesThrowReadErrors)
{
    // The first text breaks off inside the job file. The second has a good job file and breaks off
    // in the sound file, so both parsers are covered.
    EXPECT_THROW(Build("<j><r>"), CVHFileException);
    EXPECT_THROW(Build("<j/>", "<s><e>"), CVHFileException);
}

// The bundled data, read through the real readers.
class BundledJobDataTest : public JobInfoTest
{
};

TEST_F(BundledJobDataTest, BundledFilesHoldWhatTheRolesNeed)
{
    const std::string jobText = ReadDataFile("JobInfo.xml");
    const std::string soundText = ReadDataFile("jobSoundList.xml");
    const std::string valueText = ReadDataFile("settlerValues.xml");
    const int before = GetSettlerTraceLog().m_iCount;
    const auto jobs = Build(jobText, soundText);
    // Fills the shared settler table that the loops below read, so it must run before them.
    CSettlerMgr::LoadSettlerValues(SettlerSymbols(), valueText.data(), valueText.size());
    EXPECT_EQ(GetSettlerTraceLog().m_iCount, before) << "an unknown name: " << GetSettlerTraceLog().m_szLast;
    EXPECT_EQ(jobs->GetSharedListAppends(), 0);

    // The lists of the carrier, builder and digger, each with no WAIT: they
    // run in a circle.
    const int needed[] = {137, 139, 140, 141, 142, 143, 144, 149, 226, 227, 228};
    for (int race = 0; race < 4; ++race)
    {
        for (int id : needed)
        {
            const CJobList* list = jobs->GetJobList(race, id);
            ASSERT_NE(list, nullptr) << "race " << race << " list " << id;
            for (const CEntityTask& part : *list)
                EXPECT_NE(part.m_byTask, CEntityTask::WAIT) << "race " << race << " list " << id;
        }
        // Many ids have no list, which is fine here. The inner loop tests the pointer first and
        // then does nothing for a null list.
        for (int id = 1; id < CJobInfoMgr::LIST_COUNT; ++id)
        {
            const CJobList* list = jobs->GetJobList(race, id);
            for (const CEntityTask* part = list ? list->data() : nullptr; list && part != list->data() + list->size(); ++part)
            {
                // A count of 1 is what the table traces as a graphics problem, so the bundled data
                // must stay above it.
                EXPECT_GE(part->m_byFrameCount, 2) << "race " << race << " list " << id;
                // The countdown is a signed byte; 255 is the untimed mark.
                if (part->m_byDuration != 255)
                {
                    // Read as a signed byte, 128 would become -128 and the countdown would start
                    // out expired.
                    EXPECT_LE(part->m_byDuration, 127) << "race " << race << " list " << id;
                }
            }
        }
        for (int type = 1; type <= 60; ++type)
        {
            const SSettlerTypeInfo& info = GetSettlerTypeInfo(race, type);
            EXPECT_NE(info.m_byRole, 0) << "race " << race << " type " << type;
            EXPECT_GT(info.m_byHealth, 0) << "race " << race << " type " << type;
            ASSERT_NE(jobs->GetJobList(race, type), nullptr) << "default list of type " << type;
            // Each list a settler type refers to must exist for that race, since a role picks from
            // these by index.
            for (uint8_t list : info.m_AnimLists)
                EXPECT_NE(jobs->GetJobList(race, list), nullptr) << "race " << race << " type " << type;
        }
    }
    // The carrier's role reads its entries 0 and 3, the builder's and
    // digger's entry 1.
    EXPECT_GE(GetSettlerTypeInfo(0, 1).m_AnimLists.size(), 4u);
    EXPECT_GE(GetSettlerTypeInfo(0, 2).m_AnimLists.size(), 2u);
    EXPECT_GE(GetSettlerTypeInfo(0, 3).m_AnimLists.size(), 2u);
}

TEST_F(BundledJobDataTest, SettlerValuesTheGameCannotUseRefuseTheDataWithRecordAndField)
{
    // The numbers are chosen to catch a check made after narrowing: as bytes, 256 would turn into
    // 0, while 4294967295 and -1 would both turn into 255 and pass.
    const struct
    {
        const char* m_pBody;
        const char* m_pSaid;  // empty: read
    } cases[] = {
        {"<role>CARRIER_ROLE</role><speed>255</speed><health>0</health>", ""},
        {"<speed>12</speed>", "field role: it has none"},
        {"<role>CARIER_ROLE</role>", "field role: \"CARIER_ROLE\" is not a role"},
        {"<role>HOUSE_KIND_MINE</role>", "field role: \"HOUSE_KIND_MINE\" is not a role"},
        {"<role>CARRIER_ROLE</role><speed>256</speed>", "field speed: 256 is outside 0 to 255"},
        {"<role>CARRIER_ROLE</role><health>4294967295</health>", "field health: 4294967295 is outside 0 to 255"},
        {"<role>CARRIER_ROLE</role><damage3>-1</damage3>", "field damage3: -1 is outside 0 to 255"},
    };
    for (const auto& c : cases)
    {
        const std::string text = std::string(R"(<v><race id="RACE_VIKING"><settler id="SETTLER_CARRIER">)") +
                                 c.m_pBody + "</settler></race></v>";
        // Stays empty when nothing is thrown, so one comparison serves both the accepted and the
        // refused records.
        std::string said;
        try
        {
            CSettlerMgr::LoadSettlerValues(SettlerSymbols(), text.data(), text.size());
        }
        catch (CDataRefusedException& e)
        {
            said = e.GetText();
        }
        const std::string expected =
            *c.m_pSaid ? std::string("GameData\\settlerValues.xml, settler SETTLER_CARRIER of RACE_VIKING, ") + c.m_pSaid
                       : "";
        EXPECT_EQ(said, expected) << c.m_pBody;
    }
}

TEST_F(BundledJobDataTest, SettlerValuesFallBackOnRomanRecordsAndDeriveTheBonus)
{
    // NO_LIST and SETTLER_NOBODY are unknown names. Each is left out without spoiling the record
    // or the records around it.
    const std::string text = R"(<v><race id="RACE_ROMAN">
        <settler id="SETTLER_CARRIER"><role>CARRIER_ROLE</role><health>20</health>
          <animLists><l>JOBLIST_CARRIER_TRANSPORT</l><l>NO_LIST</l></animLists></settler>
        <settler id="SETTLER_SQUADLEADER"><role>SQUAD_LEADER_ROLE</role><misc>50</misc></settler>
        <settler id="SETTLER_NOBODY"><role>CARRIER_ROLE</role></settler>
      </race><race id="RACE_MAYA"><settler id="SETTLER_SQUADLEADER"><role>SQUAD_LEADER_ROLE</role></settler></race></v>)";
    CSettlerMgr::LoadSettlerValues(SettlerSymbols(), text.data(), text.size());
    EXPECT_EQ(GetSettlerTypeInfo(1, 1).m_byHealth, 20);  // Vikings use the Roman record
    ASSERT_EQ(GetSettlerTypeInfo(0, 1).m_AnimLists.size(), 1u);
    EXPECT_EQ(GetSettlerTypeInfo(0, 1).m_AnimLists[0], 140);
    // The bonus is kept in 256ths: 50 * 256 / 100 = 128.
    EXPECT_EQ(GetSquadLeaderBonus(0), 128);  // 50 %
    EXPECT_EQ(GetSquadLeaderBonus(2), 128);  // misc 0: race 0's bonus
    // The text gives no misc of 3 or 7, so the loader itself sets these two values.
    EXPECT_EQ(GetSettlerTypeInfo(0, 35).m_byMisc, 3);
    EXPECT_EQ(GetSettlerTypeInfo(0, 37).m_byMisc, 7);
    // Read again, the lists hold exactly the file's entries.
    CSettlerMgr::LoadSettlerValues(SettlerSymbols(), text.data(), text.size());
    EXPECT_EQ(GetSettlerTypeInfo(0, 1).m_AnimLists.size(), 1u);
    const std::string noMisc = R"(<v><race id="RACE_ROMAN"><settler id="SETTLER_SQUADLEADER"><role>SQUAD_LEADER_ROLE</role></settler></race></v>)";
    CSettlerMgr::LoadSettlerValues(SettlerSymbols(), noMisc.data(), noMisc.size());
    // Race 0 has no other race to fall back on and gets a fixed 25, a little under 10 percent in
    // 256ths. The 128 of the previous load must not linger.
    EXPECT_EQ(GetSquadLeaderBonus(0), 25);
    // Indexes outside the table read the zero record.
    EXPECT_EQ(GetSettlerTypeInfo(0, 61).m_byRole, 0);
    EXPECT_EQ(GetSettlerTypeInfo(0, 63).m_byHealth, 0);
    EXPECT_EQ(GetSettlerTypeInfo(4, 1).m_byRole, 0);
    // The category table: every type 0..63 and one past.
    std::string categories;
    // All 65 answers go into one string with a bar after every tenth, so a failure shows the whole
    // table. The last entry of the third group is type 29, which reads 2.
    for (int type = 0; type <= 64; ++type)
        categories += std::to_string(GetSettlerCategory(type)) + (type % 10 == 9 ? "|" : " ");
    EXPECT_EQ(categories, "0 0 0 0 0 0 0 0 0 0|0 0 0 0 0 0 0 0 0 0|0 0 0 0 0 0 0 0 0 2|2 2 3 3 3 4 4 4 4 4|"
                          "4 4 4 4 5 6 7 7 7 7|7 0 7 1 4 1 0 0 0 0|14 0 0 0 0 ");
}
}  // namespace
