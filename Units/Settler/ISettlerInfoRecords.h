#pragma once
// The settler manager's dialog records and what they show of the layers
// above the settlers. The game session owns the published records that the
// dialogs read; the manager fills a record's contents and hands it over
// through Publish, which puts it into the published record and sends it to
// the dialogs (interface event 604 to refresh, 602 to open). The counts
// that are not the settlers' own come from the view, the sector manager,
// the economy sectors and the statistics, all through this interface.
// Without the game session the named null publishes nothing, knows no view
// and counts nothing, and says so once in the trace.

#include <cstdint>

class ISettlerInfoRecords
{
public:
    // A sum over units of one kind: health up to the type's maximum, the
    // health missing to that maximum, and the number of units.
    struct SUnitGroup
    {
        int32_t m_iHealth = 0;
        int32_t m_iMissingHealth = 0;
        int32_t m_iCount = 0;
    };

    // Record 29. The dialog writes the row types before it asks for it.
    struct SSettlerStatisticInfo
    {
        static constexpr int32_t INFO_TYPE = 29;
        static constexpr int ROWS = 36;
        struct SRow
        {
            int32_t m_iType = 0;
            int32_t m_iCount = 0;
        };
        int32_t m_iInfoType = INFO_TYPE;
        uint8_t m_bySectorMode = 0;  // 1: the carriers of the sector near the view
        int32_t m_iCapacity = 0;
        int32_t m_iBaseCapacity = 0;
        int32_t m_iResidenceBeds = 0;  // capacity less base capacity
        int32_t m_iActiveCarriers = 0;
        int32_t m_iInactiveCarriers = 0;
        int32_t m_iShownActiveCarriers = 0;  // the player's or, in sector mode, the sector's
        int32_t m_iShownInactiveCarriers = 0;
        SRow m_aRows[ROWS] = {};
    };

    // Record 30: the specialists that free carriers can become.
    struct SSettlerProductionInfo
    {
        static constexpr int32_t INFO_TYPE = 30;
        static constexpr int ENTRIES = 5;
        struct SEntry
        {
            int32_t m_iType = 0;
            int32_t m_iCount = 0;  // the player's total
            int32_t m_iOrder = 0;  // the sector's open order
            uint8_t m_byToolThere = 0;
            int32_t m_iToolStock = 0;
        };
        int32_t m_iInfoType = INFO_TYPE;
        SEntry m_aEntries[ENTRIES] = {};
        int32_t m_iFreeCarriers = 0;
        uint8_t m_byValid = 0;  // 1: the local player's sector near the view was found
    };

    // Record 31: the carriers, diggers and builders of the sector.
    struct SFreeCarrierInfo
    {
        static constexpr int32_t INFO_TYPE = 31;
        struct SWorkers
        {
            int32_t m_iCount = 0;
            int32_t m_iOrder = 0;
            uint8_t m_byToolThere = 0;
            int32_t m_iToolStock = 0;
        };
        int32_t m_iInfoType = INFO_TYPE;
        int32_t m_iCarriers = 0;
        int32_t m_iBusyCarriers = 0;
        int32_t m_iFreeCarriers = 0;
        SWorkers m_Diggers;
        SWorkers m_Builders;
        uint8_t m_byValid = 0;
    };

    // Record 18: the selected soldiers.
    struct SSoldierInfo
    {
        static constexpr int32_t INFO_TYPE = 18;
        // Swordsmen, bowmen and the people's third kind by level 1..3, then
        // squad leaders and priests.
        static constexpr int GROUPS = 11;
        int32_t m_iInfoType = INFO_TYPE;
        SUnitGroup m_aGroups[GROUPS] = {};
        int32_t m_iStrengthAbroad = 0;   // percent
        int32_t m_iStrengthAtHome = 0;   // percent
        int32_t m_iStatisticValue = 0;
    };

    // Record 19: the selected specialists, in the order gardeners,
    // geologists, saboteurs, pioneers, thieves.
    struct SSpecialistsInfo
    {
        static constexpr int32_t INFO_TYPE = 19;
        static constexpr int GROUPS = 5;
        int32_t m_iInfoType = INFO_TYPE;
        SUnitGroup m_aGroups[GROUPS] = {};
    };

    virtual ~ISettlerInfoRecords() = default;

    // The published record takes the contents and goes to the dialogs.
    virtual void Publish(const SSettlerStatisticInfo& record, bool refresh) = 0;
    virtual void Publish(const SSettlerProductionInfo& record, bool refresh) = 0;
    virtual void Publish(const SFreeCarrierInfo& record, bool refresh) = 0;
    virtual void Publish(const SSoldierInfo& record, bool refresh) = 0;
    virtual void Publish(const SSpecialistsInfo& record, bool refresh) = 0;

    // The running game's view: the map cell at its scroll position, false
    // when it shows none.
    virtual bool GetViewMapPosition(int& x, int& y) = 0;

    // The sector manager.
    virtual int FindSectorNearViewPoint() = 0;
    virtual int GetPlayerSettlerCapacity(int player) = 0;
    virtual int GetPlayerBaseCapacity(int player) = 0;
    virtual int GetInactiveSettlerCount(int player) = 0;
    virtual int CountInactiveSettlersInSector(int sector) = 0;

    // An economy sector.
    virtual int GetSettlerAmount(int sector, int settlerType) = 0;
    virtual int GetBusyCarriers(int sector) = 0;
    virtual int GetSpecialistOrder(int sector, int settlerType) = 0;
    virtual int GetWorkerOrder(int sector, int settlerType) = 0;
    virtual int GetGoodAmountInPiles(int sector, int good) = 0;

    // The statistics: a combat-strength factor of the player in 1/256, for
    // fighting on its own alliance's land or elsewhere, and the counter the
    // soldier record shows.
    virtual int GetCombatStrength(int player, bool onOwnLand) = 0;
    virtual int GetPlayerCounterD(int player) = 0;

    static ISettlerInfoRecords& Null();
};
