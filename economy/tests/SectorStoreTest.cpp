// The stored forms of the economy: a populated sector and chunk 180 are
// written byte for byte as the reference texts beside this test (taken
// from the hand-written writers the field tables replaced) and read back
// to the same state; damaged texts are refused.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/PersistStream.h"
#include "EcoTestGame.h"
#include "WorldCore/WorldManager.h"
#include "Pathing/Tiling.h"
#include "economy/ESMgr.h"
#include "economy/EcoSector.h"
#include "logic/GameWorld.h"
#include "logic/PersistentClassList.h"
#include "tools/mapmaker/MapSource.h"

namespace
{
// A missing file gives an empty string and no error here; the missing @ and the size checks in the
// tests show it.
std::string ReadReference(const std::string& name)
{
    // Binary mode keeps the line ends as they are on disk, since the stored text is compared byte
    // for byte.
    std::ifstream in(std::string(KS_SOURCE_DIR) + "/economy/tests/data/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The priorities are written by their own stores, whose numbers come from
// the installation's configuration: the reference texts hold an @ where a
// sector's priorities stand.
std::string Priorities(CEcoSector& sector)
{
    // One stream takes both stores, supply first and then transport, so a single @ stands for the
    // two together.
    CPersistOutStream out;
    sector.GetSupplyPriority().Store(out);
    sector.GetTransportPriority().Store(out);
    return out.str();
}

// Puts the first text in place of the first @, the second in place of the second, and so on, so
// the texts must come in the order in which the sectors are stored. Too few @ fails in the loop,
// too many at the check behind it.
std::string WithPriorities(std::string reference, const std::vector<std::string>& priorities)
{
    size_t at = 0;
    for (const std::string& text : priorities)
    {
        at = reference.find('@', at);
        EXPECT_NE(at, std::string::npos);
        if (at == std::string::npos)
            break;
        reference.replace(at, 1, text);
        // The search goes on behind the inserted text, so an @ within it would not be taken for
        // the next sector's place.
        at += text.size();
    }
    EXPECT_EQ(reference.find('@'), std::string::npos) << "a sector more in the reference text";
    return reference;
}

// The text begins with the class id, which Load reads past.
std::string Stored(const CEcoSector& sector)
{
    CPersistOutStream out;
    sector.Store(out);
    return out.str();
}

// Every stored part of a sector away from its start value. The reference
// text holds the ids of the first objects of a fresh world: the carrier 7,
// the builder 8 and the pile 9.
void Populate(CEcoTestGame& game, CEcoSector& s)
{
    s.SetSerial(268435461);
    for (int i = 0; i < 3; ++i)
        s.AddCell();
    // Creation order fixes the ids: the reference text holds 7, 8 and 9, so no other object may be
    // created before the pile.
    s.AddSettler(1, game.Settler(1, 104, 4, 2)->GetId());
    // AddSettler has counted the carrier already, so the amount becomes 1 + 13 = 14.
    s.ChangeSettlerAmount(1, 13);
    s.AddSettler(3, game.Settler(3, 105, 4, 2)->GetId());
    // More than 16 bits hold: it reads back as 65535, held at the limit and not wrapped.
    s.ChangeSettlerAmount(60, 70000);
    s.AddPile(7, game.Pile(7, 106, 4)->GetId());
    // They come after the pile, so the ids of the carrier, the builder and the pile stay as the
    // reference text has them.
    for (int i = 0; i < 3; ++i)
        game.Settler(48, 104 + i, 8, 2);  // the player's thieves: at most three turn back
    // The same building asks twice for good 7, and both entries stay: the queue reads back as 300,
    // 300. Good 0 below has a queue like the others.
    s.AddBuildingNeed(300, 7);
    s.AddBuildingNeed(300, 7);
    s.AddBuildingNeed(301, 32);
    s.AddBuildingNeed(302, 0);
    s.CountDelivery(21);
    s.CountDelivery(41);
    s.CountDelivery(41);
    s.ChangeSpecialistOrder(49, 5);
    // Five are given back, but the order reads back as -3, matching the three settlers of type 48
    // created above.
    s.ChangeSpecialistOrder(48, -5);
    s.ChangeWorkerOrder(3, 2);
    s.ChangeGoodAmount(7, 9);
    s.ChangeGoodAmount(37, 300);
    // Orders are given by settler type but read by slot: type 29 reads back at slot 0 and type 44
    // at slot 9.
    s.ChangeSoldierOrder(29, 100);
    s.ChangeSoldierOrder(44, 7);
    s.ChangeWeaponOrder(34, 100);
    s.ChangeToolOrder(18, 40);
    // One share to a byte, lowest byte first: 0x30, 0x20, 0x10 are stored as 48, 32, 16, and share
    // 2 reads back as 0x10.
    s.SetWeaponShares(0x00102030);
    s.SetShareProduction(1);
    s.SetExtraCarrierReserve(12);
    s.ChangeSettlerProduction(1, 5);
    s.ChangeConversions(2);
    SUrgentSiteCounters& c = s.SiteCounters();
    c.m_iUrgentSites = 2;
    c.m_iUrgentDiggerSites = 1;
    c.m_iUrgentBuilderSites = 2;
    // Too large for a byte, so a reserved sum stored too narrowly would not come back as 300.
    c.m_iDiggersReserved = 300;
    c.m_iBuildersReserved = 4;
    c.m_iUrgentBoardSites = 1;
    c.m_iUrgentStoneSites = 2;
    s.SetReferenceCell(77);
}

// The stored text behind the class id, as the registry hands it on.
std::unique_ptr<CEcoSector> Load(const std::string& text)
{
    // The id is read and dropped without a check. What the sector's constructor throws on a
    // damaged text passes on to the caller, which is how the tests see a refusal.
    CPersistInStream in(text);
    ReadUInt32(in);
    return std::make_unique<CEcoSector>(in);
}

// Changes the first match only, so each pattern must be long enough to hit its own field first. A
// pattern not found fails the test and returns the text unchanged.
std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// Follows the stored form, a space on both sides of every number: Numbers(3, 0) gives " 0  0  0 ".
std::string Numbers(int count, int value)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += " " + std::to_string(value) + " ";
    return text;
}

// Each test gets its own game, so object ids start afresh. The chunk tests inherit the
// registration and run it again for their own suite, so it has to bear being called twice in one
// process.
class SectorStoreTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { RegisterPersistentClasses(); }
    CEcoTestGame m_Game;
};

// The chunk of the bundled small map with two sectors, base capacities,
// inactive settlers and a balance tick.
class SectorChunkStoreTest : public SectorStoreTest
{
protected:
    void SetUp() override
    {
        const CMapSource map = CMapSource::ParseFile(std::string(KS_SOURCE_DIR "/data/Map/TestSmall.txt"));
        const auto land = map.GetLandscapeChunk();
        const auto objects = map.GetObjectChunk();
        CGameWorld::BuildNewWorld(
            SWorldMap::FromChunks(map.GetSize(), land.data(), land.size(), objects.data(), objects.size()));
        // Twelve to a row: the first 12 stand at y 5, the other 11 at y 6; i = 13 gives (6, 6).
        for (int i = 0; i < 23; ++i)
            m_Game.Settler(1, 5 + i % 12, 5 + i / 12, 1);
        for (int i = 0; i < 5; ++i)
            m_Game.Settler(1, 45 + i, 52, 2);
        g_ESMgr.InitPlayerBaseCapacity();
        g_ESMgr.AddInactiveSettler(1, 40);
        g_ESMgr.AddInactiveSettler(1, 41);
        g_ESMgr.AddInactiveSettler(2, 50);
        // Ids may have gaps, where GetSector gives null. Sector 1 gets 11 and sector 2 gets 12, so
        // sectors swapped on reading would show.
        for (int id = 1; id <= g_ESMgr.GetHighestId(); ++id)
            if (CEcoSector* s = g_ESMgr.GetSector(id))
                s->ChangeSoldierOrder(30, 10 + id);
        // A single update, which the test finds again as a balance tick of 1; a second one would
        // no longer fit the reference.
        g_ESMgr.LogicUpdate();
    }
};
}  // namespace

