#pragma once
// What the working roles ask of the economy sectors: a conversion that
// ends, an order given back when a conversion fails, a settler counted into
// a sector again and an inactive settler that is gone. The sector manager
// installs it with its other services.

#include "Units/Settler/SettlerRoleServices.h"

class CESMgr;

class CSettlerSectorService final : public ISettlerSectorService
{
public:
    explicit CSettlerSectorService(CESMgr& manager) : m_Manager(manager) {}

    void EndSettlerConversion(int sector, int settlerId) override;
    void ChangeSettlerProduction(int sector, int settlerType, int delta) override;
    void ChangeSpecialistOrder(int sector, int settlerType, int delta) override;
    void RemoveInactiveSettler(int player, int settlerId) override;
    void AddSettler(int sector, int settlerType, int settlerId) override;

private:
    CESMgr& m_Manager;
};
