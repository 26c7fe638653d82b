/*
 * Places the start settlers of three bundled maps in a real world and checks each one's land, role
 * and job list. The map is loaded twice, once as the path map the settlers stand on and once as
 * source text that yields the settler records and their count.
 */
#include "Units/Settler/tests/SettlerFixture.h"

#include "Units/Settler/SettlerWorld.h"
#include "tools/mapmaker/MapSource.h"

namespace
{
// The bundled maps' start settlers, placed from their chunk 7 as a new
// game places them.
class MapSettlersTest : public SettlerFixture
{
};

TEST_F(MapSettlersTest, BundledMapsPlaceEveryStartSettlerOnItsOwnLand)
{
    for (const char* name : {"TestSmall.txt", "TwoIslands.txt", "Varied512.txt"})
    {
        // Each map gets a fresh world, so settlers and ids of the map before cannot be counted
        // again.
        TearDown();
        SetUp();
        // Set before placing, because the default job list depends on the race: players 1 to 4 get
        // races 0 to 3, and 5 to 8 repeat them.
        for (int player = 1; player <= 8; ++player)
            g_aPlayerRecords[player].m_iRace = (player - 1) % 4;
        m_pMap.reset();
        m_pMap = std::make_unique<CPathMap>(CPathMap::SFromSource{name});
        const CMapSource source = CMapSource::ParseFile(std::string(KS_SOURCE_DIR "/data/Map/") + name);
        const std::vector<uint8_t> records = source.GetSettlerChunk();
        ASSERT_GT(source.GetSettlerCount(), 0u) << name;
        const int traces = GetSettlerTraceLog().m_iCount;
        m_pSettlers->PlaceMapSettlers(records.data(), records.size(), source.GetSettlerCount());
        EXPECT_EQ(m_pSettlers->GetAliveCount(), int(source.GetSettlerCount())) << name;
        for (int id = 7; id <= m_pObjects->GetUpperMark(); ++id)
        {
            const CSettler* s = SettlerWorld::LookUpSettler(id);
            ASSERT_NE(s, nullptr) << name << " " << id;
            EXPECT_EQ(SettlerWorld::GetCellOwner(s->GetPosition()), s->GetPlayer()) << name << " " << id;
            EXPECT_NE(s->GetRole()->GetRoleType(), RoleKind::FLEE) << name << " " << id;
            EXPECT_EQ(s->GetJobList(), g_pJobInfoMgr->GetJobList(s->GetRace(), s->GetType())) << name << " " << id;
        }
        // The only trace is the stand-ins' note for the roles not built yet.
        EXPECT_LE(GetSettlerTraceLog().m_iCount - traces, 8) << GetSettlerTraceLog().m_szLast;
    }
}
}  // namespace
