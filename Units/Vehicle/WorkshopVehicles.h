#pragma once
// The vehicle manager's answers to the workshops: the vehicles they start,
// build and take away.

#include "Units/Building/IWorkshopVehicles.h"

class CWorkshopVehicles final : public IWorkshopVehicles
{
public:
    bool CanPlaceVehicle(int x, int y, int type) override;
    int StartVehicle(int x, int y, int player, int type, int direction) override;
    void DeleteVehicle(int id) override;
    bool GetVehicle(int id, SVehicle& vehicle) override;
    bool NeedsConstructionGood(int id, int good) override;
    int GetConstructionPercent(int id) override;
    void GetCosts(int people, int type, int& boards, int& ironBars) override;
};

// The program's instance.
CWorkshopVehicles& GetWorkshopVehicles();