TEST_F(SectorStoreTest, APopulatedSectorIsWrittenAsTheReferenceText)
{
    CEcoSector sector(2, 5);
    Populate(m_Game, sector);
    const std::string reference = WithPriorities(ReadReference("Sector.txt"), {Priorities(sector)});
    ASSERT_GT(reference.size(), 1000u);
    EXPECT_EQ(Stored(sector), reference);
    // Populate set cell 77, yet the getter answers -1, as it does for the sector read back below.
    EXPECT_EQ(sector.GetReferenceCell(), -1);
}

TEST_F(SectorStoreTest, TheReferenceTextReadsBackEveryField)
{
    CEcoSector populated(2, 5);
    Populate(m_Game, populated);
    const std::string reference = WithPriorities(ReadReference("Sector.txt"), {Priorities(populated)});
    std::unique_ptr<CEcoSector> s;
    ASSERT_NO_THROW(s = Load(reference));
    EXPECT_EQ(s->GetId(), 0) << "the reference cell lies off the map";
    EXPECT_EQ(s->GetReferenceCell(), -1);
    EXPECT_EQ(s->GetSerial(), 268435461);
    EXPECT_EQ(s->GetCellCount(), 3u);
    EXPECT_EQ(s->GetPlayer(), 2);
    EXPECT_EQ(s->GetSettlerAmount(1), 14);
    // The 70000 added in Populate, held at the 16-bit limit.
    EXPECT_EQ(s->GetSettlerAmount(60), 65535);
    EXPECT_EQ(s->GetFirstFreeSettler(1), populated.GetFirstFreeSettler(1));
    EXPECT_EQ(s->GetFirstFreeSettler(3), populated.GetFirstFreeSettler(3));
    EXPECT_EQ(s->GetFirstPileOfGood(7), populated.GetFirstPileOfGood(7));
    EXPECT_EQ(s->GetNeedQueue(7), (std::vector<uint16_t>{300, 300}));
    EXPECT_EQ(s->GetNeedQueue(32), (std::vector<uint16_t>{301}));
    EXPECT_EQ(s->GetNeedQueue(0), (std::vector<uint16_t>{302}));
    EXPECT_EQ(s->GetDeliveries(41), 2);
    EXPECT_EQ(s->GetSpecialistOrder(49), 5);
    EXPECT_EQ(s->GetSpecialistOrder(48), -3);
    EXPECT_EQ(s->GetWorkerOrder(3), 2);
    EXPECT_EQ(s->GetGoodAmount(37, 0), 300);
    EXPECT_EQ(s->GetSoldierOrder(0), 100);
    EXPECT_EQ(s->GetSoldierOrder(9), 7);
    EXPECT_EQ(s->GetWeaponOrders(), populated.GetWeaponOrders());
    EXPECT_EQ(s->GetToolOrders(), populated.GetToolOrders());
    EXPECT_EQ(s->GetToolGoods(), populated.GetToolGoods());
    EXPECT_EQ(s->GetWeaponShare(2), 0x10);
    EXPECT_EQ(s->GetShareProduction(), 100);
    EXPECT_EQ(s->GetExtraCarrierReserve(), 12);
    EXPECT_EQ(s->GetCarrierReserve(), 10);
    EXPECT_EQ(s->GetConversions(), 2);
    const SUrgentSiteCounters& c = s->SiteCounters();
    // In the order in which Populate sets them.
    EXPECT_EQ(std::vector<int>({c.m_iUrgentSites, c.m_iUrgentDiggerSites, c.m_iUrgentBuilderSites,
                                c.m_iDiggersReserved, c.m_iBuildersReserved, c.m_iUrgentBoardSites,
                                c.m_iUrgentStoneSites}),
              (std::vector<int>{2, 1, 2, 300, 4, 1, 2}));
    // The sector read back has -1 here, while the reference was stored after this same call in
    // Populate; it is repeated before the texts are compared.
    s->SetReferenceCell(77);
    EXPECT_EQ(Stored(*s), reference);
}

