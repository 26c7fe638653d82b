/*
 * Checks that decorations survive being stored as text and loaded again, and that faulty text is
 * refused. One group of tests fills a world through the manager, stores it, rebuilds an empty
 * world and loads the text into it. The other group writes records by hand with SRecordText and
 * Chunk, so that single fields can sit just inside or just outside their range. The cells' ids
 * live in the world's static-object layer and not in the shared records, which is why FreshTable
 * puts the layer back before a load.
 */
#include <gtest/gtest.h>

#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/PersistentClassTable.h"
#include "DecoTestFixture.h"
#include "WorldObjects/Deco/DecoObject.h"
#include "WorldObjects/Deco/Hive.h"
#include "WorldObjects/Deco/Stone.h"
#include "WorldObjects/Deco/Tree.h"

namespace
{
class DecoChunkTest : public DecoTestFixture
{
protected:
    DecoObjMgr& Mgr() { return DecoObjMgr::Get(); }

    // A fresh game whose layers hold the same objects' ids, as a saved game's
    // load sees it.
    void FreshTable()
    {
        // The ids have to be copied out first: the world is then rebuilt from an all-zero object
        // chunk, which places nothing.
        std::vector<uint16_t> layer(size_t(SIZE * SIZE));
        for (int cell = 0; cell < SIZE * SIZE; ++cell)
            layer[size_t(cell)] = g_WorldManager.GetStaticObjectId(cell);
        ResetWorld();
        BuildWorld(std::vector<uint8_t>(size_t(SIZE * SIZE * 4), 0));
        // Until the text is loaded, these ids name entities that do not exist yet.
        for (int cell = 0; cell < SIZE * SIZE; ++cell)
            g_WorldManager.SetStaticObjectId(cell, layer[size_t(cell)]);
    }

    void Load(const std::string& text) { Mgr().LoadText(text.data(), text.size()); }
};

// One stored record, written field by field as the classes store them.
struct SRecordText
{
    // The defaults together form a record that loads, a shared decoration of type 56, so a test
    // changes just the field it is about.
    bool m_bStatic = true;
    uint32_t m_uClass = CDecoObject::s_uClassID;
    int m_iId = 100;
    int m_iType = 56;
    // An own instance's cell, one coordinate in the low 16 bits and the other in the high 16 bits.
    int32_t m_iPosition = 0;
    int m_iHealth = 0;
    int m_iKind = 32;
    int m_iEvents = 0;
    int m_iDecoStatic = -1;  // -1: as m_bStatic
    // The values a class stores after the common ones. A stone has a single one; in the longer
    // form the fourth is the frame count.
    std::string m_ClassPart = " 1  1  0  4  0 ";

