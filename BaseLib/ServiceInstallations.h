#pragma once
// The services one part of the game installs for as long as it runs, in the
// order it installed them. Emptying the list puts every slot back newest
// first, so that removal mirrors installation by construction.

#include <memory>
#include <vector>

#include "BaseLib/ServiceSlot.h"

class CServiceInstallations
{
public:
    CServiceInstallations() = default;
    ~CServiceInstallations() { Clear(); }
    CServiceInstallations(const CServiceInstallations&) = delete;
    CServiceInstallations& operator=(const CServiceInstallations&) = delete;

    template <class TInterface>
    void Install(TInterface& service)
    {
        m_Installed.push_back(std::make_shared<TScopedService<TInterface>>(&service));
    }

    // The game's own answer for a subsystem it drives: a test that records
    // what is asked of the slot installed its recorder first, and keeps it.
    template <class TInterface>
    void InstallUnlessPresent(TInterface& service)
    {
        if (!TServiceSlot<TInterface>::IsInstalled())
            Install(service);
    }

    void Clear()
    {
        while (!m_Installed.empty())
            m_Installed.pop_back();
    }

    bool IsEmpty() const { return m_Installed.empty(); }

private:
    // Each a TScopedService of its own interface; the shared pointer
    // remembers how to end it.
    std::vector<std::shared_ptr<void>> m_Installed;
};
