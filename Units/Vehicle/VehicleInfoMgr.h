#pragma once
// The vehicle table: one row of fixed properties per people and vehicle
// type, filled once per program from the built-in values and then, value by
// value, from GameData\VehicleInfo.xml. Vehicles keep the address of their
// row.

#include <cstddef>

#include "BaseLib/TraceLog.h"
#include "Units/Vehicle/IVehicleInfoMgr.h"
#include "Units/Vehicle/VehicleInfo.h"
#include "WorldCore/UnitTypes.h"

class IConfigManager;

class CVehicleInfoMgr final : public IVehicleInfoMgr
{
public:
    static constexpr const char* VEHICLE_INFO_FILE = "GameData\\VehicleInfo.xml";
    // Roman, Viking, Maya and the Dark Tribe; the Dark Tribe has no vehicles
    // unless the file gives them.
    static constexpr int PEOPLE_COUNT = 4;

    static CVehicleInfoMgr& GetInstance();

    void Init(bool bForce, bool bSkipFile) override;
    bool IsFilled() const { return m_bFilled; }

    // The file's text over the table as it stands; malformed XML throws
    // CVHFileException cause 3 naming the file.
    void ReadFileText(const char* pText, size_t iSize, const IConfigManager& symbols);

    // What the reader skipped or corrected: an unknown people or vehicle,
    // a value outside its range.
    static STraceLog& GetTraceLog();

private:
    void FillDefaults();
    void ReadFile();

    bool m_bFilled = false;
};

// The row of a people and a type; peoples and types outside the table read
// the all-zero row of "no vehicle".
const SVehicleInfo& GetVehicleInfo(int iPeople, int iType);
// The row to change, null outside the table.
SVehicleInfo* GetVehicleInfoForWrite(int iPeople, int iType);

// The game set-up's call: fills the table on the first game only.
void InitVehicleInfo();
