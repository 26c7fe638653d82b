/*
 * Checks how CPlayerManager numbers players, closes its registration, keeps game data per player
 * and survives a save and load as chunk 140. Tests fill the fixture's manager through
 * CreatePlayer; the player tables it publishes to are global, so the fixture resets them before
 * and after a test. The chunk tests turn a manager into bytes with Store, patch or cut those at
 * computed offsets and feed them to a second manager through Load. What that manager then reports
 * or throws shows which bytes are accepted.
 */
#include "logic/PlayerManager.h"

#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/KZMemChunk.h"
#include "BaseLib/LittleEndian.h"
#include "WorldCore/INetSessionQuery.h"
#include "WorldCore/PlayerTables.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Differs from LOCAL_HOST, so a player created with it leaves GetLocalPlayer at 0.
constexpr uint32_t REMOTE = 0x0A00000Au;

// The length comes back through size, and the bytes are copied out because the buffer is released
// on return.
std::vector<uint8_t> Store(CPlayerManager& manager)
{
    uint32_t size = 0;
    const auto buffer = SaveChunkObjectToMemory(manager, size);
    return std::vector<uint8_t>(buffer.get(), buffer.get() + size);
}

// Two words make up the chunk's header, the player count and then the local id, so 0 and 0 form a
// complete chunk without players.
std::vector<uint8_t> U32sBytes(uint32_t a, uint32_t b)
{
    std::vector<uint8_t> out(8);
    LittleEndian::Store32(out.data(), a);
    LittleEndian::Store32(out.data() + 4, b);
    return out;
}

void Load(CPlayerManager& manager, const std::vector<uint8_t>& bytes)
{
    LoadChunkObjectFromMemory(bytes.data(), uint32_t(bytes.size()), manager);
}

class PlayerManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // LocalPlayer and g_aPlayerRecords outlive the fixture object; without this, values
        // published by an earlier test could satisfy or spoil the checks of the next.
        ResetPlayerTables();
        m_Manager.Reset();
    }
    void TearDown() override { ResetPlayerTables(); }

    // Three players, the second on this machine.
    void CreateThree()
    {
        // The fourth argument is the slot and the last one the people. The slots 0, 3 and 5 differ
        // from the ids 1, 2 and 3, so code that mixes up slot and id fails.
        ASSERT_EQ(m_Manager.CreatePlayer(1, 10, 11, 0, REMOTE, u"Sigrun", 2), 1);
        ASSERT_EQ(m_Manager.CreatePlayer(2, 20, 21, 3, INetSessionQuery::LOCAL_HOST, u"Ixchel", 1), 2);
        ASSERT_EQ(m_Manager.CreatePlayer(3, 30, 31, 5, REMOTE, u"Shade", 3), 3);
    }

    CPlayerManager m_Manager;
};
}  // namespace

TEST_F(PlayerManagerTest, PlayersAreNumberedInCreationOrderAndPublished)
{
    CreateThree();
    EXPECT_EQ(m_Manager.GetPlayerCount(), 3);
    EXPECT_EQ(m_Manager.GetLocalPlayer(), 2);
    EXPECT_EQ(LocalPlayer, 2);
    EXPECT_EQ(g_aPlayerRecords[3].m_iRace, 3);
    EXPECT_EQ(g_aPlayerRecords[3].m_iColour, 5);  // the slot is the colour
    EXPECT_EQ(g_aPlayerRecords[4].m_iRace, 0);
    // Slot 3 went to player 2. Ids start at 1, which leaves 0 free to mean that no player has the
    // slot.
    EXPECT_EQ(m_Manager.GetPlayerOfSlot(3), 2);
    EXPECT_EQ(m_Manager.GetPlayerOfSlot(1), 0);  // no player for that slot
    EXPECT_EQ(m_Manager.GetInfo(3).m_Name, u"Shade");
    EXPECT_TRUE(m_Manager.IsPlayer(3));
    EXPECT_FALSE(m_Manager.IsPlayer(4));
    EXPECT_FALSE(m_Manager.IsPlayer(0));
}

