/*
 * Checks the list of entity ids that an owner keeps, together with the home link that Add writes
 * into each member and the unlinking calls set back to 0. Member entities record that link so both
 * sides can be compared, and the list is also run through event posting, storing and loading.
 */
#include "EntityTestFixture.h"

#include "BaseLib/PersistStream.h"
#include "WorldCore/EntityIdList.h"

namespace
{
// A probe that keeps its home link.
class CMember : public CProbeEntity
{
public:
    using CProbeEntity::CProbeEntity;
    void SetLink(int kind, int id) override
    {
        if (kind == 0)
            m_iHome = id;
    }
    int GetLink(int kind) const override { return kind == 0 ? m_iHome : 0; }
    // Starts at -1, so a 0 after unlinking proves that the list wrote it.
    int m_iHome = -1;
};

class EntityIdListTest : public EntityTestFixture
{
protected:
    CMember* Member(uint8_t kind = EntityKind::SETTLER)
    {
        auto* m = new CMember(m_pMgr->GetFreeEntityId());
        m->SetKind(kind);
        return m;
    }
};

TEST_F(EntityIdListTest, MembershipKeepsTheHomeLink)
{
    CEntityIdList list;
    CMember* a = Member();
    CMember* b = Member();
    list.Add(500, a->GetId());
    list.Add(500, b->GetId());
    EXPECT_EQ(a->m_iHome, 500);
    EXPECT_TRUE(list.Contains(b->GetId()));
    list.RemoveAndUnlink(a->GetId());
    EXPECT_EQ(a->m_iHome, 0);
    EXPECT_FALSE(list.Contains(a->GetId()));
    // Removing an id that is not in the list still returns true and leaves the count alone.
    EXPECT_TRUE(list.Remove(999));
    EXPECT_EQ(list.GetCount(), 1u);
    list.ClearAndUnlink();
    EXPECT_EQ(b->m_iHome, 0);
    EXPECT_EQ(list.GetCount(), 0u);
}

TEST_F(EntityIdListTest, RemoveAllButPilesKeepsPilesAndMissingIds)
{
    CEntityIdList list;
    CMember* settler1 = Member();
    CMember* pile = Member(EntityKind::PILE);
    CMember* settler2 = Member();
    for (CMember* m : {settler1, pile, settler2})
        list.Add(77, m->GetId());
    list.Add(77, 3000);  // no entity
    list.RemoveAllButPiles();
    // An id without an entity has no kind to test, so it stays, and the order of the remaining ids
    // is kept.
    EXPECT_EQ(list.GetIds(), (std::list<uint16_t>{pile->GetId(), 3000}));
    EXPECT_EQ(settler1->m_iHome, 0);
    EXPECT_EQ(pile->m_iHome, 77);
}

TEST_F(EntityIdListTest, PostEventToAllPostsInListOrder)
{
    CEntityIdList list;
    CMember* a = Member();
    CMember* b = Member();
    list.Add(1, b->GetId());
    list.Add(1, a->GetId());
    list.PostEventToAll(CEntityEvent(12, 5));
    ASSERT_EQ(a->GetEvents().size(), 1u);
    EXPECT_EQ(b->GetEvents().front(), CEntityEvent(12, 5));
    // Both were scheduled by the post, b first, so a wakes first.
    Ticks(2);
    EXPECT_EQ(m_WakeLog, (std::vector<int>{a->GetId(), b->GetId()}));
}

TEST_F(EntityIdListTest, StoreAndLoad)
{
    CEntityIdList empty;
    CPersistOutStream out;
    empty.Store(out);
    EXPECT_EQ(out.str(), " 1  0 ");

    CEntityIdList list;
    list.Add(0, 9);
    list.Add(0, 65000);
    list.Add(0, 9);
    CPersistOutStream full;
    list.Store(full);
    // Version 1, count 3, then the ids. The repeated 9 is stored twice, so the list does not merge
    // duplicates.
    EXPECT_EQ(full.str(), " 1  3  9  65000  9 ");
    CEntityIdList loaded;
    // This id must be gone after Load, which replaces the contents instead of appending.
    loaded.Add(0, 4);
    CPersistInStream in(full.str());
    loaded.Load(in);
    EXPECT_EQ(loaded.GetIds(), list.GetIds());

    // In turn: an unknown version, a count of 3 with one id behind it, and a count of 70000 with
    // none.
    for (const char* bad : {" 2  0 ", " 1  3  9 ", " 1  70000 "})
    {
        CPersistInStream badIn(bad);
        EXPECT_THROW(loaded.Load(badIn), CKZInvalidMapException) << bad;
    }
}
}  // namespace
