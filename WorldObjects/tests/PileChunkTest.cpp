/*
 * Covers the two ways piles enter a world: the saved text, written by StoreText and read by
 * LoadText, and the binary map records read by LoadMapPiles. The text tests store live piles,
 * delete them and load the text back whole, altered or cut. A bad text, or a record count too
 * large for its chunk, must throw and leave no pile behind, whereas a single bad map record is
 * passed over without an error.
 */
#include "BaseLib/GoodTypes.h"
#include "WorldObjectsFixture.h"

#include <regex>

#include "BaseLib/MapFile.h"

#include "BaseLib/LittleEndian.h"
#include "WorldObjects/Pile/TradePileRole.h"

namespace
{

class PileChunkTest : public WorldObjectsFixture
{
protected:
    // Piles of every role, one with requests, one trade pile with a state.
    void CreateMix()
    {
        // The kind also sets the cell and the amount: kind 2 lies at (7, 5) with 3 logs, kind 4 at
        // (9, 5) with 5. The lookups by cell below depend on this.
        for (int kind = 0; kind <= PileKind::LAST; ++kind)
            g_cPileMgr.CreatePile(5 + kind, 5, GOOD_LOG, 1 + kind, kind, kind, 10 + kind, -kind, kind * 2);
        CPile& storage = *PileMgr::GetPile(g_WorldManager.GetPileAt(7, 5));
        storage.RequestPickup((new CProbeCarrier(m_pMgr->GetFreeEntityId()))->GetId(), 2, 2);
        CPile& trade = *PileMgr::GetPile(g_WorldManager.GetPileAt(9, 5));
        auto& role = static_cast<CTradePileRole&>(*trade.GetRole());
        role.SetState(trade, CTradePileRole::GIVING);
        role.SetPendingAmount(3);
        // A GIVING role that is handed its pile takes no more than lies there; 2 of 5 fits, so the
        // full 2 is recorded.
        role.AddTakenAmount(2, &trade);
    }

    int CountPiles() const
    {
        // Counts the entities themselves instead of asking the manager, so the result can be held
        // against GetPileCount. Ids start at 1 because 0 stands for no pile.
        int count = 0;
        for (int id = 1; id <= m_pMgr->GetUpperMark(); ++id)
            count += PileMgr::GetPile(id) != nullptr;
        return count;
    }

    void DeleteAllPiles()
    {
        // Removes piles only: the carrier from CreateMix keeps its id. The manager is reset last,
        // once its piles are gone.
        for (int id = 1; id <= m_pMgr->GetUpperMark(); ++id)
            if (PileMgr::GetPile(id))
                m_pMgr->DeleteEntity(id);
        g_cPileMgr.Reset();
    }

    // The stored text with the n-th occurrence of a pattern replaced.
    static std::string Damage(const std::string& text, const std::string& pattern, const std::string& replacement)
    {
        // Changes only the first match. Without a match the text comes back as it was, so a caller
        // has to check that something changed.
        return std::regex_replace(text, std::regex(pattern), replacement, std::regex_constants::format_first_only);
    }

    void ExpectRefused(const std::string& text, const char* what)
    {
        // Two counts are compared because a half-loaded pile could remain as an entity or just in
        // the manager's tally. The length handed to LoadText includes the terminating zero.
        const int before = CountPiles();
        const int count = g_cPileMgr.GetPileCount();
        EXPECT_THROW(g_cPileMgr.LoadText(text.c_str(), text.size() + 1), CKZInvalidMapException) << what;
        EXPECT_EQ(CountPiles(), before) << what;
        EXPECT_EQ(g_cPileMgr.GetPileCount(), count) << what;
    }
};
}  // namespace

TEST_F(PileChunkTest, StoredPilesLoadBackToTheSameText)
{
    CreateMix();
    const std::string stored = g_cPileMgr.StoreText();
    // The originals have to go first, as they still hold the ids and cells named in the text.
    DeleteAllPiles();
    g_cPileMgr.LoadText(stored.c_str(), stored.size() + 1);
    EXPECT_EQ(g_cPileMgr.GetPileCount(), PileKind::LAST + 1);
    // The text contains pile ids, so equality also demands that the piles return under their old
    // ids.
    EXPECT_EQ(g_cPileMgr.StoreText(), stored);
    const CPile& trade = *PileMgr::GetPile(g_WorldManager.GetPileAt(9, 5));
    const auto& role = static_cast<const CTradePileRole&>(*trade.GetRole());
    EXPECT_EQ(role.GetState(), CTradePileRole::GIVING);
    EXPECT_EQ(role.GetTakenAmount(), 2);
}

