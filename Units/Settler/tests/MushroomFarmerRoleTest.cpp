/*
 * Drives mushroom farmers through a ticking world and checks when a harvest hits, when a farmer is
 * sent to the temple, what a planting order stores and which saved streams load. Farmers are
 * ordinary settlers of the dark race that receive events or hand-made job lists. Their effects are
 * read from two logs: the fixture's m_Unlinks for damage and the tribe stub's m_Sent for temple
 * trips.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/PersistStream.h"
#include "Units/Settler/JobInfoMgr.h"
#include "Units/Settler/MushroomFarmerRole.h"
#include "Units/Settler/tests/RoleFixture.h"
#include "WorldCore/IDarkTribe.h"
#include "WorldCore/UnitTypes.h"
#include "WorldObjects/Deco/DecoObjectTypes.h"

namespace
{
constexpr int DARK = 4;

// The tribe's rules: where the farmers were sent.
class CTempleTribe final : public IDarkTribe
{
public:
    void SpreadDarkLand(int, int, bool) override {}
    void MakeLandGreen(int, int, int) override {}
    void AssignSlavedSettler(int) override {}
    int CreateFarmWorker(int) override { return 0; }
    // The one call that is recorded. It reports success with 1, and the settler itself is not
    // moved.
    int SendToDarkTemple(int settlerId, int value) override
    {
        m_Sent.emplace_back(settlerId, value);
        return 1;
    }
    void ReleaseHelper(int, int) override {}
    std::vector<std::pair<int, int>> m_Sent;
};

class MushroomFarmerRoleTest : public RoleFixture
{
protected:
    // Uses EXPECT because the ASSERT macros return without a value and cannot stand in a function
    // that returns a pointer.
    CSettler* Farmer(int x, int y)
    {
        CSettler* s = Create(x, y, DARK, SETTLER_MUSHROOMFARMER);
        EXPECT_NE(s, nullptr);
        EXPECT_NE(dynamic_cast<CMushroomFarmerRole*>(s->GetRole()), nullptr);
        return s;
    }
    // Installed after the world's own rules.
    void SetUp() override
    {
        RoleFixture::SetUp();
        TServiceSlot<IDarkTribe>::Install(&m_Tribe);
    }
    void TearDown() override
    {
        // Taken out before the base fixture tears down, in the reverse order of SetUp.
        TServiceSlot<IDarkTribe>::Remove(&m_Tribe);
        RoleFixture::TearDown();
    }
    CTempleTribe m_Tribe;
};
}  // namespace

// The countdown drops by the whole frame count each time the animation has run through, and the
// hit falls once nothing is left. With 10 in frames of 4 it goes 10, 6, 2, -2, so three rounds of
// 4 ticks give 12. With 3 in frames of 8, one full round of 8 is needed.
TEST_F(MushroomFarmerRoleTest, AHarvestHitsOnceItsCountdownIsUsedUpFrameCountByFrameCount)
{
    constexpr uint8_t WORK = 16;
    struct SCase
    {
        int m_iCountdown;
        int m_iFrames;
        int m_iTicks;  // from the part's start to the hit
    };
    // A frame count of 0 counts as 1.
    const SCase cases[] = {{4, 4, 4}, {10, 4, 12}, {3, 8, 8}, {6, 1, 6}, {5, 0, 5}};
    int row = 3;
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.m_iCountdown) + " in frames of " + std::to_string(c.m_iFrames));
        CSettler* s = Farmer(6, row++);
        CProbeEntity* mushroom = Probe(EntityKind::DECORATION, 9, 4);
        mushroom->SetType(DecoType::MUSHROOM_FIRST);
        s->GetRole()->SetTarget(mushroom->GetId());
        const CJobList list = {
            CJobInfoMgr::MakePart(WORK, 0, 255, c.m_iCountdown, c.m_iFrames, 0, 0, 0, 124, true, true),
            CJobInfoMgr::MakePart(TaskCode::WAIT, 0, 255, 1, 1, 0, 0, 0, 4, true, true)};
        s->SetJobList(&list, 0);
        const std::string damage = "damage " + std::to_string(mushroom->GetId()) + " 1";
        // The list's first part starts a tick after it is set.
        EXPECT_EQ(TicksUntil([&] { return Has(m_Unlinks, damage); }, 40), 1 + c.m_iTicks);
        // Runs on past the hit to show that the mushroom is damaged once and not again in later
        // ticks.
        Ticks(20);
        EXPECT_EQ(std::count(m_Unlinks.begin(), m_Unlinks.end(), damage), 1);
        m_pSettlers->KillSettler(s->GetId());
        Ticks(1);
    }
    // A target that is no longer a mushroom takes no damage.
    CSettler* s = Farmer(6, row);
    CProbeEntity* stone = Probe(EntityKind::DECORATION, 9, 5);
    stone->SetType(DecoType::STONE);
    s->GetRole()->SetTarget(stone->GetId());
    // With this list a hit would fall after 1 + 2 = 3 ticks, so the 10 ticks below are enough to
    // prove that none comes.
    const CJobList list = {CJobInfoMgr::MakePart(WORK, 0, 255, 2, 1, 0, 0, 0, 124, true, true)};
    s->SetJobList(&list, 0);
    Ticks(10);
    EXPECT_FALSE(Has(m_Unlinks, "damage " + std::to_string(stone->GetId()) + " 1"));
}

TEST_F(MushroomFarmerRoleTest, AFarmerWithoutAFarmOrToldToLeaveGoesToTheTemple)
{
    CSettler* lost = Farmer(6, 3);
    CSettler* told = Farmer(6, 4);
    CSettler* odd = Farmer(6, 5);
    // This farmer was never given a home building, which is why this event sends him away.
    lost->HandleEvent(CEntityEvent(1, 0, 77, 0, 0));
    CProbeEntity* farm = Probe(EntityKind::BUILDING, 2, 2);
    told->GetRole()->SetHomeBuilding(farm->GetId());
    told->HandleEvent(CEntityEvent(9));
    // An event the role does not handle: it only raises the refused flag, and the farmer is not
    // sent anywhere.
    odd->HandleEvent(CEntityEvent(4));
    Ticks(3);
    // The farm is let go as well, so it no longer counts as his home.
    EXPECT_EQ(told->GetRole()->GetHomeBuilding(), 0);
    EXPECT_EQ(m_Tribe.m_Sent, (std::vector<std::pair<int, int>>{{lost->GetId(), 0}, {told->GetId(), 0}}));
    EXPECT_TRUE(odd->HasStateFlags(CMushroomFarmerRole::REFUSED_EVENT_FLAG));
    EXPECT_FALSE(told->HasStateFlags(CMushroomFarmerRole::REFUSED_EVENT_FLAG));
}

// Sent out to plant, he comes home to where the farm let him out.
TEST_F(MushroomFarmerRoleTest, APlantingTripEndsWhereItBegan)
{
    CSettler* s = Farmer(6, 3);
    const int32_t door = s->GetPosition();
    s->HandleEvent(CEntityEvent(6, 0, 0, DecoType::MUSHROOM_FIRST, int32_t(PackMapPos(9, 9))));
    EXPECT_EQ(s->GetRole()->GetSavedPosition(), door);
    EXPECT_EQ(s->GetRole()->GetTargetPosition(), int32_t(PackMapPos(9, 9)));
}

TEST_F(MushroomFarmerRoleTest, StreamsOfVersionsOneAndTwoLoad)
{
    CSettler* s = Farmer(6, 3);
    s->HandleEvent(CEntityEvent(6, 0, 0, 195, int32_t(PackMapPos(9, 9))));
    Ticks(2);
    auto* role = dynamic_cast<CMushroomFarmerRole*>(s->GetRole());
    ASSERT_NE(role, nullptr);
    EXPECT_EQ(role->GetPlantKind(), 195);
    // The qualified call writes only the base class part, so that each case can append its own
    // version and fields.
    std::ostringstream base;
    role->ISettlerRole::Store(base);
    struct SCase
    {
        const char* m_pOwn;
        bool m_bLoads;
        int m_iPlant;
    };
    // Version 1 has no plant field and loads as 0. Version 3 is unknown, and a negative plant kind
    // is refused even in a known version.
    const SCase cases[] = {{"2 195 ", true, 195}, {"1 ", true, 0}, {"3 0 ", false, 0}, {"2 -1 ", false, 0}};
    for (const SCase& c : cases)
    {
        std::istringstream in(base.str() + c.m_pOwn);
        // The constructor expects the stream to stand after the first number, so that number is
        // consumed here.
        ReadUInt32(in);
        if (!c.m_bLoads)
        {
            // The braces matter: with parentheses the statement would declare a new variable
            // called in, instead of building a role from the stream.
            EXPECT_THROW(CMushroomFarmerRole{in}, CKZInvalidMapException) << c.m_pOwn;
            continue;
        }
        const CMushroomFarmerRole loaded(in);
        EXPECT_EQ(loaded.GetPlantKind(), c.m_iPlant) << c.m_pOwn;
    }
}
