/*
 * The tests order a priest to cast by sending its settler a cast event, then watch what arrives at
 * the magic service, whose place a recorder takes while the fixture lives. An order stays pending
 * in the role until the target is within the recorder's range of 5 cells, then a single cast line
 * lands in the log. Expected lines are built as text in the same layout, so a wrong player, spell,
 * cell, flag word or caster shows up in one comparison. The last test edits the tail of a stored
 * role to get an older stream and some damaged ones.
 */
#include "Units/Settler/tests/RoleFixture.h"

#include <sstream>

#include "Pathing/PathServices.h"
#include "Units/Settler/PriestRole.h"
#include "WorldCore/EntityEvent.h"
#include "WorldCore/IMagicService.h"
#include "WorldCore/SettlerEvents.h"
#include "WorldCore/UnitTypes.h"

namespace
{
// Every spell reaches 5 cells; the casts are logged.
class CRecordingMagic final : public IMagicService
{
public:
    void ExecuteSpellEffect(int, int, int) override {}
    int GetCurrentManaAmount(int) override { return 100; }
    int GetSpellCost(int, int) override { return 1; }
    int GetCastableSpellCount(int, int) override { return 1; }
    bool CastSpell(int player, int spell, int x, int y, uint32_t flags, int caster) override
    {
        m_Log.push_back("cast " + std::to_string(player) + " " + std::to_string(spell) + " " + std::to_string(x) + " " +
                        std::to_string(y) + " " + std::to_string(flags) + " " + std::to_string(caster));
        return true;
    }
    int GetSpellRange(int, int) override { return 5; }
    bool SpendManaForWarMachineShot(int) override { return false; }
    void AddManaForDonation(int) override {}
    void AddManaForBigTemple(int) override {}
    bool TrySpendMana(int, int) override { return false; }
    std::vector<std::string> m_Log;
};

class PriestRoleTest : public RoleFixture
{
protected:
    CPriestRole& Role(CSettler* s) { return *dynamic_cast<CPriestRole*>(s->GetRole()); }
    static void Order(CSettler* s, int spell, int32_t target) { s->HandleEvent(CEntityEvent::CastSpell(spell, 1, target)); }
    // Must put its fields in the same order as the recorder's CastSpell. The player is fixed at 1,
    // so it fits only priests created for player 1.
    std::string Cast(const CSettler* s, int spell, int x, int y) const
    {
        return "cast 1 " + std::to_string(spell) + " " + std::to_string(x) + " " + std::to_string(y) + " " +
               std::to_string(CPriestRole::CAST_FLAGS) + " " + std::to_string(s->GetId());
    }
    CRecordingMagic m_Magic;
    // Declared after m_Magic and so destroyed before it: the slot lets go of the recorder while
    // that still exists.
    TScopedService<IMagicService> m_MagicSlot{&m_Magic};
};

TEST_F(PriestRoleTest, WalksIntoRangeAndCastsOnce)
{
    CSettler* priest = Create(10, 4, 1, SETTLER_PRIEST);
    ASSERT_EQ(priest->GetRole()->GetRoleType(), RoleKind::PRIEST);
    Order(priest, 3, Pos(30, 4));
    EXPECT_EQ(Role(priest).GetPendingSpell(), 3);
    // TicksUntil gives -1 when the limit runs out, which the next line turns into a failure before
    // the log is compared.
    const int ticks = TicksUntil([&] { return !m_Magic.m_Log.empty(); }, 600);
    ASSERT_GE(ticks, 0);
    EXPECT_EQ(m_Magic.m_Log, std::vector<std::string>{Cast(priest, 3, 30, 4)});
    // The priest starts 20 cells away. Together the two bounds pin the stop at distance 5, the
    // outermost cell from which the spell reaches.
    EXPECT_LE(GetPackedDistance(priest->GetPosition(), Pos(30, 4)), 5);
    EXPECT_GT(GetPackedDistance(priest->GetPosition(), Pos(30, 4)), 4) << "it stopped as soon as the spell reached";
    EXPECT_EQ(Role(priest).GetPendingSpell(), CPriestRole::NO_SPELL);
    // An order that was not cleared after the cast would be cast again in these ticks and make the
    // log longer.
    Ticks(100);
    EXPECT_EQ(m_Magic.m_Log.size(), 1u);
    // Compares addresses: the priest is back on the shared list of its type, no longer on a walk
    // list.
    EXPECT_EQ(priest->GetJobList(), g_pJobInfoMgr->GetJobList(0, SETTLER_PRIEST));
}

TEST_F(PriestRoleTest, CastsAtOnceWhenTheTargetIsInRange)
{
    CSettler* priest = Create(10, 4, 1, SETTLER_PRIEST);
    Order(priest, 0, Pos(13, 4));
    // No tick runs in between, so the cast happens inside HandleEvent itself. The target is 3
    // cells away, within the range of 5.
    EXPECT_EQ(m_Magic.m_Log, std::vector<std::string>{Cast(priest, 0, 13, 4)});
    EXPECT_EQ(priest->GetPosition(), Pos(10, 4));
}

TEST_F(PriestRoleTest, ASpellOutsideTheBookIsNeverCast)
{
    CSettler* priest = Create(10, 4, 1, SETTLER_PRIEST);
    // The target is 2 cells away, so range cannot be what holds the cast back; only the spell
    // number can.
    for (int spell : {8, -2, 1000})
    {
        Order(priest, spell, Pos(12, 4));
        Ticks(20);
        EXPECT_TRUE(m_Magic.m_Log.empty()) << spell;
        EXPECT_EQ(priest->GetJobList(), g_pJobInfoMgr->GetJobList(0, SETTLER_PRIEST)) << spell;
    }
}

TEST_F(PriestRoleTest, StreamsOfBothVersionsLoad)
{
    CSettler* priest = Create(10, 4, 1, SETTLER_PRIEST);
    Order(priest, 2, Pos(40, 4));
    std::ostringstream out;
    priest->GetRole()->Store(out);
    std::istringstream in(out.str());
    std::unique_ptr<ISettlerRole> loaded = CSettlerMgr::LoadRole(in, RoleKind::PRIEST);
    ASSERT_NE(dynamic_cast<CPriestRole*>(loaded.get()), nullptr);
    EXPECT_EQ(dynamic_cast<CPriestRole*>(loaded.get())->GetPendingSpell(), 2);
    // Version 1 has no spell word: the tail is "1 0" (version, no parts).
    std::vector<std::string> words;
    {
        std::istringstream split(out.str());
        for (std::string w; split >> w;)
            words.push_back(w);
    }
    // A version 2 stream ends in three words: the version, the pending spell and a last one. Here
    // the spell is also 2, so the position of the word, not its value, tells the two apart.
    ASSERT_GE(words.size(), 3u);
    ASSERT_EQ(words[words.size() - 3], "2");
    // The stream is words parted by blanks, so it can be split, edited and joined again; extra
    // blanks do no harm.
    auto text = [&](std::vector<std::string> w) {
        std::string t;
        for (const std::string& x : w)
            t += " " + x + " ";
        return t;
    };
    // Cuts off the three-word tail and puts the two-word one of version 1 in its place; the words
    // before it are the same in both.
    std::vector<std::string> v1(words.begin(), words.end() - 3);
    v1.push_back("1");
    v1.push_back("0");
    std::istringstream old(text(v1));
    loaded = CSettlerMgr::LoadRole(old, RoleKind::PRIEST);
    ASSERT_NE(dynamic_cast<CPriestRole*>(loaded.get()), nullptr);
    EXPECT_EQ(dynamic_cast<CPriestRole*>(loaded.get())->GetPendingSpell(), CPriestRole::NO_SPELL);
    // The numbers just outside the accepted versions 1 and 2.
    for (const char* bad : {"3", "0"})
    {
        std::vector<std::string> w = words;
        w[w.size() - 3] = bad;
        std::istringstream damaged(text(w));
        EXPECT_ANY_THROW(CSettlerMgr::LoadRole(damaged, RoleKind::PRIEST)) << bad;
    }
    std::vector<std::string> w = words;
    // The version stays 2 and only the spell word changes. A bad spell makes a load throw, whereas
    // a live order for spell 8 is merely dropped.
    w[w.size() - 2] = "9";
    std::istringstream badSpell(text(w));
    EXPECT_ANY_THROW(CSettlerMgr::LoadRole(badSpell, RoleKind::PRIEST));
}
}  // namespace
