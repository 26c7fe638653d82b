#pragma once
// The trace line of a null service, written once per service and process:
// the first call that reaches a service nobody installed says so.

#include "BaseLib/TraceF.h"

class CNullServiceTrace
{
public:
    explicit CNullServiceTrace(const char* service) : m_pService(service) {}
    void Once()
    {
        if (m_bTraced)
            return;
        m_bTraced = true;
        TraceF("no %s installed: nothing there\n", m_pService);
    }

private:
    const char* m_pService;
    bool m_bTraced = false;
};