// The digger and builder site counters go out as signed bytes and come
// back as bytes; the reserved sums are 16-bit.
TEST_F(SectorStoreTest, CountersKeepTheirStoredWidths)
{
    // As a signed byte 200 goes out as 200 - 256 = -56 and 255 as -1, and reading turns them back.
    // The 16-bit sum wraps instead: 70000 - 65536 = 4464, and the lost part does not return.
    CEcoSector sector(1, 1);
    sector.SiteCounters().m_iUrgentDiggerSites = 200;
    sector.SiteCounters().m_iUrgentBuilderSites = 255;
    sector.SiteCounters().m_iDiggersReserved = 70000;
    const std::string text = Stored(sector);
    EXPECT_NE(text.find(" 0  -56  -1  4464 "), std::string::npos) << text.substr(0, 200);
    const std::unique_ptr<CEcoSector> back = Load(text);
    EXPECT_EQ(back->SiteCounters().m_iUrgentDiggerSites, 200);
    EXPECT_EQ(back->SiteCounters().m_iUrgentBuilderSites, 255);
    EXPECT_EQ(back->SiteCounters().m_iDiggersReserved, 4464);
}

// Each case damages or varies the reference text in one respect only.
TEST_F(SectorStoreTest, VariedAndDamagedTexts)
{
    CEcoSector populated(2, 5);
    Populate(m_Game, populated);
    const std::string reference = WithPriorities(ReadReference("Sector.txt"), {Priorities(populated)});
    // The worker orders end in the waiting lists' count, then the good amounts.
    const std::string lists = " 1  2  2  0  0  2  38 ";
    const std::string shares = " 3  48  32  16 ";
    // Three goods behind their count; the last number belongs to what follows and stays in the
    // damaged case.
    const std::string toolGoods = " 3  4  18  25  1073196093 ";
    const std::string needs = " 1  302 ";
    // 38 piles, one to a good: seven zeros, pile 9 at good 7, then 30 zeros. The need queues
    // follow, beginning with good 0's single entry, 302. The block of 36 lacks the last two zeros;
    // they read as 0 and are stored again in full, hence REFERENCE.
    const std::string pileBlock = " 2  38 " + Numbers(7, 0) + " 9 ";
    const std::string pileTail = Numbers(30, 0) + " 1  302 ";
    // Refused, or read and stored again as the case's text (or, for a
    // block shorter than its field, as the reference).
    enum EOutcome { REFUSED, SAME, REFERENCE };
    struct SCase
    {
        const char* m_pWhat;
        std::string m_Text;
        EOutcome m_eOutcome;
    };
    // The first case must stay first, as the checks after the loop load it again. Its lists are
    // counted 2: an empty one for good 0, then one of length 2 holding 9 and 8. The shares mark
    // the limit of their count: 127 is read, 128 is refused.
    const SCase cases[] = {
        {"two waiting lists", Replace(reference, lists, " 1  2  2  0  2  0  2  9  8  2  38 "), SAME},
        {"a waiting list of length -1", Replace(reference, lists, " 1  2  2  0  1  -1  2  38 "), REFUSED},
        {"waiting lists counted -1", Replace(reference, lists, " 1  2  2  0  -1  2  38 "), REFUSED},
        {"a need queue counted -1", Replace(reference, needs, " -1  302 "), REFUSED},
        {"127 weapon shares", Replace(reference, shares, " 127 " + Numbers(127, 5)), SAME},
        {"128 weapon shares", Replace(reference, shares, " 128 " + Numbers(128, 5)), REFUSED},
        {"weapon shares counted -1", Replace(reference, shares, " -1 "), REFUSED},
        {"no tool goods for three tool orders", Replace(reference, toolGoods, " 0  1073196093 "), REFUSED},
        {"a pile block of 36",
         Replace(reference, pileBlock + pileTail, " 2  36 " + Numbers(7, 0) + " 9 " + Numbers(28, 0) + " 1  302 "),
         REFERENCE},
        {"broken off", reference.substr(0, reference.size() - 20), REFUSED},
    };
    for (const SCase& c : cases)
    {
        if (c.m_eOutcome == REFUSED)
        {
            EXPECT_THROW(Load(c.m_Text), CKZInvalidMapException) << c.m_pWhat;
            continue;
        }
        std::unique_ptr<CEcoSector> s;
        // Ends the test on a throw, since s would still be null in the next line.
        ASSERT_NO_THROW(s = Load(c.m_Text)) << c.m_pWhat;
        s->SetReferenceCell(77);
        EXPECT_EQ(Stored(*s), c.m_eOutcome == SAME ? c.m_Text : reference) << c.m_pWhat;
    }
    // Waiting piles are taken from the end of their list, 8 before 9; a list used up answers 0,
    // just as one that never held a pile.
    const std::unique_ptr<CEcoSector> waiting = Load(cases[0].m_Text);
    EXPECT_EQ(waiting->PopWaitingPile(1), 8) << "the last id of the list of good 1";
    EXPECT_EQ(waiting->PopWaitingPile(1), 9);
    EXPECT_EQ(waiting->PopWaitingPile(1), 0);
    EXPECT_EQ(waiting->PopWaitingPile(0), 0) << "an empty list";
}