    std::string Text() const
    {
        // The order of these writes is the record format, so a field moved here shifts every value
        // after it. The static flag is written twice, first and again just before the class part;
        // m_iDecoStatic makes the two differ.
        std::ostringstream s;
        s << ' ' << int(m_bStatic) << "  " << m_uClass << "  2  " << m_iId << "  " << m_iType << "  " << m_iPosition
          << "  " << m_iHealth << "  " << m_iKind << "  0  256  1  1  0  0  " << m_iType * 10
          << "  0  0  0  -1  " << m_iEvents << "  1  " << (m_iDecoStatic < 0 ? int(m_bStatic) : m_iDecoStatic)
          << ' ' << m_ClassPart;
        return s.str();
    }
};

// The count in the header is taken from the vector, so a text whose count is wrong has to be put
// together by hand.
std::string Chunk(const std::vector<SRecordText>& records, int version = 1)
{
    std::string text = " " + std::to_string(version) + "  1  " + std::to_string(records.size()) + " ";
    for (const SRecordText& r : records)
        text += r.Text();
    return text;
}

// A stone's amount travels in the health field, and it also picks the shared slot: amount 3 goes
// to slot 2.
SRecordText Stone(int id, int amount)
{
    SRecordText r;
    r.m_uClass = CStone::s_uClassID;
    r.m_iId = id;
    r.m_iType = 41;
    r.m_iHealth = amount;
    r.m_ClassPart = " 1 ";
    return r;
}

// Not static, so the position counts here. The shift binds tighter than the or: 5 | (6 << 16) is
// 393221.
SRecordText OwnTree(int id, int stage)
{
    SRecordText r;
    r.m_bStatic = false;
    r.m_uClass = CTree::s_uClassID;
    r.m_iId = id;
    r.m_iType = 3;
    r.m_iPosition = 5 | 6 << 16;
    r.m_ClassPart = " 1  1  " + std::to_string(stage) + "  4  7 ";
    return r;
}

TEST_F(DecoChunkTest, StoreAndLoadRestoreEveryDecorationWithItsId)
{
    Mgr().CreateObject(1, 1, 56, 0, true);
    Mgr().CreateObject(2, 1, 56, 0, true);
    Mgr().CreateObject(3, 1, 41, 6, true);
    Mgr().CreateObject(4, 1, 3, 0, true);
    Mgr().CreateObject(5, 1, 3, 0, false);
    Mgr().CreateObject(6, 1, 217, 0, false);
    Mgr().CreateObject(7, 1, 216, 0, false);
    Mgr().CreateObject(8, 1, 209, 0, true);
    Mgr().CreateObject(9, 1, 212, 0, true);
    Mgr().MakeOwnInstance(9, 1);
    // Time passes before storing, so the own instances are stored from a running game and not just
    // as created.
    Ticks(100);
    const std::string stored = Mgr().StoreText();
    const int count = CountDecorations();
    FreshTable();
    // The manager is reset along with the world, so the slots checked below can only come from the
    // text.
    Mgr().Reset();
    Load(stored);
    EXPECT_EQ(CountDecorations(), count);
    // Storing once more compares every stored field at once, without naming them.
    EXPECT_EQ(Mgr().StoreText(), stored);
    // The first shared instance made of a type fills slot 0.
    EXPECT_EQ(Mgr().GetSharedInstances(56).m_auIds[0], g_WorldManager.GetStaticObjectId(g_WorldManager.GetCellIndex(1, 1)));
    EXPECT_EQ(Mgr().GetSharedInstances(56).m_cCount, 2);
    EXPECT_EQ(Mgr().GetSharedInstances(41).m_auIds[5], g_WorldManager.GetStaticObjectId(g_WorldManager.GetCellIndex(3, 1)));
    // New cells of a loaded type go on from the loaded instances.
    const int next = Mgr().CreateObject(10, 1, 41, 6, true);
    EXPECT_EQ(next, int(Mgr().GetSharedInstances(41).m_auIds[5]));
}

// The stored records come in id order, but a type's shared instances take
// their turns in the order they were made: a loaded game puts the same
// instance on its next cell as the game that went on.
TEST_F(DecoChunkTest, ALoadedTypeHandsOutItsSharedInstancesInTheOrderTheyWereMade)
{
    // The hive is made first to hold a low id and is deleted after two instances exist. The slots
    // then hold ids in an order such as 2, 3, 1, 4, while the records are stored as 1, 2, 3, 4.
    const int hive = Mgr().CreateObject(20, 20, 217, 0, false);
    Mgr().CreateObject(1, 1, 56, 0, true);
    Mgr().CreateObject(2, 1, 56, 0, true);
    ASSERT_EQ(Mgr().DeleteObject(hive), 1);
    Mgr().CreateObject(3, 1, 56, 0, true);
    Mgr().CreateObject(4, 1, 56, 0, true);
    // A copy, not a reference, because the reset and the load below refill the manager's own
    // record.
    const SSharedInstances made = Mgr().GetSharedInstances(56);
    // With all slots filled, the next cell has to reuse an instance, which makes the turn visible.
    ASSERT_EQ(made.m_cCount, made.m_cCapacity);
    ASSERT_EQ(made.m_auIds[2], uint32_t(hive)) << "the third one made takes the hive's lower id";
    const std::string stored = Mgr().StoreText();
    // Made after storing, so the text still stands at the point before this cell.
    const int wentOn = Mgr().CreateObject(5, 1, 56, 0, true);

    FreshTable();
    Mgr().Reset();
    Load(stored);
    const SSharedInstances& loaded = Mgr().GetSharedInstances(56);
    ASSERT_EQ(loaded.m_cCount, made.m_cCount);
    for (int slot = 0; slot < made.m_cCount; ++slot)
        EXPECT_EQ(loaded.m_auIds[slot], made.m_auIds[slot]) << slot;
    EXPECT_EQ(Mgr().CreateObject(5, 1, 56, 0, true), wentOn);
}

TEST_F(DecoChunkTest, LoadingASharedInstanceLeavesTheStaticObjectLayerAlone)
{
    // The record's position is 0, yet cell 0 stays empty: a shared instance can stand on many
    // cells, and its record names none of them.
    Load(Chunk({Stone(100, 3)}));
    EXPECT_EQ(g_WorldManager.GetStaticObjectId(0), 0);
    ASSERT_NE(m_pMgr->GetEntity(100), nullptr);
    EXPECT_EQ(m_pMgr->GetEntity(100)->GetHealth(), 3);
    EXPECT_EQ(Mgr().GetSharedInstances(41).m_auIds[2], 100u);
}

TEST_F(DecoChunkTest, ValuesJustInsideTheirRangesLoad)
{
    // The outermost values that load: id 65534, amounts 1 and 15, tree stage 10 and type 290. The
    // damaged chunks below go one step further with 65535, 0, 16, 11 and 291.
    std::vector<SRecordText> records = {Stone(7, 1), Stone(65534, 15), OwnTree(200, 10)};
    SRecordText plain;
    plain.m_iType = 290;
    plain.m_iId = 201;
    records.push_back(plain);
    // All 25 share type 56, which the test above fills with at most four. A load is bound by the
    // record's 25 slots, not by that capacity.
    for (int i = 0; i < 25; ++i)
    {
        SRecordText r;
        r.m_iId = 300 + i;
        records.push_back(r);
    }
    Load(Chunk(records));
    EXPECT_EQ(CountDecorations(), int(records.size()));
    EXPECT_EQ(Mgr().GetSharedInstances(56).m_cCount, 25);
}

TEST_F(DecoChunkTest, ADamagedChunkThrowsBeforeAnythingChanges)
{
    // This stone takes id 1, which the "id taken" case relies on, and its amount of 4 puts it in
    // slot 3.
    Mgr().CreateObject(1, 1, 41, 4, true);
    const uint16_t existing = g_WorldManager.GetStaticObjectId(g_WorldManager.GetCellIndex(1, 1));
    // A good stone with id 400 goes before the changed record. Were records applied while they are
    // read, that stone would be left behind when the second one fails.
    const auto with = [](auto change) {
        SRecordText r;
        change(r);
        return Chunk({Stone(400, 2), r});
    };
    std::vector<SRecordText> tooMany;
    for (int i = 0; i < 26; ++i)
    {
        SRecordText r;
        r.m_iId = 300 + i;
        tooMany.push_back(r);
    }
    // Cutting at 120 characters ends inside the second record, after a whole first one. The last
    // case announces three records and brings one.
    const std::pair<const char*, std::string> cases[] = {
        {"version 0", Chunk({Stone(400, 2)}, 0)},
        {"version 2", Chunk({Stone(400, 2)}, 2)},
        {"id 0", with([](SRecordText& r) { r.m_iId = 0; })},
        {"id 65535", with([](SRecordText& r) { r.m_iId = 65535; })},
        {"id taken", with([](SRecordText& r) { r.m_iId = 1; })},
        {"id twice", with([](SRecordText& r) { r.m_iId = 400; })},
        {"pile class", with([](SRecordText& r) { r.m_uClass = GetPersistentClassID("CPile"); })},
        {"unknown class", with([](SRecordText& r) { r.m_uClass = 9999; })},
        {"class of another type", with([](SRecordText& r) { r.m_uClass = CTree::s_uClassID; })},
        {"type 0", with([](SRecordText& r) { r.m_iType = 0; })},
        {"type 291", with([](SRecordText& r) { r.m_iType = 291; })},
        {"map-file stone type", with([](SRecordText& r) { r.m_iType = 130; })},
        {"stone amount 0", Chunk({Stone(400, 0)})},
        {"stone amount 16", Chunk({Stone(400, 16)})},
        {"stone amount twice", Chunk({Stone(400, 2), Stone(401, 2)})},
        {"26 shared of a type", Chunk(tooMany)},
        {"kind 16", with([](SRecordText& r) { r.m_iKind = 16; })},
        {"queued event", with([](SRecordText& r) { r.m_iEvents = 1; })},
        {"static flags differ", with([](SRecordText& r) { r.m_iDecoStatic = 0; })},
        {"frame count 0", with([](SRecordText& r) { r.m_ClassPart = " 1  1  0  0  0 "; })},
        {"tree stage 11", Chunk({Stone(400, 2), OwnTree(401, 11)})},
        {"own object off the map", Chunk({Stone(400, 2), [] { SRecordText t = OwnTree(401, 1); t.m_iPosition = 40; return t; }()})},
        {"shared hive", with([](SRecordText& r) { r.m_uClass = CHive::s_uClassID; r.m_iType = 217; r.m_ClassPart = " 1  1  0  4  0  406 "; })},
        {"cut short", Chunk({Stone(400, 2), OwnTree(401, 1)}).substr(0, 120)},
        {"count beyond the records", " 1  1  3 " + Stone(400, 2).Text()},
    };
    const std::string before = Mgr().StoreText();
    // The cases run one after another in the same world, so each has to leave it exactly as it was
    // for the next comparison to mean anything.
    for (const auto& [name, text] : cases)
    {
        EXPECT_THROW(Load(text), CKZInvalidMapException) << name;
        EXPECT_EQ(Mgr().StoreText(), before) << name;
        EXPECT_EQ(Mgr().GetSharedInstances(41).m_auIds[3], existing) << name;
        EXPECT_EQ(m_pMgr->GetEntity(400), nullptr) << name;
    }
}
}  // namespace
