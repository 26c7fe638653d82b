#pragma once
// The owner of the buildings as a population: the block pool of building
// objects, the count, the (player, type) lists, the amounts of sites and
// finished buildings, the next-building cursors, the levelling tables, the
// role factory, placement, and chunks 162 and 182 of a saved game. One
// instance for the program; the game's tear-down calls Reset.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BaseLib/BlockPool.h"
#include "Units/Building/Building.h"
#include "Units/Building/BuildingTypes.h"
#include "Units/Building/PlacementMode.h"

namespace KZ { class CMapFile; }
class CAddSoldierSideBarInfo;
class CAddToolSideBarInfo;
class CAddVehicleBarInfo;
class CEyeCatcherBarInfo;
class CInfoExchange;
class CPortGoodsOutBarInfo;
class CPortGoodsTradeBarInfo;
class CStorageSideBarInfo;
class CWeaponSideBarInfo;
class IBuildingRole;
class CHelperObjMap;
class SBuildingMenu;

class CBuildingMgr
{
public:
    static constexpr int MAX_BUILDINGS = 4000;
    static constexpr int PLAYER_SLOTS = 9;
    static constexpr int DIG_SLOTS = 30;
    static constexpr int WINDOW = 32;
    static constexpr int WINDOW_CELLS = WINDOW * WINDOW;
    static constexpr int LEVEL_SPAN = 31;
    static constexpr int CHUNK_BUILDINGS = 162;
    static constexpr int CHUNK_DIGGERTABS = 182;
    static constexpr uint32_t CHUNK_VERSION = 1;
    static constexpr uint16_t DIGGER_GUARD_BEGIN = 0x3443;
    static constexpr uint16_t DIGGER_GUARD_END = 0x5115;
    static constexpr uint32_t DIGGER_CHUNK_SIZE = 278802;
    static constexpr int MAP_RECORD_SIZE = 20;
    static constexpr uint8_t FIXED = 100;
    // Soldier kinds 0..8 of the map records are the settler types 29..37;
    // a soldier put into a building starts on the first free cell within
    // ring 15 around its flag.
    static constexpr int SOLDIER_KINDS = 9;
    static constexpr int FIRST_SOLDIER_TYPE = 29;
    static constexpr int SOLDIER_SEARCH_RING = 15;

    // The levelling work's window: wanted heights and cell states. The
    // manager's own is saved (chunk 182); a caller that only shows where a
    // building may stand tests with a scratch of its own.
    struct SLevelScratch
    {
        std::array<uint8_t, WINDOW_CELLS> m_abyTarget{};
        std::array<uint8_t, WINDOW_CELLS> m_abyState{};
    };

    struct SDiggerTable
    {
        uint8_t m_byInUse = 0;
        std::array<uint8_t, WINDOW_CELLS> m_abyTarget{};
    };

    CBuildingMgr() = default;
    CBuildingMgr(const CBuildingMgr&) = delete;
    CBuildingMgr& operator=(const CBuildingMgr&) = delete;

    int AddBuilding(int x, int y, int player, int type, bool asSite);
    void RemoveBuilding(int id);
    std::unique_ptr<IBuildingRole> CreateBuildingRole(int type, int people, bool asSite) const;
    std::unique_ptr<IBuildingRole> LoadBuildingRole(std::istream& stream, int kind) const;
    // The role class of a finished building's role kind 1..20 (the stand-in
    // for a kind whose class this build lacks), none for another kind.
    static std::unique_ptr<IBuildingRole> CreateRoleOfKind(int kind);
    // This build keeps the kind's roles in the stand-in form.
    static bool IsStandInKind(int kind);
    // The kinds (bit k for kind k) that the saved game about to be loaded
    // kept in the stand-in form: their buildings whose kind has a role
    // class here are set up as just finished. 0 after the load.
    void SetStoredStandInKinds(uint32_t kinds) { m_uStoredStandInKinds = kinds; }
    void ChangeOwner(int id, int newPlayer);
    int GetFirstBuildingId(int player, int type) const;
    CBuilding* GetNextBuilding(int player, int type);
    int GetBuildingAmount(int player, int type, int which) const;
    void ChangeAmount(int player, int type, int which, int delta);
    void CountBuildingsInSector(int player, int type, int sector, int& sites, int& finished) const;
    bool HasOccupiedMilitaryBuildings(int player, int n) const;

    // The build menu the dialog asks for: for each building type it wrote,
    // the local player's finished buildings and sites and the type's costs,
    // sent to the dialogs (602 to open, 604 to refresh). With local set the
    // counts are those of the sector near the view (0 for none), which the
    // caller names.
    void FillBuildingMenu(SBuildingMenu& record, bool refresh, bool local, int sectorNearView) const;
    // The eye-catcher bar: the same for the types the build menu wrote
    // (606 to open, 607 to refresh).
    void FillEyeCatcherBarInfo(CEyeCatcherBarInfo& record, bool open) const;
    // The side bars of a selected building, each handed to the building's
    // role of the kind that offers it (barracks, production, trade,
    // storage, workshop), which fills the record and sends it. A building
    // that is gone or has another role shows nothing; the vehicle bar is
    // always the one published record, whatever record is passed.
    void FillAddSoldierSideBarInfo(CAddSoldierSideBarInfo& record, bool refresh, int buildingId) const;
    void FillAddToolSideBarInfo(CAddToolSideBarInfo& record, bool refresh, int buildingId) const;
    void FillWeaponSideBarInfo(CWeaponSideBarInfo& record, bool refresh, int buildingId) const;
    void FillPortGoodsOutBarInfo(CPortGoodsOutBarInfo& record, bool refresh, int buildingId) const;
    void FillPortGoodsTradeBarInfo(CPortGoodsTradeBarInfo& record, bool refresh, int buildingId) const;
    void FillStorageSideBarInfo(CStorageSideBarInfo& record, bool refresh, int buildingId) const;
    void FillAddVehicleBarInfo(CAddVehicleBarInfo& record, bool refresh, int buildingId) const;
    // A soldier of kind 0..8 created beside the building and taken in,
    // when the building's role has a place of its category.
    void AddSoldierToBuilding(int buildingId, int kind);

