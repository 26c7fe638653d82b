// The order in which sector ids are handed out: every machine of a network
// game must give the same id to the same new sector.

#include <gtest/gtest.h>

#include <memory>

#include "economy/ESMgr.h"

namespace
{
class SectorIdOrderTest : public ::testing::Test
{
protected:
    void SetUp() override { m_pMgr->Reset(); }

    std::unique_ptr<CESMgr> m_pMgr = std::make_unique<CESMgr>();
};

// Ids go on from the one after the last handed out, wrapping after 16383,
// and skip those in use; a freed id is taken again only when the search
// comes round to it.
TEST_F(SectorIdOrderTest, NewIdsFollowTheLastOneHandedOut)
{
    EXPECT_EQ(m_pMgr->CreateSectorFor(1), 1);
    EXPECT_EQ(m_pMgr->CreateSectorFor(2), 2);
    EXPECT_EQ(m_pMgr->CreateSectorFor(1), 3);
    m_pMgr->DeleteSectorById(1);
    EXPECT_FALSE(m_pMgr->IsInUse(1));
    EXPECT_EQ(m_pMgr->CreateSectorFor(3), 4);
    EXPECT_EQ(m_pMgr->GetOwner(4), 3);
    EXPECT_EQ(m_pMgr->GetSectorCount(), 3);
    EXPECT_EQ(m_pMgr->GetHighestId(), 4);
    m_pMgr->DeleteSectorById(4);
    EXPECT_EQ(m_pMgr->GetHighestId(), 3);
    EXPECT_EQ(m_pMgr->CreateSectorFor(3), 5);
}

TEST_F(SectorIdOrderTest, FullTableWrapsToTheFreedIdAndThenGivesNone)
{
    for (int id = 1; id < CESMgr::MAX_SECTORS; ++id)
        ASSERT_EQ(m_pMgr->CreateSectorFor(1), id);
    EXPECT_EQ(m_pMgr->GetSectorCount(), CESMgr::MAX_SECTORS - 1);
    EXPECT_EQ(m_pMgr->CreateSectorFor(1), 0) << "all 16383 ids in use";
    m_pMgr->DeleteSectorById(2);
    EXPECT_EQ(m_pMgr->CreateSectorFor(4), 2) << "the search wraps from 16383 to 1";
    EXPECT_EQ(m_pMgr->GetOwner(2), 4);
    EXPECT_EQ(m_pMgr->CreateSectorFor(1), 0);
    // Ids outside 1..16383 delete nothing.
    m_pMgr->DeleteSectorById(0);
    m_pMgr->DeleteSectorById(CESMgr::MAX_SECTORS);
    EXPECT_EQ(m_pMgr->GetSectorCount(), CESMgr::MAX_SECTORS - 1);
}
}  // namespace
