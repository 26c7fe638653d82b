/*
 * Provides the publisher used when no game runs: it drops each record and only traces the call.
 * Null hands out one shared object.
 */
#include "BaseLib/TraceOnce.h"
#include "WorldCore/IInfoRecordPublisher.h"

namespace
{
// No game: no dialog sees a record.
class CNullInfoRecordPublisher final : public IInfoRecordPublisher
{
public:
    void Publish(uint32_t, const CInfoExchange&) override { m_Trace(); }

private:
    CTraceOnce m_Trace{"info records: no game publishes them, no dialog sees one"};
};
}  // namespace

IInfoRecordPublisher& IInfoRecordPublisher::Null()
{
    static CNullInfoRecordPublisher s_Null;
    return s_Null;
}