    // Map chunk 8. Records with a type above 79, a player not in the game
    // or a position off the map are skipped with a trace.
    void LoadMapBuildings(KZ::CMapFile& file, int chunkId);
    void LoadMapBuildingRecords(const uint8_t* data, size_t length);
    void Store(KZ::CMapFile& file) const;
    // Both chunks are checked before anything changes; damage throws
    // CKZInvalidMapException.
    void Load(KZ::CMapFile& file);
    void Reset();

    // Placement: -1 or 0 when the type cannot stand at the cell, else the
    // rating 1..8 of the levelling work (1 least). A placing mode lays out
    // the construction site and books its levelling when the test passes.
    int CanPlaceBuilding(int x, int y, int player, int type, EPlacementMode mode);
    // The test alone (mode 0) with the caller's levelling scratch: nothing
    // the game saves changes.
    int TestPlacement(int x, int y, int player, int type, SLevelScratch& scratch);
    // The player's build command: the test on the player's land and, when
    // it passes, the construction site.
    int PlaceBuilding(int x, int y, int player, int type)
    {
        return CanPlaceBuilding(x, y, player, type, EPlacementMode::PLACE);
    }
    int RateLevelling(int x, int y, int player, int owner, int type, int targetHeight);
    int RateLevelling(int x, int y, int player, int owner, int type, int targetHeight, SLevelScratch& level);
    // The port (52) or shipyard (58) variant that fits the shore cell, 0 for none.
    int FindWaterSideVariant(int x, int y, int player, int firstVariant);
    int AddBuildingNear(int x, int y, int player, int type, int radius);
    void DestroyBuildingAt(int x, int y, int mode);
    // The rings of the building's working area as marks of an icon layer.
    void MarkWorkingArea(int buildingId, CHelperObjMap& layer);
    // Moves (x, y) to the nearest cell with a sector; true when that cell
    // is nearer than 60 to the building and in the sector of its flag.
    bool CheckWorkingAreaPos(int buildingId, int& x, int& y) const;
    static int RateWork(int work);

    int GetBuildingCount() const { return m_nBuildingCount; }
    bool IsLoadingMapBuildings() const { return m_bLoadingMapBuildings; }
    SDiggerTable& GetDiggerTable(int player, int slot) { return m_DiggerTables[size_t(player)][size_t(slot)]; }
    const std::array<uint8_t, WINDOW_CELLS>& GetLevelTarget() const { return m_Level.m_abyTarget; }
    void* AllocBlock(std::size_t size) { return m_Pool.CBlockPool::Alloc(size); }
    void FreeBlock(void* block) { m_Pool.Free(block); }

    // Text of chunk 162 and bytes of chunk 182 (tests, tools).
    std::string StoreBuildingsText() const;
    std::vector<uint8_t> StoreDiggerBytes() const;
    void LoadChunks(const char* text, size_t textLength, const uint8_t* digger, size_t diggerLength);

private:
    static int Index(int player, int type) { return player * BuildingType::COUNT + type; }
    bool IsListKey(int player, int type) const
    {
        return player >= 0 && player < PLAYER_SLOTS && type >= 0 && type < BuildingType::COUNT;
    }
    void LinkBuilding(int player, int type, int id);
    // The side bar goes to the role when the building has one of the kind.
    static void FillSideBar(int buildingId, int roleKind, CInfoExchange& record, bool refresh);
    void UnlinkBuilding(int player, int type, int id);
    int CanPlace(int x, int y, int player, int type, EPlacementMode mode, SLevelScratch& level);
    int CanPlaceDarkTribeBuilding(int x, int y, int player, int type, bool place, SLevelScratch& level);
    int FindWaterSideVariantAt(int x, int y, int player, int firstVariant, int index);
    void LevelDarkTribeWindow(int x, int y, int target, const SLevelScratch& level);

    TBlockPool<CBuilding, 32> m_Pool;
    int32_t m_nBuildingCount = 0;
    std::array<uint32_t, PLAYER_SLOTS * BuildingType::COUNT> m_FirstBuilding{};
    std::array<std::array<uint32_t, 2>, PLAYER_SLOTS * BuildingType::COUNT> m_Amounts{};
    std::array<int32_t, PLAYER_SLOTS * BuildingType::COUNT> m_Cursor{};
    bool m_bLoadingMapBuildings = false;
    uint32_t m_uStoredStandInKinds = 0;
    // The buildings whose stand-in role the load replaced, set up at its end.
    mutable std::vector<uint16_t> m_StandInsToSetUp;
    std::array<std::array<SDiggerTable, DIG_SLOTS>, PLAYER_SLOTS> m_DiggerTables{};
    SLevelScratch m_Level;
};

// The program's one building manager.
CBuildingMgr& GetBuildingMgr();

// The building of an id, null when the id names no building.
CBuilding* GetBuilding(int id);
