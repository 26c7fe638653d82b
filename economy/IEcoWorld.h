#pragma once
// What the economy reads and changes of the objects of the world around it
// (building data and roles, settler roles and types): the owners of those objects install the implementation
// when the world is built; the named null answers "nothing there" and says
// so once.

#include <cstdint>
#include <vector>

// A construction site of a player as the urgent-site recount reads it:
// the player's mark and the reservations the site holds in its sector.
struct SEcoSiteInfo
{
    int m_iBuildingId = 0;
    int m_iFlagCell = -1;
    bool m_bUrgent = false;
    bool m_bUrgentDiggers = false;
    int m_iWantedDiggers = 0;
    bool m_bUrgentBuilders = false;
    int m_iBuilderNumber = 0;  // the builder positions of its type
    bool m_bUrgentBoards = false;
    bool m_bUrgentStone = false;
};

// A building as the distribution reads it.
struct SEcoBuildingInfo
{
    bool m_bLive = false;
    int m_iPlayer = 0;
    int m_iType = 0;
    int m_iX = 0;
    int m_iY = 0;
    bool m_bWorkEnabled = false;  // state flag 0x1000
    bool m_bSite = false;         // a construction site, state flag 0x1000000
    int m_iRoleKind = 0;          // 4: a complete production building
    int m_iFlagCell = -1;         // the cell of the building's flag
};

class IEcoWorld
{
public:
    virtual ~IEcoWorld() = default;

    // The goods of the production piles of the building type for the
    // people, in the building data's order; at most capacity written.
    virtual int GetProductionGoods(int people, int buildingType, uint8_t* goods, int capacity) = 0;
    // The player's settlers of the type in all sectors.
    virtual int GetPlayerSettlerCount(int player, int settlerType) = 0;
    // The settler role's conversion type: 0 none.
    virtual void SetConversionType(int settlerId, int settlerType) = 0;
    virtual int GetConversionType(int settlerId) = 0;
    virtual bool HasFleeRole(int settlerId) = 0;
    // The beds of the player's finished residences.
    virtual int GetResidenceBeds(int player) = 0;
    // The player's construction sites (state flag 0x1000000), building
    // types 1..79 in order, each type's sites in the building list's order.
    virtual std::vector<SEcoSiteInfo> GetConstructionSites(int player) = 0;
    // Buildings and their roles.
    virtual SEcoBuildingInfo GetBuildingInfo(int buildingId) = 0;
    // IBuildingRole::GetPileForGood and GetDeliveryPile; 0 for none.
    virtual int GetPileForGood(int buildingId, int good) = 0;
    virtual int GetDeliveryPile(int buildingId, int good) = 0;
    // The storage role's first free pile place and its reservation.
    virtual int GetFreeStoragePile(int buildingId) = 0;
    virtual void ReserveStoragePile(int buildingId, int pileId, int good) = 0;
    // Settlers: the building link (CSettler::AttachToBuilding).
    virtual void AttachToBuilding(int settlerId, int buildingId) = 0;
    // Settlers: the category of a type (0 for the economy's workers), the
    // tool a type needs for the people (0 none), the head of the settler
    // manager's list of the player's settlers of a type (linked through
    // the same link words), a change of type (CSettler::ChangeType).
    virtual int GetSettlerCategory(int settlerType) = 0;
    virtual int GetToolOfType(int people, int settlerType) = 0;
    virtual int GetFirstPlayerSettler(int player, int settlerType) = 0;
    virtual void ChangeSettlerType(int settlerId, int settlerType) = 0;

    static IEcoWorld& Null();
};
