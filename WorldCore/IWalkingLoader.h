#pragma once
// Reads back the walker a moving entity stored with itself. Path finding
// knows the walker kinds and implements it; a moving entity reaches it
// through Service<IWalkingLoader>() while a world is loaded.

#include <iosfwd>
#include <memory>

#include "BaseLib/TraceOnce.h"
#include "WorldCore/Walking.h"


class IWalkingLoader
{
public:
    virtual ~IWalkingLoader() = default;
    // The stored walker; null for a record that holds none the loader knows.
    virtual std::unique_ptr<CWalking> LoadWalking(std::istream& stream) = 0;

    // No path finding: no walker can be read, so a stored walker is refused.
    static IWalkingLoader& Null();
};

// The named null for a program or test without the service; it says once
// in the trace: "no path finding: a stored walker cannot be read".
class CNullWalkingLoader final : public IWalkingLoader
{
public:
    std::unique_ptr<CWalking> LoadWalking(std::istream&) override { return m_Trace(), nullptr; }

private:
    CTraceOnce m_Trace{"no path finding: a stored walker cannot be read"};
};
