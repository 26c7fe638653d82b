/*
 * Stands in for the building dialogs when none are installed: each call drops its record and goes
 * to one shared tracer, so callers need no null test.
 */
#include "BaseLib/TraceOnce.h"
#include "Units/Building/IBuildingDialogs.h"

namespace
{
// No game session with its records: no dialog opens.
class CNullBuildingDialogs final : public IBuildingDialogs
{
public:
    // The record and the flag are ignored, and nothing is kept for a later dialog.
    void ShowSiteInfo(const SSiteDialogInfo&, bool) override { m_Trace(); }
    void AskDestroy(int32_t) override { m_Trace(); }
    void ShowStorageInfo(const CStorageInfo&, bool) override { m_Trace(); }
    void ShowStorageSideBar(const CStorageSideBarInfo&, bool) override { m_Trace(); }
    void ShowMilitaryBuildingInfo(const CMilitaryBuildingInfo&, bool) override { m_Trace(); }
    void ShowBarracksInfo(const CBarracksInfo&, bool) override { m_Trace(); }
    void ShowAddSoldierSideBar(const CAddSoldierSideBarInfo&, bool) override { m_Trace(); }
    void ShowAddToolSideBar(const CAddToolSideBarInfo&, bool) override { m_Trace(); }
    void ShowWeaponSideBar(const CWeaponSideBarInfo&, bool) override { m_Trace(); }
    void ShowVehicleProductionInfo(const CVehicleProductionInfo&, bool) override { m_Trace(); }
    void ShowAddVehicleBar(const CAddVehicleBarInfo&, bool) override { m_Trace(); }
    void ShowPortInfo(const CPortInfo&, bool) override { m_Trace(); }
    void ShowPortGoodsOutBar(const CPortGoodsOutBarInfo&, bool) override { m_Trace(); }
    void ShowPortGoodsTradeBar(const CPortGoodsTradeBarInfo&, bool) override { m_Trace(); }

private:
    // One tracer serves all the calls above, so its text speaks of the dialogs as a whole.
    CTraceOnce m_Trace{"building dialogs: none installed, nothing there"};
};
}  // namespace

IBuildingDialogs& IBuildingDialogs::Null()
{
    // Made on the first call and kept until the program ends, so the returned reference stays
    // usable meanwhile.
    static CNullBuildingDialogs s_Null;
    return s_Null;
}
