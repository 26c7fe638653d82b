// The network settings: their defaults, the NETWORK section, and the
// command line's Key=value, which takes the known names only.

#include "net/NetConfig.h"

#include "BaseLib/ConfigManager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace
{
// One config object goes through all the steps in order, so each step starts from what the last
// one left: the defaults, then the file's two values, then one value from the command line.
TEST(NetConfigTest, DefaultsSectionAndCommandLine)
{
    SNetConfig config;
    EXPECT_EQ(config.m_iPeerTimeout, 12000);
    EXPECT_EQ(config.m_iLagWarnDelay, 6000);
    EXPECT_EQ(config.m_iLagWarnRepeat, 2500);
    EXPECT_EQ(config.m_iLagDropDelay, 20000);
    EXPECT_EQ(config.m_iStartTimeout, 45000);
    EXPECT_EQ(config.m_iRejoinTimeout, 45000);
    EXPECT_EQ(config.m_iClientStartTimeout, 45000);
    EXPECT_EQ(config.m_iHostJoinTimeout, 45000);
    EXPECT_EQ(config.m_iResendPause, 30000);
    EXPECT_EQ(config.m_iResendInterval, 4000);
    EXPECT_EQ(config.m_iPingGood, 250);
    EXPECT_EQ(config.m_iPingFair, 750);
    EXPECT_EQ(config.m_iLeadTime, 800);
    EXPECT_EQ(config.m_iNetProductId, 3);

    const std::string path = testing::TempDir() + "network.cfg";
    {
        // The inner scope closes the stream, which flushes the text to disk before the manager
        // opens the same path.
        std::ofstream file(path);
        file << "[NETWORK]\n{\n    ResendInterval = 1500\n    LeadTime = 1420\n}\n[OTHER]\n{\n    PeerTimeout = 1\n}\n";
    }
    CConfigManager manager;
    ASSERT_TRUE(manager.LoadFile(path.c_str()));
    config.Load(manager);
    std::remove(path.c_str());
    EXPECT_EQ(config.m_iResendInterval, 1500);
    EXPECT_EQ(config.m_iLeadTime, 1420);
    EXPECT_EQ(config.m_iPeerTimeout, 12000) << "another section's key is not ours";

    std::string problem;
    ASSERT_TRUE(config.Set("LagDropDelay=5000", problem)) << problem;
    EXPECT_EQ(config.m_iLagDropDelay, 5000);
    // Each text fails for its own cause: an unknown name, no equals sign, no value, a negative
    // number, a trailing letter, the wrong case, and a number beyond a signed 32-bit integer (at
    // most 2147483647). The problem must quote the refused text, and the 5000 set above must
    // survive.
    for (const char* bad : {"LagDrop=5", "LagDropDelay", "LagDropDelay=", "LagDropDelay=-1", "LagDropDelay=5s",
                            "lagdropdelay=5", "LagDropDelay=99999999999"})
    {
        problem.clear();
        EXPECT_FALSE(config.Set(bad, problem)) << bad;
        EXPECT_NE(problem.find(bad), std::string::npos) << problem;
        EXPECT_EQ(config.m_iLagDropDelay, 5000) << bad;
    }
    EXPECT_NE(SNetConfig::KeyNames().find("PeerTimeout, LagWarnDelay"), std::string::npos);
}
}  // namespace
