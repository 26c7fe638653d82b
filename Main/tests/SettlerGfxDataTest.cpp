// The settlers' job data against the bundled graphics sets of gfx.lib:
// every job define the job lists use is an animation of every people's
// settler set with at least two frames, and every settler type stands in
// an animation of its own.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "BaseLib/ArchiveManager.h"
#include "BaseLib/ConfigManager.h"
#include "BaseLib/ServiceSlot.h"
#include "BaseLib/SymbolTables.h"
#include "Main/Gfx/GfxManager.h"
#include "Units/Settler/JobInfoMgr.h"
#include "Units/Settler/SettlerSymbols.h"
#include "Units/Settler/SettlerTrace.h"
#include "Units/Settler/tests/SettlerData.h"
#include "platform/Lumenforge/HeadlessLumenforge.h"

namespace
{
TEST(SettlerGfxDataTest, JobListsUseAnimationsOfEveryPeoplesSettlerSet)
{
    // The archive comes first, since the graphics sets are loaded out of it.
    ASSERT_EQ(CArchiveManager::GetInstance().MountArchive(KS_GAME_DIR "/gfx.lib", 0), ARCHIVE_MOUNTED);
    CHeadlessLumenforge lumenforge;
    g_pLumenforge = &lumenforge;
    CGfxManager manager(false);
    ASSERT_TRUE(manager.LoadStandardSets());
    // The manager's frame counts and sprite index are offered as services before the job table is
    // built below. The slots are scoped, so they are given back when the test ends.
    TScopedService<IGfxFrameCounts> framesSlot(&manager.GetFrameCounts());
    TScopedService<IGfxSpriteIndex> spritesSlot(&manager.GetSpriteIndex());
    CConfigManager symbols;
    symbols.AddDefines(g_aSoundDefines, SOUND_DEFINE_COUNT);
    AddSettlerDefines(symbols);

    const std::string jobs = ReadDataFile("JobInfo.xml");
    const std::string sounds = ReadDataFile("jobSoundList.xml");
    // The log counts over the whole process, so the count is taken before the table is built and
    // compared afterwards. An equal count means that reading both files raised no trace, and on a
    // failure the last one is shown.
    const int traces = GetSettlerTraceLog().m_iCount;
    const CJobInfoMgr table(symbols, jobs.data(), jobs.size(), sounds.data(), sounds.size());
    EXPECT_EQ(GetSettlerTraceLog().m_iCount, traces) << GetSettlerTraceLog().m_szLast;
    for (int people = 0; people < 4; ++people)
    {
        for (int type = 1; type <= 60; ++type)
        {
            // Index 0 stands for no animation, so a settler type without one is reported here with
            // its people and type.
            const int standing = manager.GetSpriteIndex().GetFirstSpriteIndex(people, type);
            EXPECT_NE(standing, 0) << "people " << people << " type " << type;
            EXPECT_GE(manager.GetFrameCounts().GetSettlerFrameCount(people, standing), 2) << people << "/" << type;
        }
        for (int id = 1; id < CJobInfoMgr::LIST_COUNT; ++id)
        {
            const CJobList* list = table.GetJobList(people, id);
            // A people need not have each list, and one it lacks is skipped.
            if (list == nullptr)
                continue;
            for (const CEntityTask& part : *list)
                EXPECT_GE(part.m_byFrameCount, 2) << "people " << people << " list " << id << " job " << part.m_sJob;
        }
    }
    // The global points at a local object, so it is cleared before that object goes.
    g_pLumenforge = nullptr;
}
}  // namespace
