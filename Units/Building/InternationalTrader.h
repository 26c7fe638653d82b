#pragma once
// Trade between players: which goods each trading building offers to or
// accepts from other players, each player's trade relations, and the
// pairing of two buildings of different players as partners. The records
// live in one trade table of the world; every trader object (each trading
// role has one, the saved game makes one for its chunk) works on it.

#include <array>
#include <cstdint>
#include <vector>

#include "BaseLib/IKZChunkObject.h"

class CBuilding;

struct SBuildingTradeRecord
{
    struct SGood
    {
        int32_t m_iGood = 0;  // the good's number once a state was set, else 0
        int32_t m_iState = 0;
    };
    int32_t m_iBuildingId = 0;
    int32_t m_iType = 0;
    std::array<SGood, 38> m_aGoods{};
};

struct SPlayerTradeRecord
{
    std::vector<SBuildingTradeRecord> m_vPorts;
    std::vector<SBuildingTradeRecord> m_vMarketplaces;
    int32_t m_iPlayer = 0;
    // By other player 0..8: 1 when this player trades with that one.
    std::array<uint8_t, 9> m_abyRelations{};
};

// A building and one good of its offers.
struct STradeOffer
{
    int m_iBuildingId = 0;
    int m_iGood = 0;

    bool operator==(const STradeOffer&) const = default;
};

class CInternationalTrader final : public IKZChunkObject
{
public:
    static constexpr uint16_t CHUNK_ID = 167;
    static constexpr uint32_t GUARD = 0x2D6EBB9B;
    static constexpr uint32_t VERSION = 1;
    static constexpr int RECORD_BYTES = 312;
    static constexpr int GOODS = 38;
    static constexpr int PORT = 32;
    static constexpr int MARKETPLACE = 33;
    static constexpr int NOT_TRADED = 0;
    static constexpr int ACCEPTED = 4;
    static constexpr int OFFERED = 8;
    // A building pairs only once it holds this many of an offered good.
    static constexpr int PARTNER_MINIMUM = 16;
    static constexpr int PILE_ROOM = 8;

    // Creates the trade table when there is none: one empty record per
    // player slot 0..N.
    CInternationalTrader();

    // Forgets the trade table; the next trader creates it afresh, for the
    // number of players given last (8 until one was given).
    static void Reset();
    static void Reset(int playerCount);
    static bool HasTable();
    static int GetSlotCount();
    // The record of the player slot, null outside the table.
    static const SPlayerTradeRecord* GetPlayerRecord(int player);

    // Appends an empty record for the port or marketplace to its owner's
    // list when that list holds none for the building yet; true when it
    // appended one. The trader serves the owner from then on.
    bool AddTradingBuilding(const CBuilding& building);
    void RemoveTradingBuilding(const CBuilding& building);
    // After the buildings were loaded: records naming no trading building
    // of their player and list are dropped.
    static void DropStrayRecords();

    static void SetTradeGoodState(int player, const CBuilding& building, int good, int state);
    static int GetTradeGoodState(int player, const CBuilding& building, int good);
    static void SetTradeFlag(int player, int other, bool value);
    static void ToggleTradeFlag(int player, int other);
    static bool GetTradeFlag(int player, int other);
    static bool IsTradingActive(int player);

    static std::vector<STradeOffer> GetBuildingTradeList(const CBuilding& building);
    static bool CanTradeWith(int sourceId, int targetId);
    static bool CanTradeGood(int sourceId, int targetId, int good);
    static bool AreBuildingsConnected(int firstId, int secondId);

    // Run for a working trading building at each of its updates: keeps its
    // partner loads and pairs it with a building of a player both sides
    // trade with.
    void ConnectTradingBuilding(CBuilding& building);
    // The partner for the building among the other player's buildings, 0
    // for none.
    static int FindPartner(const SPlayerTradeRecord& own, const SPlayerTradeRecord& other, const CBuilding& building);

    int GetPlayer() const { return m_iPlayer; }

    void Load(IKZChunk& chunk) override;
    void Save(IKZChunk& chunk) override;

private:
    int32_t m_iPlayer = -1;
    uint32_t m_uVersion = VERSION;
};
