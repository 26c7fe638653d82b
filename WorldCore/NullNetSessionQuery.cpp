// The named null of the network session: no session, no delay.

#include "WorldCore/INetSessionQuery.h"

#include "BaseLib/ServiceSlot.h"
#include "BaseLib/TraceOnce.h"

namespace
{
class CNullNetSessionQuery final : public INetSessionQuery
{
public:
    // Answers without a trace, unlike HasSession, which is the question that reports the absent
    // session.
    bool HasNetworkObject() const override { return false; }
    bool HasSession() const override
    {
        m_Trace();
        return false;
    }
    bool IsPeerConnected(uint32_t) const override { return false; }
    int32_t GetTimeDelay() const override { return 0; }

private:
    CTraceOnce m_Trace{"no network session: the local machine is 127.0.0.1"};
};
}  // namespace

INetSessionQuery& INetSessionQuery::Null()
{
    static CNullNetSessionQuery s_Null;
    return s_Null;
}

// With a session, the session decides whether the address counts. Without one, as with the null
// above, only the fixed local host address matches, and IsPeerConnected is not asked.
bool IsLocalMachineAddress(uint32_t address)
{
    const INetSessionQuery& session = Service<INetSessionQuery>();
    return session.HasSession() ? session.IsPeerConnected(address) : address == INetSessionQuery::LOCAL_HOST;
}
