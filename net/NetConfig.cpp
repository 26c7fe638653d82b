/*
 * Fills the network settings from the configuration and from command-line assignments. One table
 * ties each key name to a member of SNetConfig, and loading, assigning and listing all walk it;
 * GetNetConfig holds the one instance the callers share.
 */
#include "net/NetConfig.h"

#include "BaseLib/ConfigManager.h"

#include <charconv>

namespace
{
struct SKey
{
    const char* m_pName;
    int32_t SNetConfig::*m_pField;
};

// A setting without a row here is neither loaded nor accepted by Set; the row order is also the
// order KeyNames lists.
constexpr SKey KEYS[] = {
    {"PeerTimeout", &SNetConfig::m_iPeerTimeout},
    {"LagWarnDelay", &SNetConfig::m_iLagWarnDelay},
    {"LagWarnRepeat", &SNetConfig::m_iLagWarnRepeat},
    {"LagDropDelay", &SNetConfig::m_iLagDropDelay},
    {"StartTimeout", &SNetConfig::m_iStartTimeout},
    {"RejoinTimeout", &SNetConfig::m_iRejoinTimeout},
    {"ClientStartTimeout", &SNetConfig::m_iClientStartTimeout},
    {"HostJoinTimeout", &SNetConfig::m_iHostJoinTimeout},
    {"ResendPause", &SNetConfig::m_iResendPause},
    {"ResendInterval", &SNetConfig::m_iResendInterval},
    {"PingGood", &SNetConfig::m_iPingGood},
    {"PingFair", &SNetConfig::m_iPingFair},
    {"LeadTime", &SNetConfig::m_iLeadTime},
    {"NetProductId", &SNetConfig::m_iNetProductId},
};
}  // namespace

void SNetConfig::Load(IConfigManager& config)
{
    // The present value is passed as the default, so a key the section lacks keeps what an earlier
    // Set gave it.
    for (const SKey& key : KEYS)
        this->*(key.m_pField) = config.GetInt(SECTION, key.m_pName, this->*(key.m_pField));
}

bool SNetConfig::Set(const std::string& assignment, std::string& problem)
{
    const size_t equals = assignment.find('=');
    const std::string name = assignment.substr(0, equals);
    for (const SKey& key : KEYS)
    {
        if (name != key.m_pName)
            continue;
        const std::string value = equals == std::string::npos ? std::string() : assignment.substr(equals + 1);
        int32_t number = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
        // from_chars stops at the first character that is no digit, so "12x" fails on end,
        // "2147483648" on error and "-1" on the sign test; a bare key without '=' arrives here
        // with an empty value.
        if (value.empty() || error != std::errc() || end != value.data() + value.size() || number < 0)
        {
            problem = "--net-set " + assignment + ": " + name + " needs a whole number from 0 to 2147483647";
            return false;
        }
        this->*(key.m_pField) = number;
        return true;
    }
    problem = "--net-set " + assignment + ": no network setting is called \"" + name + "\"; there are " + KeyNames();
    return false;
}

std::string SNetConfig::KeyNames()
{
    std::string names;
    for (const SKey& key : KEYS)
        names += (names.empty() ? "" : ", ") + std::string(key.m_pName);
    return names;
}

SNetConfig& GetNetConfig()
{
    static SNetConfig s_Config;
    return s_Config;
}
