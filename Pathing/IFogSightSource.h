#pragma once
// The fog's view of the entity table and the local player's alliances,
// reached through Service<IFogSightSource>(). The fog installs the running
// game's map objects when it is set up unless a sight of its own (a test's,
// a bench's) is installed already.

#include <cstdint>

#include "BaseLib/TraceOnce.h"

// What the fog needs to know of one map object.
struct SFogEntity
{
    uint8_t m_byKind = 0;      // 1 settler, 2 land vehicle, 4 ship, 8 building
    uint8_t m_byOwner = 0;
    uint32_t m_uStateFlags = 0;
    int m_iCategory = 0;       // settler category (state bits 0-3)
    int m_iType = 0;           // settler type or building type
    bool m_bManned = false;    // a military building's occupied mark
    int m_iX = 0;
    int m_iY = 0;
};

class IFogSightSource
{
public:
    virtual ~IFogSightSource() = default;
    virtual int GetEntityCount() const = 0;
    virtual bool GetEntity(int id, SFogEntity& entity) const = 0;
    virtual uint32_t GetLocalAlliesMask() const = 0;

    static IFogSightSource& Null();
};

// The named null for a program or test without map objects; it says once
// in the trace: "no map objects: the fog sees nothing, the local player has no allies".
class CNullFogSightSource final : public IFogSightSource
{
public:
    int GetEntityCount() const override { return m_Trace(), 0; }
    bool GetEntity(int, SFogEntity&) const override { return m_Trace(), false; }
    uint32_t GetLocalAlliesMask() const override { return m_Trace(), 0; }

private:
    CTraceOnce m_Trace{"no map objects: the fog sees nothing, the local player has no allies"};
};
