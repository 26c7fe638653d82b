// The order in which sector ids and creation serials are handed out: every
// machine of a network game must give the same id to the same new sector.

#include <gtest/gtest.h>

#include <memory>

#include "EcoTestSession.h"
#include "economy/ESMgr.h"

namespace
{
class SectorIdOrderTest : public ::testing::Test
{
protected:
    // Declared before the manager and therefore destroyed after it, so the session is still there
    // while the manager goes.
    CEcoTestSession m_Session;
    std::unique_ptr<CESMgr> m_pMgr = std::make_unique<CESMgr>();
};

// A new sector takes the lowest free id; serials rise from 268435456.
TEST_F(SectorIdOrderTest, NewSectorsTakeTheLowestFreeId)
{
    EXPECT_EQ(m_pMgr->CreateSectorFor(1), 1);
    EXPECT_EQ(m_pMgr->GetSector(1)->GetSerial(), 268435456);
    EXPECT_EQ(m_pMgr->CreateSectorFor(2), 2);
    EXPECT_EQ(m_pMgr->CreateSectorFor(1), 3);
    m_pMgr->DeleteSectorById(1);
    EXPECT_FALSE(m_pMgr->IsInUse(1));
    // Deleting sector 1 pulls the search start back to 1, which is why the next creation finds the
    // gap.
    EXPECT_EQ(m_pMgr->GetSearchStart(), 1);
    EXPECT_EQ(m_pMgr->CreateSectorFor(3), 1) << "the freed id comes back at once";
    // The fourth creation gets the fourth serial although its id is reused, so a serial tells the
    // new sector from the old one.
    EXPECT_EQ(m_pMgr->GetSector(1)->GetSerial(), 268435456 + 3);
    EXPECT_EQ(m_pMgr->GetOwner(1), 3);
    EXPECT_EQ(m_pMgr->CreateSectorFor(3), 4);
    m_pMgr->DeleteSectorById(3);
    m_pMgr->DeleteSectorById(4);
    EXPECT_EQ(m_pMgr->GetHighestId(), 2) << "past every empty entry, not one down";
    EXPECT_EQ(m_pMgr->GetHighestIdEver(), 4);
    EXPECT_EQ(m_pMgr->GetSectorCount(), 2);
    // Events hold code, player, id and serial. The last three are the creation of 4, the deletion
    // of 3 and the deletion of 4, hence the index size - 3.
    const std::tuple<int, int, int, int> created{13, 3, 4, 268435456 + 4};
    const std::tuple<int, int, int, int> deleted{14, 3, 4, 268435456 + 4};
    ASSERT_GE(m_Session.m_Events.size(), 2u);
    EXPECT_EQ(m_Session.m_Events[m_Session.m_Events.size() - 3], created);
    EXPECT_EQ(m_Session.m_Events.back(), deleted);
    m_pMgr->Clear();
    EXPECT_EQ(m_pMgr->CreateSectorFor(5), 1);
    EXPECT_EQ(m_pMgr->GetSector(1)->GetSerial(), 268435456) << "a reset starts the serials again";
}

TEST_F(SectorIdOrderTest, FullTableGivesNoSector)
{
    // Id 0 stands for no sector, so the table holds MAX_SECTORS - 1 sectors.
    for (int id = 1; id < CESMgr::MAX_SECTORS; ++id)
        ASSERT_EQ(m_pMgr->CreateSectorFor(1), id);
    EXPECT_EQ(m_pMgr->GetSectorCount(), CESMgr::MAX_SECTORS - 1);
    EXPECT_EQ(m_pMgr->CreateSectorFor(1), 0) << "all 16383 ids in use";
    EXPECT_EQ(m_pMgr->GetSearchStart(), CESMgr::MAX_SECTORS);
    // The search start stood past the table's end; the deletion has to bring it back for id 2 to
    // be found.
    m_pMgr->DeleteSectorById(2);
    EXPECT_EQ(m_pMgr->CreateSectorFor(4), 2);
    EXPECT_EQ(m_pMgr->GetOwner(2), 4);
    EXPECT_EQ(m_pMgr->CreateSectorFor(1), 0);
    // Ids outside 1..16383 delete nothing.
    m_pMgr->DeleteSectorById(0);
    m_pMgr->DeleteSectorById(-1);
    m_pMgr->DeleteSectorById(CESMgr::MAX_SECTORS);
    EXPECT_EQ(m_pMgr->GetSectorCount(), CESMgr::MAX_SECTORS - 1);
}
}  // namespace
