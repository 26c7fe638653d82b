#pragma once
// The dialogs' side of the buildings: the published records that the
// game session owns. A construction site hands over what its dialog
// shows, the destroy request its question; the session copies the values
// into its own records and sends the interface event (602 to open, 604 to
// refresh). Without a session the named null shows nothing and says so
// once in the trace.

#include <cstdint>

class CPortGoodsOutBarInfo;
class CPortGoodsTradeBarInfo;
class CPortInfo;
class CStorageInfo;
class CStorageSideBarInfo;
class CAddSoldierSideBarInfo;
class CAddToolSideBarInfo;
class CWeaponSideBarInfo;
class CBarracksInfo;
class CAddVehicleBarInfo;
class CMilitaryBuildingInfo;
class CVehicleProductionInfo;

// A (good, amount) pair of the site's dialog; a negative amount is shown
// as a warning.
struct SSiteDialogPair
{
    int8_t m_cGood = 0;
    int8_t m_cAmount = 0;

    bool operator==(const SSiteDialogPair&) const = default;
};

// What the construction site's dialog shows, in the order of its record.
struct SSiteDialogInfo
{
    static constexpr int MATERIALS = 3;

    uint8_t m_byBuildingType = 0;  // the placed type
    uint8_t m_byPeople = 0;
    uint8_t m_byOccupied = 0;       // a site has no worker inside: always 0
    uint8_t m_byStopButton = 0;     // a site can be stopped: always 1
    uint8_t m_byWorking = 0;        // the work flag
    uint8_t m_byWorkAreaButton = 0; // the type has a working area
    uint8_t m_bySlider = 0;         // the progress percent
    uint8_t m_bySites = 0;          // the owner's sites of the type
    uint8_t m_byFinished = 0;       // the owner's finished buildings of the type
    int8_t m_cWorker = 0;           // the finished building's worker, negated when the sector has none
    int8_t m_cTool = 0;             // that worker's tool, negated when the sector's piles hold none
    // Boards, stone, gold bars: the good and the amount still missing,
    // negated when the sector's piles hold fewer; (0, 0) when none is missing.
    SSiteDialogPair m_aMissing[MATERIALS];
    // The site's material piles: good and goods lying, (0, 0) without pile.
    SSiteDialogPair m_aPiles[MATERIALS];
    uint8_t m_byUrgent = 0;

    bool operator==(const SSiteDialogInfo&) const = default;
};

class IBuildingDialogs
{
public:
    // The destroy question's value: the plain question, or the warning
    // that the player's last occupied military building goes.
    static constexpr int32_t ASK_CRUSH = 0;
    static constexpr int32_t ASK_LAST_TOWER = 1;

    virtual ~IBuildingDialogs() = default;
    // The construction site's record; refresh: the dialog is already open.
    virtual void ShowSiteInfo(const SSiteDialogInfo& info, bool refresh) = 0;
    // The question whether the selected building is to be destroyed.
    virtual void AskDestroy(int32_t value) = 0;
    // A storage area's dialog (refresh: already open) and its side bar
    // (open: shown anew, else refreshed), filled by its role.
    virtual void ShowStorageInfo(const CStorageInfo& record, bool refresh) = 0;
    virtual void ShowStorageSideBar(const CStorageSideBarInfo& record, bool open) = 0;
    // The military building's record (kind 4) as its role filled it.
    virtual void ShowMilitaryBuildingInfo(const CMilitaryBuildingInfo& info, bool refresh) = 0;
    // The barracks' record (kind 7) and its side bar (kind 16; open: 606,
    // else 607).
    virtual void ShowBarracksInfo(const CBarracksInfo& info, bool refresh) = 0;
    virtual void ShowAddSoldierSideBar(const CAddSoldierSideBarInfo& info, bool open) = 0;
    // A smithy's side bars: the tool orders (kind 12) and the weapon
    // orders and shares (kind 11).
    virtual void ShowAddToolSideBar(const CAddToolSideBarInfo& info, bool open) = 0;
    virtual void ShowWeaponSideBar(const CWeaponSideBarInfo& info, bool open) = 0;
    // The workshop's record (kind 9) and its side bar (kind 17).
    virtual void ShowVehicleProductionInfo(const CVehicleProductionInfo& info, bool refresh) = 0;
    virtual void ShowAddVehicleBar(const CAddVehicleBarInfo& info, bool open) = 0;
    // A trading building's dialog and its export side bar, the same way.
    virtual void ShowPortInfo(const CPortInfo& record, bool refresh) = 0;
    virtual void ShowPortGoodsOutBar(const CPortGoodsOutBarInfo& record, bool open) = 0;
    // Its trade side bar (kind 13): relations and offer states.
    virtual void ShowPortGoodsTradeBar(const CPortGoodsTradeBarInfo& record, bool open) = 0;

    static IBuildingDialogs& Null();
};