TEST_F(PlayerManagerTest, RegistrationRefusesANinthPlayerAndLateOnes)
{
    // The eighth player has to be the local one, since CloseRegistration fails while there is
    // none.
    for (int i = 1; i <= 8; ++i)
        EXPECT_EQ(m_Manager.CreatePlayer(0, 0, 0, i, i == 8 ? INetSessionQuery::LOCAL_HOST : REMOTE, u"", 1), i);
    // The registration is still open here, so it is the full table that refuses the ninth player,
    // with id 0.
    EXPECT_EQ(m_Manager.CreatePlayer(0, 0, 0, 0, REMOTE, u"", 1), 0);
    EXPECT_TRUE(m_Manager.CloseRegistration());
    EXPECT_FALSE(m_Manager.CloseRegistration());
    // Reset opens the registration again and restarts the numbering at 1.
    m_Manager.Reset();
    EXPECT_TRUE(m_Manager.CreatePlayer(0, 0, 0, 0, REMOTE, u"", 1) == 1);
    EXPECT_TRUE(m_Manager.IsRegistrationClosed() == false);
    m_Manager.Disable();
    EXPECT_EQ(m_Manager.CreatePlayer(0, 0, 0, 0, REMOTE, u"", 1), 0);
}

TEST_F(PlayerManagerTest, NoLocalPlayerMeansTheRegistrationStaysOpen)
{
    ASSERT_EQ(m_Manager.CreatePlayer(0, 0, 0, 0, REMOTE, u"", 1), 1);
    EXPECT_EQ(m_Manager.GetLocalPlayer(), 0);
    // A failed close changes nothing: the next player still gets id 2, and being local it lets the
    // second close succeed.
    EXPECT_FALSE(m_Manager.CloseRegistration());
    EXPECT_EQ(m_Manager.CreatePlayer(0, 0, 0, 1, INetSessionQuery::LOCAL_HOST, u"", 1), 2);
    EXPECT_TRUE(m_Manager.CloseRegistration());
}

TEST_F(PlayerManagerTest, GameStateAndMagicAreMaskedInMemory)
{
    CPlayerGameData& data = m_Manager.GetGameData(1);
    EXPECT_EQ(data.GetGameState(), 0u);
    data.SetGameState(1);
    EXPECT_EQ(data.GetGameState(), 1u);
    data.m_Magic.Set(SMagicValues::MANA, 250);
    EXPECT_EQ(data.m_Magic.Get(SMagicValues::MANA), 250);
    // Get returns 250 while the raw word holds something else, so code that reads m_auStored
    // directly gets a masked value.
    EXPECT_NE(data.m_Magic.m_auStored[SMagicValues::MANA], 250u);
    // Untouched entries have start values of their own, 1, -1 and 0, which Get must return before
    // any Set.
    EXPECT_EQ(data.m_Magic.Get(SMagicValues::FLAGS), 1);
    EXPECT_EQ(data.m_Magic.Get(SMagicValues::CACHE + 7), -1);
    EXPECT_EQ(data.m_Magic.Get(SMagicValues::COSTS + 3), 0);
}

TEST_F(PlayerManagerTest, SectorListIteratesAndWraps)
{
    CPlayerGameData& data = m_Manager.GetGameData(1);
    for (uint16_t id : {5, 9, 5, 12})
        data.AddSector(id);
    // 5 was added twice, yet one removal leaves none behind.
    data.RemoveSector(5);
    data.BeginSectors();
    EXPECT_EQ(data.NextSector(), 9);
    EXPECT_EQ(data.NextSector(), 12);
    // The 0 ends the walk and also rewinds it, so a loop has to stop at the first 0 or it goes
    // round again.
    EXPECT_EQ(data.NextSector(), 0);
    EXPECT_EQ(data.NextSector(), 9);  // back at the start
}

TEST_F(PlayerManagerTest, Chunk140RoundTripKeepsPeopleSlotsMagicAndCounters)
{
    CreateThree();
    m_Manager.GetGameData(2).m_Magic.Set(SMagicValues::MANA, 77);
    m_Manager.GetGameData(3).m_iServantsFreed = 4;
    m_Manager.GetGameData(1).m_iMushroomFarmsDestroyed = 2;
    // For three players this comes to 8 + 396 + 24 = 428 bytes.
    const std::vector<uint8_t> bytes = Store(m_Manager);
    // count, local, 3 x (guard, 112, magic, 8, counters), 3 x (people, slot)
    ASSERT_EQ(bytes.size(), 8u + 3 * (4 + 4 + 112 + 4 + 8) + 3 * 8);
    EXPECT_EQ(LittleEndian::Load32(bytes.data() + 8), CPlayerGameData::GUARD);

    CPlayerManager loaded;
    Load(loaded, bytes);
    EXPECT_EQ(loaded.GetPlayerCount(), 3);
    EXPECT_EQ(loaded.GetLocalPlayer(), 2);
    EXPECT_EQ(loaded.GetGameData(2).m_Magic.Get(SMagicValues::MANA), 77);
    EXPECT_EQ(loaded.GetGameData(3).m_iServantsFreed, 4);
    EXPECT_EQ(loaded.GetGameData(1).m_iMushroomFarmsDestroyed, 2);
    EXPECT_EQ(loaded.GetInfo(3).m_iPeople, 3);
    EXPECT_EQ(loaded.GetInfo(3).m_iMapPlayer, 5);
    // Comparing all bytes also covers stored fields that have no check of their own above.
    EXPECT_EQ(Store(loaded), bytes);
}

