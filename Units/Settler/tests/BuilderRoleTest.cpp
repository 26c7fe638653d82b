/*
 * Follows a builder from the call to a site, through its work cycles, to its release. CallBuilder
 * sets up the settler, the site and the position the site gives, then sends the call; the tests
 * advance the ticks and read the recorded site and economy logs. The site's material decides how
 * many cycles run, and the land and the free cells around decide where a released builder goes.
 * The last test stores a working role and loads it again.
 */
#include "Units/Settler/tests/RoleFixture.h"

#include <sstream>

#include "BaseLib/KZInvalidMapException.h"
#include "Units/Settler/BuilderRole.h"
#include "WorldCore/WorldManager.h"

namespace
{
constexpr uint8_t WORK = 16;
// Without this state bit the site turns a called builder away at once.
constexpr uint32_t SITE_WORKING = 0x1000;

class BuilderRoleTest : public RoleFixture
{
protected:
    // A builder at (3, 3) called by a site at (10, 3) that gives the
    // builder position (9, 4) facing direction 2.
    CSettler* CallBuilder(bool working = true)
    {
        CSettler* s = Create(3, 3, 1, 3);
        m_pSite = Probe(EntityKind::BUILDING, 10, 3);
        if (working)
            m_pSite->SetStateFlags(SITE_WORKING);
        m_Sites.m_iBuilderX = 9;
        m_Sites.m_iBuilderY = 4;
        m_Sites.m_iBuilderDirection = 2;
        // The home link must be set before the event: a call from a site that is not the builder's
        // home does not start the work.
        s->GetRole()->SetHomeBuilding(m_pSite->GetId());
        // A called builder is no longer among the sector's free settlers, so its release shows up
        // as a new "free" line.
        s->ClearStateFlags(SettlerFlag::SECTOR_LISTED);
        m_Eco.m_Log.clear();
        s->HandleEvent(CEntityEvent(1, 0, m_pSite->GetId()));
        return s;
    }
    CBuilderRole& Role(CSettler* s) { return *dynamic_cast<CBuilderRole*>(s->GetRole()); }
    std::string Line(const char* what, int a) const { return std::string(what) + " " + std::to_string(m_pSite->GetId()) + " " + std::to_string(a); }