TEST_F(PileChunkTest, DamagedChunksAreRefusedWithoutLeavingPiles)
{
    CreateMix();
    const std::string stored = g_cPileMgr.StoreText();
    DeleteAllPiles();
    CreateMix();  // other piles on other ids must stay as they are
    DeleteAllPiles();
    const std::string pileId = " " + std::to_string(CPile::s_uClassID) + " ";
    // After the pile's version come good, amount, reserved, announced, role kind.
    struct SCase { const char* what; std::string text; };
    // Every value has a space on both sides, hence the double spaces. The text opens with version
    // 1 and the count 6. The longer pattern is the pile of kind 0: version 1, good 22, amount 1,
    // nothing reserved or announced, role kind 0.
    const SCase cases[] = {
        {"version 2", Damage(stored, "^ 1 ", " 2 ")},
        {"count above the objects", Damage(stored, "^ 1  6 ", " 1  7 ")},
        {"count above the limit", Damage(stored, "^ 1  6 ", " 1  20001 ")},
        {"negative count", Damage(stored, "^ 1  6 ", " 1  -1 ")},
        {"another class", Damage(stored, pileId, " 5 ")},
        {"good 38", Damage(stored, " 1  22  1  0  0  0 ", " 1  38  1  0  0  0 ")},
        {"role kind 6", Damage(stored, " 1  22  1  0  0  0 ", " 1  22  1  0  0  6 ")},
        {"role of another kind", Damage(stored, " 1  22  1  0  0  0 ", " 1  22  1  0  0  2 ")},
        {"announced 9", Damage(stored, " 1  22  1  0  0  0 ", " 1  22  1  0  9  0 ")},
        {"amount 256", Damage(stored, " 1  22  1  0  0  0 ", " 1  22  256  0  0  0 ")},
        {"cut short", stored.substr(0, stored.size() / 2)},
    };
    for (const SCase& c : cases)
    {
        // Guards against a pattern that no longer fits the format; the case would otherwise load
        // an undamaged text.
        ASSERT_NE(c.text, stored) << c.what;
        ExpectRefused(c.text, c.what);
    }
    // The same values just inside their bounds load.
    const std::string inside = Damage(stored, " 1  22  1  0  0  0 ", " 1  37  255  0  8  0 ");
    // Good 37, amount 255 and 8 announced are the direct neighbours of the refused 38, 256 and 9.
    EXPECT_NO_THROW(g_cPileMgr.LoadText(inside.c_str(), inside.size() + 1));
}

TEST_F(PileChunkTest, ATradeRoleOfVersionOneHasNoTakenAmount)
{
    g_cPileMgr.CreatePile(5, 5, GOOD_LOG, 2, PileKind::TRADE, 0, 0, 0, 0);
    const std::string stored = g_cPileMgr.StoreText();
    DeleteAllPiles();
    const std::string tradeId = " " + std::to_string(CTradePileRole::s_uClassID) + " ";
    // Class id, base version and pile id, then the trade version.
    const std::regex version(tradeId + "( 1  \\d+ ) 2  0  0  0 ");
    // After its version a version 2 record has three values, a version 1 record two. The group $1
    // carries the base version and pile id over unchanged.
    const std::string v1 = std::regex_replace(stored, version, tradeId + "$1 1  0  0 ");
    ASSERT_NE(v1, stored);
    g_cPileMgr.LoadText(v1.c_str(), v1.size() + 1);
    EXPECT_EQ(g_cPileMgr.GetPileCount(), 1);
    DeleteAllPiles();
    // Version 0 comes with two values and version 3 with three, the numbers on either side of the
    // accepted 1 and 2.
    for (const char* bad : {" 0  0  0 ", " 3  0  0  0 "})
        ExpectRefused(std::regex_replace(stored, version, tradeId + "$1" + bad), bad);
}

namespace
{
std::vector<uint8_t> Record(int x, int y, int good, int amount, int mark)
{
    // Eight bytes: x and y as 16-bit little-endian numbers, then good, amount and mark; the last
    // byte stays 0.
    std::vector<uint8_t> r(8, 0);
    LittleEndian::Store16(r.data(), uint16_t(x));
    LittleEndian::Store16(r.data() + 2, uint16_t(y));
    r[4] = uint8_t(good);
    r[5] = uint8_t(amount);
    r[6] = uint8_t(mark);
    return r;
}
}  // namespace