TEST_F(PlayerManagerTest, Chunk140DamageIsRefusedBeforeAnythingChanges)
{
    CreateThree();
    const std::vector<uint8_t> good = Store(m_Manager);
    const size_t firstData = 8;
    // This is 404: a player's data block takes 132 bytes. The first people word lies there and its
    // slot word at 408.
    const size_t firstInfo = 8 + 3 * 132;
    struct SCase
    {
        const char* what;
        size_t offset;
        uint32_t value;
        bool accepted;
    };
    // Most cases probe the edge of a range: with three players a local id of 3 passes and 4 does
    // not.
    const SCase cases[] = {
        {"local id = count", 4, 3, true},
        {"local id above count", 4, 4, false},
        {"wrong guard", firstData, 0x76234527, false},
        {"magic length 0", firstData + 4, 0, false},
        {"magic length 113", firstData + 4, 113, false},
        {"people 3", firstInfo, 3, true},
        {"people 4", firstInfo, 4, false},
        {"slot 8", firstInfo + 4, 8, true},
        {"slot 9", firstInfo + 4, 9, false},
    };
    for (const SCase& c : cases)
    {
        std::vector<uint8_t> bytes = good;
        LittleEndian::Store32(bytes.data() + c.offset, c.value);
        CPlayerManager target;
        // A mark that a load writing too early would overwrite. The people and slot cases test
        // this hardest, as their bad word comes after all three data blocks.
        target.GetGameData(1).m_iServantsFreed = 99;
        if (c.accepted)
            EXPECT_NO_THROW(Load(target, bytes)) << c.what;
        else
        {
            EXPECT_THROW(Load(target, bytes), CKZInvalidMapException) << c.what;
            EXPECT_EQ(target.GetGameData(1).m_iServantsFreed, 99) << c.what;
            EXPECT_EQ(target.GetPlayerCount(), 0) << c.what;
        }
    }
    // A player count of 8 is read; 9 is refused.
    std::vector<uint8_t> nine = good;
    LittleEndian::Store32(nine.data(), 9);
    CPlayerManager target;
    EXPECT_THROW(Load(target, nine), CKZInvalidMapException);
    std::vector<uint8_t> empty = U32sBytes(0, 0);
    EXPECT_NO_THROW(Load(target, empty));
}

TEST_F(PlayerManagerTest, ShorterMagicBlockKeepsTheStartValuesOfTheRest)
{
    CreateThree();
    m_Manager.GetGameData(1).m_Magic.Set(SMagicValues::MANA, 40);
    m_Manager.GetGameData(1).m_Magic.Set(SMagicValues::COSTS, 12);
    std::vector<uint8_t> bytes = Store(m_Manager);
    // Cut player 1's magic block to its first two words, as an older game wrote it.
    const size_t lengthAt = 8 + 4;
    // The length word at 12 now says 8, so bytes 16 to 23 stay and 24 to 127 go. Both must change
    // together, or the reader would look for the next field in the wrong place.
    LittleEndian::Store32(bytes.data() + lengthAt, 8);
    bytes.erase(bytes.begin() + long(lengthAt + 4 + 8), bytes.begin() + long(lengthAt + 4 + 112));
    CPlayerManager loaded;
    Load(loaded, bytes);
    const SMagicValues& magic = loaded.GetGameData(1).m_Magic;
    EXPECT_EQ(magic.Get(SMagicValues::MANA), 40);
    // The stored 12 lay in the part cut out, so the start value 0 shows. CACHE gives -1, which
    // proves that missing words are not simply zeroed.
    EXPECT_EQ(magic.Get(SMagicValues::COSTS), 0);
    EXPECT_EQ(magic.Get(SMagicValues::CACHE), -1);
    EXPECT_EQ(loaded.GetInfo(2).m_iPeople, 2);
}