    CProbeEntity* m_pSite = nullptr;
};

TEST_F(BuilderRoleTest, WorksFrameCountUnitsPerCycleWhileMaterialLastsThenStepsOff)
{
    // Material for two cycles: progress reaches 12, then 24, and the third cycle finds nothing
    // left and releases the builder.
    m_Sites.m_iMaterial = 2;
    CSettler* s = CallBuilder();
    ASSERT_EQ(s->GetRole()->GetRoleType(), 3);
    ASSERT_GE(TicksUntil([&] { return s->GetRole()->GetTaskCode() == WORK; }), 0);
    EXPECT_EQ(s->GetPosition(), Pos(9, 4));
    EXPECT_EQ(s->m_byDirection, 2);
    EXPECT_TRUE(Role(s).IsAtSite());
    EXPECT_EQ(s->GetActivity(), Activity::WORKING);
    EXPECT_EQ(m_Sites.m_Log, std::vector<std::string>{Line("arrived", s->GetId())});
    const int frames = s->GetRole()->GetFrameCount();
    ASSERT_EQ(frames, 12);  // the first work animation of our sets
    // Progress is booked only when a cycle is complete: nothing after 11 ticks, all 12 units on
    // the twelfth.
    Ticks(frames - 1);
    EXPECT_EQ(m_Sites.m_iProgress, 0);
    Ticks(1);
    EXPECT_EQ(m_Sites.m_Log.back(), Line("progress", 12));
    Ticks(frames);
    EXPECT_EQ(m_Sites.m_iProgress, 24);
    // Still no "free" line, as the builder stays bound to the site between cycles.
    EXPECT_TRUE(m_Eco.m_Log.empty());
    Ticks(frames);
    // Out of material: off the site's workers, free again, stepping off.
    EXPECT_EQ(m_Sites.m_iProgress, 24);
    EXPECT_EQ(m_Sites.m_Log.back(), Line("remove", s->GetId()));
    EXPECT_EQ(m_Eco.m_Log, std::vector<std::string>{"free 1 3 " + std::to_string(s->GetId())});
    EXPECT_EQ(s->GetRole()->GetHomeBuilding(), 0);
    EXPECT_FALSE(Role(s).IsAtSite());
    EXPECT_EQ(s->GetRole()->GetTaskCode(), TaskCode::GO);
    const int32_t spot = s->GetRole()->GetSavedPosition();
    // The spot to step off to is measured from the work position (9, 4) and must lie 3 or 4 cells
    // away.
    const int distance = GetHexDistance(MapPosX(uint32_t(spot)) - 9, MapPosY(uint32_t(spot)) - 4);
    EXPECT_GE(distance, 3);
    EXPECT_LE(distance, 4);
    EXPECT_GE(TicksUntil([&] { return s->GetPosition() == spot; }), 0);
}

TEST_F(BuilderRoleTest, AStoppedSiteOrNoHomeReleasesAtOnce)
{
    // No ticks pass here: the release happens while the call event is handled.
    CSettler* s = CallBuilder(false);
    EXPECT_EQ(m_Sites.m_Log, std::vector<std::string>{Line("remove", s->GetId())});
    EXPECT_EQ(s->GetRole()->GetTaskCode(), TaskCode::WAIT);
    EXPECT_EQ(m_Eco.m_Log, std::vector<std::string>{"free 1 3 " + std::to_string(s->GetId())});

    m_pSite->SetStateFlags(SITE_WORKING);
    m_Sites.m_Log.clear();
    // The site works now, but the first release cut the link, so the call changes nothing and the
    // site gets no second "remove".
    s->HandleEvent(CEntityEvent(1, 0, m_pSite->GetId()));  // the home link is gone
    EXPECT_EQ(s->GetRole()->GetTaskCode(), TaskCode::WAIT);
    EXPECT_TRUE(m_Sites.m_Log.empty());
}

TEST_F(BuilderRoleTest, ReleasedAtSiteWithoutAFreeCellNearItWaitsWhereItIs)
{
    m_Sites.m_iMaterial = 0;
    CSettler* s = CallBuilder();
    ASSERT_GE(TicksUntil([&] { return s->GetRole()->GetTaskCode() == WORK; }), 0);
    // Blocked only after the builder has arrived, as it could not have walked to the site
    // otherwise.
    for (int cell = 0; cell < g_WorldManager.GetCellCount(); ++cell)
        g_WorldManager.SetFlag(cell, 0x01);
    const int32_t at = s->GetPosition();
    // One full cycle of 12 frames, at whose end the missing material is noticed.
    Ticks(12);
    EXPECT_EQ(m_Sites.m_Log.back(), Line("remove", s->GetId()));
    EXPECT_EQ(s->GetRole()->GetTaskCode(), TaskCode::WAIT);
    Ticks(20);
    EXPECT_EQ(s->GetPosition(), at);
}

TEST_F(BuilderRoleTest, ReleasedOnForeignLandFleesInsteadOfSteppingOff)
{
    m_Sites.m_iMaterial = 0;
    CSettler* s = CallBuilder();
    ASSERT_GE(TicksUntil([&] { return s->GetRole()->GetTaskCode() == WORK; }), 0);
    // Moves the builder to foreign land while the role still counts itself as at the site.
    ASSERT_TRUE(m_pSettlers->PlaceSettlerNear(s->GetId(), 60, 6));
    // Placing restarts the default list; back to work for the test.
    s->SetOwnJobList(m_pJobs->GetJobList(0, CBuilderRole::LIST_WORK), 1);
    s->GetRole()->TakeJob(*s);
    ASSERT_EQ(s->GetRole()->GetRoleType(), 3);
    ASSERT_TRUE(Role(s).IsAtSite());
    // The role object is replaced on fleeing, so it is fetched anew on each tick.
    ASSERT_GE(TicksUntil([&] { return s->GetRole()->GetRoleType() != 3; }, 60), 0);
    EXPECT_EQ(m_Sites.m_Log.back(), Line("remove", s->GetId()));
    EXPECT_EQ(s->GetRole()->GetRoleType(), RoleKind::FLEE);
}

TEST_F(BuilderRoleTest, StoredFormKeepsDirectionAndSiteAndRefusesOtherVersions)
{
    m_Sites.m_iMaterial = 5;
    CSettler* s = CallBuilder();
    ASSERT_GE(TicksUntil([&] { return s->GetRole()->GetTaskCode() == WORK; }), 0);
    std::ostringstream out;
    s->GetRole()->Store(out);
    const std::string text = out.str();
    // Each number is written with a space on both sides, three characters each: version 1,
    // direction 2, at the site 1.
    ASSERT_EQ(text.substr(text.size() - 9), " 1  2  1 ");
    std::istringstream in(text);
    auto loaded = CSettlerMgr::LoadRole(in, RoleKind::BUILDER);
    auto* builder = dynamic_cast<CBuilderRole*>(loaded.get());
    ASSERT_NE(builder, nullptr);
    EXPECT_EQ(builder->GetWorkDirection(), 2);
    EXPECT_TRUE(builder->IsAtSite());
    for (const char* version : {" 2  2  1 ", " 0  2  1 "})
    {
        // Only the version differs from the valid text, so the exception must come from the
        // version check.
        std::istringstream bad(text.substr(0, text.size() - 9) + version);
        EXPECT_THROW(CSettlerMgr::LoadRole(bad, RoleKind::BUILDER), CKZInvalidMapException) << version;
    }
}
}  // namespace
