#pragma once
// Where the territory recalculation finds manned military buildings: the
// building manager answers through Service<IMilitarySource>() while it
// exists; without it no building is manned and no cell gains an owner.

#include <vector>

#include "BaseLib/TraceOnce.h"

class IMilitarySource
{
public:
    struct SBuilding
    {
        int m_iX;
        int m_iY;
        int m_iType;
        int m_iPlayer;
    };
    virtual ~IMilitarySource() = default;
    // Manned military buildings standing in the rectangle.
    virtual void Collect(int x0, int y0, int x1, int y1, std::vector<SBuilding>& out) const = 0;

    static IMilitarySource& Null();
};

// The named null for a program or test without a building manager; it
// says once in the trace: "no building manager: no military building is manned".
class CNullMilitarySource final : public IMilitarySource
{
public:
    void Collect(int, int, int, int, std::vector<SBuilding>&) const override { m_Trace(); }

private:
    CTraceOnce m_Trace{"no building manager: no military building is manned"};
};
