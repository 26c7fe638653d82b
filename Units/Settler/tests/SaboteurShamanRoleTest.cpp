/*
 * Drives the saboteur and shaman roles through attacks and through their saved text. A test
 * creates settlers of players 1 and 2, calls the attack callback, and reads the outcome from state
 * flags, health and the count of pending future events. For the stream, a role is stored, split
 * into words, changed near its end, joined again and handed to CSettlerMgr::LoadRole, which must
 * accept or refuse it.
 */
#include "Units/Settler/tests/RoleFixture.h"

#include <sstream>

#include "Units/Settler/SaboteurRole.h"
#include "Units/Settler/ShamanRole.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/PlayerTables.h"
#include "WorldCore/UnitTypes.h"
#include "WorldObjects/FutureEvents/FutureEvents.h"

namespace
{
class SpecialistRolesTest : public RoleFixture
{
protected:
    void SetUp() override
    {
        RoleFixture::SetUp();
        // Each slot gets a value of its own, so players 1 and 2 are not in one alliance.
        const int32_t alliance[PLAYER_TABLE_SIZE] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
        SetPlayerAlliances(alliance);
    }
    static std::vector<std::string> Words(const std::string& text)
    {
        std::vector<std::string> words;
        std::istringstream split(text);
        for (std::string w; split >> w;)
            words.push_back(w);
        return words;
    }
    static std::string Join(const std::vector<std::string>& words)
    {
        std::string text;
        // Neighbouring words end up two blanks apart, which makes no difference to a reader that
        // extracts with >>.
        for (const std::string& w : words)
            text += " " + w + " ";
        return text;
    }
};

// The behaviour's attack callback, as the behaviour calls it.
void Attack(CWarriorBehavior& behaviour, CSettler& settler, int target)
{
    behaviour.Attack(settler, target, 4);
}

TEST_F(SpecialistRolesTest, ASaboteurThatStrikesShowsItselfAndHidesOnlyLater)
{
    CSettler* s = Create(30, 10, 1, SETTLER_SABOTEUR);
    auto& role = *dynamic_cast<CSaboteurRole*>(s->GetRole());
    ASSERT_EQ(role.GetRoleType(), RoleKind::SABOTEUR);
    CSettler* enemy = Create(31, 10, 2, SETTLER_CARRIER);
    // Disguised first, so that the cleared flag below is the work of the attack.
    ISelectableSettlerRole::Disguise(*s);
    m_pClock->m_uTick = 100;
    Attack(role, *s, enemy->GetId());
    EXPECT_FALSE(s->HasStateFlags(EntityFlag::DISGUISED));
    EXPECT_EQ(s->GetStateFlags() & SettlerFlag::UNDISGUISED, SettlerFlag::UNDISGUISED);
    // The clock was set to 100 by hand, so the expected check is exact: 100 + 45 = 145.
    EXPECT_EQ(role.GetNextDisguiseCheck(), 145u);
}

TEST_F(SpecialistRolesTest, ASaboteurOfTheOlderStreamChecksAtOnce)
{
    CSettler* s = Create(30, 10, 1, SETTLER_SABOTEUR);
    // The update at tick 50 leaves a next check other than 0 in the stream; without it the 0
    // expected of the older stream would prove nothing.
    m_pClock->m_uTick = 50;
    s->GetRole()->LogicUpdate(*s);
    std::ostringstream out;
    s->GetRole()->Store(out);
    std::vector<std::string> words = Words(out.str());
    ASSERT_EQ(words[words.size() - 2], "3");
    EXPECT_NE(words.back(), "0");
    // Version 2: no tick.
    std::vector<std::string> v2(words.begin(), words.end() - 2);
    v2.push_back("2");
    std::istringstream old(Join(v2));
    std::unique_ptr<ISettlerRole> loaded = CSettlerMgr::LoadRole(old, RoleKind::SABOTEUR);
    ASSERT_NE(dynamic_cast<CSaboteurRole*>(loaded.get()), nullptr);
    EXPECT_EQ(dynamic_cast<CSaboteurRole*>(loaded.get())->GetNextDisguiseCheck(), 0u);
    // The versions just below and just above the accepted 2 and 3 must both throw.
    for (const char* bad : {"1", "4"})
    {
        std::vector<std::string> w = words;
        w[w.size() - 2] = bad;
        std::istringstream damaged(Join(w));
        EXPECT_ANY_THROW(CSettlerMgr::LoadRole(damaged, RoleKind::SABOTEUR)) << bad;
    }
}

TEST_F(SpecialistRolesTest, AShamanEnslavesThroughAFutureEventInsteadOfStriking)
{
    g_aPlayerRecords[1].m_iRace = 3;
    CSettler* shaman = Create(30, 10, 1, SETTLER_SHAMAN);
    auto& role = *dynamic_cast<CShamanRole*>(shaman->GetRole());
    ASSERT_EQ(role.GetRoleType(), RoleKind::SHAMAN);
    CSettler* victim = Create(31, 10, 2, SETTLER_CARRIER);
    const int health = victim->GetHealth();
    ASSERT_NE(g_pFutureEvents, nullptr);
    // Counted beforehand, because only the difference of one belongs to the attack.
    const int pending = g_pFutureEvents->GetPendingCount();
    Attack(role, *shaman, victim->GetId());
    EXPECT_EQ(g_pFutureEvents->GetPendingCount(), pending + 1);
    Ticks(40);
    EXPECT_EQ(victim->GetHealth(), health) << "no blow is dealt";
    // The stream: the soldier's part and version 1 only.
    std::ostringstream out;
    shaman->GetRole()->Store(out);
    std::vector<std::string> words = Words(out.str());
    ASSERT_EQ(words.back(), "1");
    words.back() = "2";
    std::istringstream damaged(Join(words));
    EXPECT_ANY_THROW(CSettlerMgr::LoadRole(damaged, RoleKind::SHAMAN));
}
}  // namespace