TEST_F(SectorChunkStoreTest, TheChunkIsWrittenAsTheReferenceTextAndReadsBack)
{
    // Ends the test here if the map gave other sectors, because both are dereferenced next.
    ASSERT_EQ(g_ESMgr.GetSectorCount(), 2);
    const std::string reference = WithPriorities(
        ReadReference("SectorChunk.txt"), {Priorities(*g_ESMgr.GetSector(1)), Priorities(*g_ESMgr.GetSector(2))});
    ASSERT_GT(reference.size(), 2500u);
    EXPECT_EQ(g_ESMgr.StoreText(), reference);

    // Emptied first, so that what is checked below can come from the text alone.
    g_ESMgr.Clear();
    g_ESMgr.LoadText(reference);
    EXPECT_EQ(g_ESMgr.GetSectorCount(), 2);
    EXPECT_EQ(g_ESMgr.GetNextSerial(), 268435458);
    EXPECT_EQ(g_ESMgr.GetBalanceTicks(), 1);
    EXPECT_EQ(g_ESMgr.GetPlayerBaseCapacity(1), 40);
    EXPECT_EQ(g_ESMgr.GetPlayerBaseCapacity(2), 20);
    EXPECT_EQ(g_ESMgr.GetInactiveSettlers(1), (std::vector<uint16_t>{40, 41}));
    EXPECT_EQ(g_ESMgr.GetInactiveSettlers(2), (std::vector<uint16_t>{50}));
    // Type 30, ordered in SetUp, is read at slot 1: 11 for sector 1 and 12 for sector 2.
    for (int id = 1; id <= 2; ++id)
        EXPECT_EQ(g_ESMgr.GetSector(id)->GetSoldierOrder(1), 10 + id);
    // Unlike the single sector, the chunk is stored again without setting a reference cell by
    // hand.
    EXPECT_EQ(g_ESMgr.StoreText(), reference);
}

