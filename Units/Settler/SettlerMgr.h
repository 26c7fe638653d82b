#pragma once
// The settler manager: the memory of all settlers, their creation and
// removal, the settler count, per player and type the total counts and the
// free lists of soldiers and specialists, the role factory and loader, the
// cell searches for free settlers and free cells, the settler values of
// GameData\settlerValues.xml, the map's settlers (map chunk 7) and the
// saved settlers (chunk 161), and the settler records that the dialogs
// show.
//
// One instance per running world: constructing it makes it g_pSettlerMgr,
// destroying it clears that again. The pool lives for the program.

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <vector>

#include "BaseLib/BlockPool.h"
#include "WorldCore/ISettlerMgrService.h"
#include "Units/Settler/ISettlerInfoRecords.h"

class CSettler;
class IConfigManager;
class ISettlerRole;
namespace KZ { class CMapFile; }

class CSettlerMgr
{
public:
    static constexpr int CHUNK_ID = 161;
    static constexpr int MAP_CHUNK_ID = 7;
    static constexpr uint32_t CHUNK_VERSION = 1;
    static constexpr int MAX_SETTLERS = 32767;
    static constexpr int PLAYERS = 9;
    static constexpr int TYPES = 61;
    static constexpr int MAP_RECORD_SIZE = 6;
    static constexpr uint32_t LOCAL_RANDOM_SEED = 240973;
    static constexpr const char* VALUES_FILE = "GameData\\settlerValues.xml";

    CSettlerMgr();
    ~CSettlerMgr();
    CSettlerMgr(const CSettlerMgr&) = delete;
    CSettlerMgr& operator=(const CSettlerMgr&) = delete;

    // Every settler's block; the block size is the settler's own size.
    static CBlockPool& GetPool();
    // The local generator (0..32767) of the job sounds, outside the game's
    // random sequence.
    static int LocalRandom();

    // Creation and removal.
    int CreateSettler(int x, int y, int player, int type, int creatorId);
    void CreateSettlersAround(int x, int y, int player, int type, int count, int creatorId);
    int CreateDoorGuard(int x, int y, int player);
    void KillSettler(int id);
    void OnSettlerRemoved(CSettler& settler);
    bool PlaceSettlerNear(int settlerId, int x, int y);
    void PlaceMapSettlers(KZ::CMapFile& file, int chunkId);
    // The records of map chunk 7: 6 bytes each, `count` as the chunk says.
    // A count that does not match the size throws CKZInvalidMapException;
    // a record with a player, cell or type outside the map's is skipped
    // with a trace.
    void PlaceMapSettlers(const uint8_t* records, size_t size, uint32_t count);

    // Roles: a new role of the type's kind, null for a type without one.
    std::unique_ptr<ISettlerRole> CreateRole(int race, int type);
    // A new role of a built kind, null for any other kind.
    static std::unique_ptr<ISettlerRole> MakeRole(int kind);
    // The stored role of a kind; a kind without a class, or an object of
    // another class, throws CKZInvalidMapException. The role of a settler
    // named stand-in holds the base part only.
    static std::unique_ptr<ISettlerRole> LoadRole(std::istream& stream, int roleKind, int settlerId = 0);
    // The settlers of the saved game about to be read whose role streams a
    // build without their role's class wrote in the stand-in's form (base
    // part only): a built kind loads as its role in the initial state. Set
    // for one load and emptied after it.
    static void SetStandInSettlers(std::vector<uint16_t> ids);
    static bool IsStandInSettler(int id);

    // Free lists and counts.
    int GetFirstFreeSettler(int player, int type) const;
    void AddToFreeList(CSettler& settler);
    void RemoveFromFreeList(CSettler& settler);
    void IncSettlerCount(int player, int type);
    void DecSettlerCount(int player, int type);
    void ClearCounters();
    int GetSettlerCount(int player, int type) const;
    int GetFreeCount(int player, int type) const;
    int GetAliveCount() const { return m_wCount; }