TEST_F(PileChunkTest, MapRecordsOutsideWhatAGameHoldsAreSkipped)
{
    struct SCase { int x; int y; int good; int amount; int mark; int kind; };
    // Kind -1 marks a record that must be skipped. Goods 1 to 37 and amounts 1 to 8 pass, and 63
    // is the last valid coordinate. Mark 0xFE gives a loose pile, 0 and 0xFD a storage pile.
    const SCase cases[] = {
        {10, 10, 1, 1, 0xFE, PileKind::ANYWHERE}, {11, 10, 37, 8, 0, PileKind::STORAGE},
        {12, 10, 0, 1, 0, -1}, {13, 10, 38, 1, 0, -1}, {14, 10, 22, 0, 0, -1}, {15, 10, 22, 9, 0, -1},
        {63, 63, 22, 1, 0xFD, PileKind::STORAGE}, {64, 10, 22, 1, 0, -1}, {10, 64, 22, 1, 0, -1},
        {10, 10, 22, 1, 0, -1},  // the cell is taken by the first pile
    };
    std::vector<uint8_t> chunk;
    for (const SCase& c : cases)
    {
        const auto r = Record(c.x, c.y, c.good, c.amount, c.mark);
        chunk.insert(chunk.end(), r.begin(), r.end());
    }
    g_cPileMgr.LoadMapPiles(chunk.data(), uint32_t(chunk.size()), uint32_t(std::size(cases)));
    EXPECT_EQ(g_cPileMgr.GetPileCount(), 3);
    for (const SCase& c : cases)
    {
        if (c.kind < 0)
            continue;
        const CPile* pile = PileMgr::GetPile(g_WorldManager.GetPileAt(c.x, c.y));
        ASSERT_NE(pile, nullptr) << c.x;
        EXPECT_EQ(pile->GetRoleKind(), c.kind);
        EXPECT_EQ(pile->GetGood(), c.good);
        EXPECT_EQ(pile->GetAmount(), c.amount);
    }
    EXPECT_EQ(g_WorldManager.GetPileAt(12, 10), 0);
}

TEST_F(PileChunkTest, AMapRecordCountBeyondTheChunkIsRefused)
{
    const auto r = Record(10, 10, 22, 1, 0);
    std::vector<uint8_t> chunk(r);
    chunk.insert(chunk.end(), r.begin(), r.end());
    // Two records need 16 bytes. With 15 the whole load is refused, including the first record,
    // which would fit.
    EXPECT_THROW(g_cPileMgr.LoadMapPiles(chunk.data(), 15, 2), CKZInvalidMapException);
    EXPECT_EQ(g_cPileMgr.GetPileCount(), 0);
    g_cPileMgr.LoadMapPiles(chunk.data(), 16, 2);
    // Both records name the same cell, so the second is skipped.
    EXPECT_EQ(g_cPileMgr.GetPileCount(), 1);
}

TEST_F(PileChunkTest, BundledMapsCarryStartPilesOnFreeLand)
{
    for (const char* name : {"TestSmall", "TwoIslands", "Varied512"})
    {
        SCOPED_TRACE(name);
        KZ::CMapFile file;
        file.Open(std::string(KS_GAME_DIR) + "/Map/" + name + ".map", KZ::CMapFile::OPEN_READ, true);
        uint32_t length = 0;
        const uint8_t* info = file.LoadChunk(1, 0, nullptr, &length);
        ASSERT_NE(info, nullptr);
        // The map size is a little-endian 16-bit number: bytes 0x00 and 0x02 give 512.
        const int size = info[12] | info[13] << 8;
        file.ReleaseChunk(1, 0);
        ResetWorld();
        const uint8_t* landscape = file.LoadChunk(13, 0, nullptr, &length);
        const uint8_t* objects = file.LoadChunk(6, 0, nullptr, &length);
        // The world has to exist before the piles load, because records are judged against its
        // size and its occupied cells.
        CGameWorld::BuildNewWorld(
            SWorldMap::FromChunks(size, landscape, size_t(size) * size * 4, objects, size_t(size) * size * 4));
        uint32_t records = 0;
        ASSERT_NE(file.LoadChunk(PileMgr::MAP_CHUNK_ID, 0, &records, &length), nullptr);
        file.ReleaseChunk(PileMgr::MAP_CHUNK_ID, 0);
        g_cPileMgr.LoadMapPiles(file);
        EXPECT_GT(records, 0u);
        // Bad records are skipped silently, so only equal counts show that the map has none.
        EXPECT_EQ(g_cPileMgr.GetPileCount(), int(records));
        for (int id = 1; id <= m_pMgr->GetUpperMark(); ++id)
        {
            const CPile* pile = PileMgr::GetPile(id);
            if (!pile)
                continue;
            const int cell = pile->GetMapIndex();
            EXPECT_NE(g_Tiling.GetWalkSector(cell), 0) << pile->GetX() << "," << pile->GetY();
            // A storage pile belongs to a player's store; loose goods may lie anywhere.
            if (pile->GetRoleKind() == PileKind::STORAGE)
                EXPECT_GT(g_WorldManager.GetCellOwner(cell), 0) << pile->GetX() << "," << pile->GetY();
            else
                EXPECT_EQ(pile->GetRoleKind(), PileKind::ANYWHERE);
        }
        file.Close();
    }
}
