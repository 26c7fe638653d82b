#pragma once
// Filling the vehicle table: the built-in values, then the game data's
// file over them.

class IVehicleInfoMgr
{
public:
    virtual ~IVehicleInfoMgr() = default;
    // bForce refills a table that is already filled; bSkipFile keeps the
    // built-in values without reading the file.
    virtual void Init(bool bForce, bool bSkipFile) = 0;
};
