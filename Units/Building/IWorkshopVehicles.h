#pragma once
// What the workshops reach of the vehicles above them: placing and
// starting a vehicle under construction at the working position, what a
// vehicle still needs, and taking one away. The vehicle manager installs
// it when the world is built; without it the named null answers "no
// vehicle" and says so once in the trace.

#include <cstdint>

class IWorkshopVehicles
{
public:
    // A vehicle as the workshop sees it.
    struct SVehicle
    {
        int m_iPlayer = 0;
        int m_iType = 0;
        int32_t m_iPosition = 0;
        bool m_bUnderConstruction = false;
    };

    virtual ~IWorkshopVehicles() = default;
    virtual bool CanPlaceVehicle(int x, int y, int type) = 0;
    // A vehicle under construction of the player at the cell; its id, 0 for
    // none. Direction -1 draws one.
    virtual int StartVehicle(int x, int y, int player, int type, int direction) = 0;
    virtual void DeleteVehicle(int id) = 0;
    // False when the id names no vehicle (a land vehicle or a ship).
    virtual bool GetVehicle(int id, SVehicle& vehicle) = 0;
    virtual bool NeedsConstructionGood(int id, int good) = 0;
    virtual int GetConstructionPercent(int id) = 0;
    // The boards and iron bars a people's vehicle type costs.
    virtual void GetCosts(int people, int type, int& boards, int& ironBars) = 0;

    static IWorkshopVehicles& Null();
};