    int AssignNearestFreeSettler(int buildingId, int type, int maxDistance);
    void AssignSettlerToBuilding(int buildingId, int settlerId);
    int CallNearestFreeSettler(int vehicleId, int type);
    // The soldier a computer player linked to its building, when it may go
    // there; 0 otherwise.
    int AssignLinkedSoldier(int buildingId, int category);

    // Cell searches.
    bool IsTileFreeForSettler(int x, int y, int player) const;
    bool FindFreeTileInZone(int& x, int& y, int zone, uint8_t flagMask) const;
    bool FindFreeTileInSector(int& x, int& y, int ecoSector) const;
    // The local player's economy sector near the view centre; when there is
    // none, the sector (or 0) of the last cell looked at: callers check its
    // player.
    int FindOwnSectorNearView() const;

    // The dialog records, all of the local player, handed to the game
    // session's published records: refresh (event 604) when `send` is set,
    // else open (602). The statistic record's row types are the dialog's.
    void FillSettlerStatisticInfo(ISettlerInfoRecords::SSettlerStatisticInfo& record, bool send, bool sectorMode) const;
    void FillSettlerProductionInfo(ISettlerInfoRecords::SSettlerProductionInfo& record, bool send) const;
    void FillFreeCarrierInfo(ISettlerInfoRecords::SFreeCarrierInfo& record, bool send) const;
    void FillSoldierInfo(ISettlerInfoRecords::SSoldierInfo& record, bool send) const;
    void FillSpecialistsInfo(ISettlerInfoRecords::SSpecialistsInfo& record, bool send) const;

    // Chunk 161.
    void Store(KZ::CMapFile& file) const;
    void Load(KZ::CMapFile& file);
    void StoreText(std::ostream& stream) const;
    // Everything is read and checked before anything changes; damaged
    // input throws CKZInvalidMapException and leaves the manager and the
    // entity table as they were.
    void LoadText(const char* text, size_t size);

    // GameData\settlerValues.xml, names looked up in the symbols.
    static void LoadSettlerValues(const IConfigManager& symbols);
    static void LoadSettlerValues(const IConfigManager& symbols, const char* text, size_t size);

    // What the world objects below reach of the manager (the future events'
    // settler conversions); the world installs it for the manager's life.
    ISettlerMgrService& GetService() { return m_Service; }

private:
    class CService final : public ISettlerMgrService
    {
    public:
        explicit CService(CSettlerMgr& manager) : m_Manager(manager) {}
        void KillSettler(int settlerId) override { m_Manager.KillSettler(settlerId); }
        int CreateSettler(int settlerType, int player, int x, int y, int creator) override
        {
            return m_Manager.CreateSettler(x, y, player, settlerType, creator);
        }
        // A worker made on another player's land flees home.
        void NotifyForeignTerritory(int settlerId) override;

    private:
        CSettlerMgr& m_Manager;
    };

    using TTable = int32_t[PLAYERS][TYPES];
    static bool IsTableIndex(int player, int type) { return player >= 0 && player < PLAYERS && type >= 0 && type < TYPES; }
    void Assign(CSettler& settler, int buildingId, bool leaveGroups);
    CSettler* FindNearestFree(int player, int type, int32_t reference, int maxDistance) const;
    // FindOwnSectorNearView, with the owner of the cell the sector was
    // taken from.
    int FindSectorNearView(int& owner) const;
    // The local player's sector near the view when it is his, else 0.
    int LocalSectorNearView() const;
    int CountForStatistic(int type, bool sectorMode, int sector) const;

    CService m_Service{*this};
    uint16_t m_wCount = 0;
    TTable m_aiFreeHeads = {};
    TTable m_aiTotals = {};
    TTable m_aiFreeCounts = {};
};

// The running world's settler manager; null when no world exists.
extern CSettlerMgr* g_pSettlerMgr;
