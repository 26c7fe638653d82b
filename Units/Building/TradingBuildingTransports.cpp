// The trading building's book of the transports coming to it, being loaded
// and unloaded at it.
#include <algorithm>

#include "Units/Building/TradingBuildingRole.h"

namespace
{
constexpr int SHIP = 1;
constexpr int DONKEY = 2;
constexpr int CART = 3;
}  // namespace

bool CTradingBuildingRole::RegisterTransport(int id, int kind, bool international)
{
    if (IsTransportRegistered(id, kind))
        return false;
    m_vTransports.push_back({id, kind, international});
    return true;
}

bool CTradingBuildingRole::UnregisterTransport(int id, int kind)
{
    const auto at = std::find_if(m_vTransports.begin(), m_vTransports.end(),
                                 [&](const STradeTransport& t) { return t.m_iId == id && t.m_iKind == kind; });
    if (at == m_vTransports.end())
        return false;
    *at = m_vTransports.back();
    m_vTransports.pop_back();
    return true;
}

bool CTradingBuildingRole::IsTransportRegistered(int id, int kind) const
{
    return std::any_of(m_vTransports.begin(), m_vTransports.end(),
                       [&](const STradeTransport& t) { return t.m_iId == id && t.m_iKind == kind; });
}

int CTradingBuildingRole::CountTransports(int kind, bool international) const
{
    return int(std::count_if(m_vTransports.begin(), m_vTransports.end(), [&](const STradeTransport& t) {
        return t.m_iKind == kind && t.m_bInternational == international;
    }));
}

void CTradingBuildingRole::OnTransportKilled(int id, int kind)
{
    UnregisterTransport(id, kind);
    if (id == 0)
        return;
    const auto clear = [id](int32_t& slot, bool& flag) {
        if (slot == id)
        {
            slot = 0;
            flag = false;
        }
    };
    switch (kind)
    {
    case SHIP:
        clear(m_iShipLoading, m_bShipLoading);
        clear(m_iShipUnloading, m_bShipUnloading);
        break;
    case DONKEY:
        clear(m_iDonkeyLoading, m_bDonkeyLoading);
        clear(m_iDonkeyUnloading, m_bDonkeyUnloading);
        break;
    case CART:
        clear(m_iCartLoading, m_bCartLoading);
        clear(m_iCartUnloading, m_bCartUnloading);
        break;
    default:
        break;
    }
}

void CTradingBuildingRole::SetLoading(int kind, int id)
{
    const bool on = id != 0;
    if (kind == SHIP)
        m_iShipLoading = id, m_bShipLoading = on;
    else if (kind == DONKEY)
        m_iDonkeyLoading = id, m_bDonkeyLoading = on;
    else if (kind == CART)
        m_iCartLoading = id, m_bCartLoading = on;
}

void CTradingBuildingRole::SetUnloading(int kind, int id)
{
    const bool on = id != 0;
    if (kind == SHIP)
        m_iShipUnloading = id, m_bShipUnloading = on;
    else if (kind == DONKEY)
        m_iDonkeyUnloading = id, m_bDonkeyUnloading = on;
    else if (kind == CART)
        m_iCartUnloading = id, m_bCartUnloading = on;
}

int CTradingBuildingRole::GetLoading(int kind) const
{
    if (kind == SHIP)
        return m_bShipLoading ? m_iShipLoading : 0;
    if (kind == DONKEY)
        return m_bDonkeyLoading ? m_iDonkeyLoading : 0;
    return kind == CART && m_bCartLoading ? m_iCartLoading : 0;
}

int CTradingBuildingRole::GetUnloading(int kind) const
{
    if (kind == SHIP)
        return m_bShipUnloading ? m_iShipUnloading : 0;
    if (kind == DONKEY)
        return m_bDonkeyUnloading ? m_iDonkeyUnloading : 0;
    return kind == CART && m_bCartUnloading ? m_iCartUnloading : 0;
}
