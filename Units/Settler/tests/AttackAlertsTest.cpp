/*
 * Checks when an attack alert gives a warning message and when it is held back. The fixture puts
 * its own clock in the global game record and a recorder in the message service, and AlertAt sets
 * the tick, raises an alert and tells from the growth of the log whether a message came. The alert
 * records are static and outlive a test, so they are reset before and after each one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BaseLib/ServiceSlot.h"
#include "Units/Settler/AttackAlerts.h"
#include "WorldCore/IGameMessages.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/tests/PassOnMessages.h"

namespace
{
class CRecordingWarnings final : public CPassOnMessages
{
public:
    void ShowWarningMessageAt(int text, int, int x, int y) override
    {
        m_Log.push_back(std::to_string(text) + " " + std::to_string(x) + " " + std::to_string(y));
    }
    std::vector<std::string> m_Log;
};

class AttackAlertsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The global record is kept here and put back in TearDown, as m_Clock dies with the test.
        m_pPrevious = g_pGameInfoRecord;
        g_pGameInfoRecord = &m_Clock;
        CAttackAlerts::Reset();
    }
    void TearDown() override
    {
        CAttackAlerts::Reset();
        g_pGameInfoRecord = m_pPrevious;
    }
    // An alert at the tick; whether it gave a message.
    bool AlertAt(uint32_t tick, int x, int y)
    {
        m_Clock.m_uTick = tick;
        const size_t before = m_Warnings.m_Log.size();
        CAttackAlerts::Alert(x, y);
        return m_Warnings.m_Log.size() > before;
    }

    CGameInfoRecord m_Clock;
    CGameInfoRecord* m_pPrevious = nullptr;
    CRecordingWarnings m_Warnings;
    TScopedService<IGameMessages> m_Slot{&m_Warnings};
};

TEST_F(AttackAlertsTest, OneMessageAPlaceWhileItIsQuiet)
{
    struct SCase
    {
        const char* what;
        int x, y;
        uint32_t tick;
        bool message;
    };
    // After a first alert at (100, 100) in tick 1000 (quiet to tick 1420).
    const SCase cases[] = {
        {"same place at once", 100, 100, 1000, false},
        {"25 cells away", 125, 100, 1200, false},
        {"25 cells the other diagonal", 75, 75, 1420, false},
        {"26 cells away", 126, 100, 1200, true},
        {"same place 421 ticks later", 100, 100, 1421, true},
    };
    // Tick 1420 is 420 after the first alert and still quiet; 1421 is the first tick that is not.
    for (const SCase& c : cases)
    {
        CAttackAlerts::Reset();
        ASSERT_TRUE(AlertAt(1000, 100, 100));
        EXPECT_EQ(AlertAt(c.tick, c.x, c.y), c.message) << c.what;
    }
    // Resetting the alerts does not empty the recorder, so the front is still the first case's
    // opening alert.
    EXPECT_EQ(m_Warnings.m_Log.front(), "1787 100 100");
}

TEST_F(AttackAlertsTest, ASuppressedHitDoesNotExtendTheQuietTime)
{
    // Had the hit at 400 restarted the quiet time, it would last to 820 and the alert at 421 would
    // fail.
    ASSERT_TRUE(AlertAt(0, 10, 10));
    EXPECT_FALSE(AlertAt(400, 12, 10));
    EXPECT_TRUE(AlertAt(421, 12, 10));
}

TEST_F(AttackAlertsTest, TheSixteenthPlaceWaitsForAFreeRecord)
{
    // Places 30 cells apart are beyond the 25 cell reach, so each alert takes a record of its own.
    for (int i = 0; i < CAttackAlerts::RECORD_COUNT; ++i)
        ASSERT_TRUE(AlertAt(uint32_t(i), 30 * i, 0)) << i;
    EXPECT_FALSE(AlertAt(100, 30, 500));
    // The first record's quiet time ends at 420: free again at 421.
    EXPECT_FALSE(AlertAt(420, 30, 500));
    EXPECT_TRUE(AlertAt(421, 30, 500));
}

TEST_F(AttackAlertsTest, ResetForgetsThePreviousGamesPlaces)
{
    // Tick 10 lies before the first alert's 5000, so the record must go by the reset and not by
    // its age.
    ASSERT_TRUE(AlertAt(5000, 40, 40));
    CAttackAlerts::Reset();
    EXPECT_TRUE(AlertAt(10, 40, 40));
}
}  // namespace
