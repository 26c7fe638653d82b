#pragma once
// The game's counters per player (settlers, buildings, goods, vehicles,
// losses, land, mana) and each player's fighting strength, which scales
// every blow its soldiers deal. Row p is player p (row 0 unused); the
// counter positions 1..1027 are part of the saved form. Saved as one chunk;
// the world's objects below the session feed it through IStatistic.

#include <cstdint>

#include "BaseLib/IKZChunkObject.h"
#include "WorldCore/IStatistic.h"

namespace StatPos
{
// Positions 1..1027 of a row, as the saved form numbers them.
constexpr int SETTLERS_ALIVE = 1;          // + settler type 0..60
constexpr int SETTLERS_ALIVE_TOTAL = 62;
constexpr int SETTLERS_MADE = 63;          // + type
constexpr int SETTLERS_MADE_TOTAL = 124;
constexpr int WORKERS_ALIVE = 125;         // category 0
constexpr int SOLDIERS_ALIVE = 126;        // categories other than 0, 1, 6, 7, 14
constexpr int BUILDINGS_OWNED = 127;       // + building type 0..79
constexpr int BUILDINGS_CONQUERED = 207;
constexpr int BUILDINGS_LOST = 287;
constexpr int BUILDINGS_OWNED_TOTAL = 367;
constexpr int BUILDINGS_BUILT = 368;
constexpr int BUILDINGS_BUILT_TOTAL = 448;
constexpr int RESIDENTS = 611;
constexpr int GOODS_HELD = 612;            // + good 0..37
constexpr int GOODS_HELD_TOTAL = 650;
constexpr int GOODS_PRODUCED = 651;
constexpr int GOODS_PRODUCED_TOTAL = 689;
constexpr int VEHICLES_OWNED = 690;        // + vehicle type 0..5
constexpr int VEHICLES_OWNED_TOTAL = 696;
constexpr int VEHICLES_MADE = 697;
constexpr int VEHICLES_MADE_TOTAL = 703;
constexpr int LAND_SHARE = 704;
constexpr int STRENGTH_BASE = 705;
constexpr int VALUE_PART_1 = 706;          // 707, 708 parts 2 and 3
constexpr int EYECATCHER_PART_1 = 709;     // 710, 711
constexpr int DEFENSIVE = 712;
constexpr int OFFENSIVE = 713;
constexpr int BUILDING_VALUE = 714;
constexpr int SETTLERS_DESTROYED = 735;    // + type
constexpr int SETTLERS_DESTROYED_TOTAL = 796;
constexpr int SETTLERS_LOST = 797;
constexpr int SETTLERS_LOST_TOTAL = 858;
constexpr int MILITARY_LOST = 859;
constexpr int VEHICLES_DESTROYED = 860;
constexpr int VEHICLES_DESTROYED_TOTAL = 921;
constexpr int VEHICLES_LOST = 922;
constexpr int VEHICLES_LOST_TOTAL = 983;
constexpr int MANA = 984;
constexpr int MANA_COLLECTED = 985;
constexpr int HIGHEST_LAND_SHARE = 987;
constexpr int HIGHEST_DEFENSIVE = 988;
constexpr int HIGHEST_OFFENSIVE = 989;
constexpr int SNAPSHOT = 990;              // + good 0..37
constexpr int LAST = 1027;
}  // namespace StatPos

class CStatistic : public IKZChunkObject, public IStatistic
{
public:
    static constexpr int ROWS = 9;
    static constexpr int COUNTERS = StatPos::LAST;
    static constexpr uint16_t CHUNK_ID = 133;
    static constexpr uint32_t GUARD = 0x2D6EBB9B;
    static constexpr uint32_t VERSION = 3;
    static constexpr int MAX_SETTLER_TYPE = 60;
    static constexpr int BUILDING_TYPES = 80;
    static constexpr int GOODS = 38;
    static constexpr int VEHICLE_TYPES = 6;
    static constexpr int DEFAULT_DIVISOR = 1000;

    CStatistic() { Clear(); }

    // Clears every row, the freeze flag too, and sets the strength bases
    // from the players of the game.
    void Reset();
    // A wrong guard or an unknown version throws CKZInvalidMapException.
    void Load(IKZChunk& chunk) override;
    void Save(IKZChunk& chunk) override;
    virtual int32_t GetBuildingValue(int player) const { return Get(player, StatPos::BUILDING_VALUE); }

    // The counter at a position 1..1027 of a player 0..8; 0 outside.
    int32_t Get(int player, int position) const;

    void AddGoods(int player, int good, int amount) override;
    void RemoveGoods(int player, int good, int amount) override;
    void AddGoodsProduced(int player, int good, int amount) override;
    // category: the settler type's category (0 workers ... 14 donkeys).
    void IncSettlers(int player, int type, int category);
    void DecSettlers(int player, int type, int category);
    void CountSettlerMade(int player, int type) override;
    void AddBuildings(int player, int type, int n) override;
    void RemoveBuildings(int player, int type, int n) override;
    void CountBuildingBuilt(int player, int type, int n) override;
    void CountBuildingConquered(int newOwner, int oldOwner, int type) override;
    void AddResidentCount(int player, int amount) override;
    void AddVehicles(int player, int type, int n) override;
    void RemoveVehicles(int player, int type, int n) override;
    void AddVehiclesMade(int player, int type, int n) override;
    int GetFightingStrength(int player, bool defending) const override;
    // From the entity kill, with an attacking player.
    void CountSettlerKill(int attacker, int owner, int type) override;
    void CountVehicleKill(int attacker, int owner, int type) override;
    // A loss alone, for a kill whose attacker is counted on its own.
    void CountSettlerLoss(int owner, int type);
    void CountVehicleLoss(int owner, int type);
    void CountMilitaryBuildingLost(int player) override;

    // Made, built and produced counters start at what each player holds.
    void InitStartValues();
    // Land shares, mana values, strengths, and the freeze on a decided game.
    void UpdateDerived();
    void Freeze();
    bool IsFrozen() const { return m_bFrozen; }
    // Recomputes the offensive and defensive strength of a player.
    void UpdateStrength(int player);
    // Refreshes a player's land share from the tiling.
    void UpdateLandShare(int player);

protected:
    void Clear();

private:
    int32_t& At(int player, int position) { return m_aaiRows[player][position - 1]; }
    static bool IsPlayer(int player) { return player >= 1 && player < ROWS; }
    void ChangeBuildingValue(int player, int type, int n);

    int32_t m_aaiRows[ROWS][COUNTERS];
    bool m_bFrozen = false;  // not saved
};

extern CStatistic g_cStatistic;

// The strength of a building value sum before the game mode's division:
// steps 3 and 4 of the strength rule.
int32_t CompressStrength(int64_t valueSum, int32_t base, int32_t divisor);
