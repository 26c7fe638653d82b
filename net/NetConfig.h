#pragma once
// The network session's configuration variables, section NETWORK of the
// configuration files, and the command line's "--net-set Key=value", which
// takes these names only. Times are milliseconds.

#include <cstdint>
#include <string>

class IConfigManager;

struct SNetConfig
{
    static constexpr const char* SECTION = "NETWORK";

    int32_t m_iPeerTimeout = 12000;
    int32_t m_iLagWarnDelay = 6000;
    int32_t m_iLagWarnRepeat = 2500;
    int32_t m_iLagDropDelay = 20000;
    int32_t m_iStartTimeout = 45000;
    int32_t m_iRejoinTimeout = 45000;
    int32_t m_iClientStartTimeout = 45000;
    int32_t m_iHostJoinTimeout = 45000;
    int32_t m_iResendPause = 30000;
    int32_t m_iResendInterval = 4000;
    int32_t m_iPingGood = 250;
    int32_t m_iPingFair = 750;
    int32_t m_iLeadTime = 800;
    int32_t m_iNetProductId = 3;

    // The values of the section, the defaults where a key is missing.
    void Load(IConfigManager& config);
    // "Key=value" with a known key and a whole number not below 0; false
    // with problem, nothing changed, otherwise.
    bool Set(const std::string& assignment, std::string& problem);
    // The key names in their order, for messages.
    static std::string KeyNames();
};

// The configuration the session and its transport run with.
SNetConfig& GetNetConfig();
