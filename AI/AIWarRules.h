#pragma once
// The arithmetic of a computer player's war: how the sector AI ranks its own
// towers for defence and enemy military buildings for attack, where a tower
// guard stands, how a squad is filled from the waiting soldiers, which
// soldiers a barracks is told to make, which weapons the planners are asked
// for, and how a Dark Tribe player weighs its mushroom farms. Everything here
// is a pure function of numbers read from the synchronised world, so each
// rule can be checked alone; the agents that read the world and send the
// commands call them.

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace AIWarRules
{
// ---- Defence evaluation (own towers) ----------------------------------------

// Key of the "Influ" defence goal: the hostile strength counted four times
// against the own, then the hostile strength (capped at 4095) as the tie
// breaker in the low twelve bits. Saturates at the ends of the 32-bit range.
int32_t DefenceInfluenceScore(int32_t hostileStrength, int32_t ownStrength);

// Key of the "Owner" defence goal: the enemies' block score counted four
// times against the own.
int32_t DefenceOwnerScore(int32_t enemyScore, int32_t ownScore);

// ---- Offence evaluation (enemy military buildings) --------------------------

// Key of the "Dist" offence goal: the nearer, the higher.
int32_t OffenceDistanceScore(int32_t pathLength);

// Key of the "Influ" offence goal: the weaker the defence, the higher.
int32_t OffenceInfluenceScore(int32_t hostileStrength, int32_t defenceValue);

// Key of the "Res" offence goal from the eight area amounts of the target's
// block: sum of x * (w2 * x + w1) + w0 over the kinds, with the weights
// w0 = 1 for kind 4, w1 = 2 for kind 5, w2 = 3 for kind 6, 0 elsewhere.
int32_t OffenceResourceScore(const std::array<int32_t, 8>& areaAmounts);

// The work the offence evaluation may spend in one run, and what a building
// costs of it.
constexpr int OFFENCE_WORK_BUDGET = 10;
constexpr int OFFENCE_COST_IN_SECTOR = 14;
// The defence evaluation's budget and costs.
constexpr int DEFENCE_WORK_BUDGET = 50;
constexpr int DEFENCE_COST_IN_SECTOR = 11;
constexpr int EVALUATION_COST_ELSEWHERE = 1;

// ---- Tower guard --------------------------------------------------------------

// The six directions a guard's place is looked for in, in turning order, so
// that the neighbours of direction i are i - 1 and i + 1 (mod 6).
constexpr std::array<std::array<int, 2>, 6> GUARD_DIRECTIONS = {{{1, 0}, {1, 1}, {0, 1}, {-1, 0}, {-1, -1}, {0, -1}}};
constexpr int GUARD_WALK_STEPS = 8;  // cells walked out along each direction
constexpr int GUARD_STEP_OUT = 6;    // cells from the flag towards the best direction

// What the walk needs to know of a cell.
struct SGuardCell
{
    bool m_bOnMap = false;
    int m_iOwner = 0;   // territory owner
    int m_iSector = 0;  // walkable sector, 0 for none
};
using GuardCellQuery = std::function<SGuardCell(int x, int y)>;

// Walks up to eight cells from the flag along (dx, dy), stopping at the map
// edge, at a cell of another territory owner than the flag cell's or at a
// cell of another non-zero walkable sector; a cell of the own sector counts
// 2, one without a sector 1.
int CountGuardSteps(int flagX, int flagY, int dx, int dy, int sector, const GuardCellQuery& cell);

// The best direction index for the guard, scoring each direction with a
// count above 0 as 4 * its count plus its two neighbours' counts; the first
// of equal scores wins. -1 when no direction counted anything (the guard then
// stands on the flag).
int ChooseGuardDirection(const std::array<int, 6>& counts);

// ---- Squad composition ---------------------------------------------------------

struct SSquadMembers
{
    int m_iSwordsmen = 0;
    int m_iBowmen = 0;
    int m_iThirdKind = 0;  // unit category 4
    int m_iLeaders = 0;
};

// How many units of each pool a squad takes when it is asked for `wanted`
// more fighters, given what it holds and what waits in the pools.
// Swordsmen and bowmen are shared so that the squad tends to two swordsmen
// per bowman; a short pool hands its excess to the other one. A squad takes
// one third-kind unit per six fighters it already has (at most four at a
// time) and one squad leader when it has none.
SSquadMembers ComposeSquad(const SSquadMembers& squad, const SSquadMembers& pools, int wanted);

// ---- Recruitment -------------------------------------------------------------------

// One soldier order of a barracks: settler type and how many.
struct SSoldierOrder
{
    int m_iSettlerType = 0;
    int m_iCount = 0;
};

// The settler type of the order that clears all of a barracks' soldier
// orders (sent with count 0 before the new orders).
constexpr int RECRUITMENT_RESET_TYPE = 61;

// The first parameter of a soldier order for a barracks.
constexpr int32_t RecruitmentParameter(int32_t barracksId, int settlerType)
{
    return static_cast<int32_t>(static_cast<uint32_t>(barracksId) * 65536u + static_cast<uint32_t>(settlerType));
}

// The soldier orders a normal computer player gives one barracks, in order:
// people 0 Roman, 1 Viking, 2 Maya (any other gets none; the Dark Tribe
// recruits at its temple), AI level 1..3, `mix` the random bit that chooses
// between the two blends of level-2 and level-3 soldiers (it flips from one
// barracks to the next), `medics` the Roman medic flag. Only counts above 0.
std::vector<SSoldierOrder> RecruitmentOrders(int people, int level, bool mix, bool medics);

// ---- Weapon wishes -------------------------------------------------------------------

struct SWeaponWish
{
    int m_iSwords = 0;
    int m_iBows = 0;
};

// The swords and bows the planners are asked for from the balance
// o = swordsman strength - 2 * bowman strength: the side that is short gets
// the weapons.
SWeaponWish WeaponWishes(int32_t balance);

// The fourth weapon's wish: above AI level 1, with a swordsman strength above
// 10 and a third-kind strength below an eighth of the swordsman and bowman
// strengths together, 1 to 4 by two bits of the draw; else none.
int FourthWeaponWish(int level, int32_t swordStrength, int32_t bowStrength, int32_t thirdStrength, uint32_t draw);

// The armour wish: half of the squads without armour strength that the
// waiting armoured units do not cover, 0 to 2.
int ArmourWish(int squadsWithoutArmour, int waitingArmoured);

// Whether the soldier limit stops all weapon wishes. It only bites on a
// balanced, grown army (swordsman strength above 15, bowman strength above
// 10, |balance| at most 30) whose total fighters pass the absolute limit
// (when that is above 0), and then, with a relative limit above 0, only when
// the total also passes that percentage of the team's strength.
bool SoldierLimitReached(int32_t swordStrength, int32_t bowStrength, int32_t totalFighters, int limitAbsolute,
                         int limitRelative, int64_t teamStrength);

// The two parameters of the weapon-order event to the planners.
constexpr int32_t WeaponEventFirst(int swords, int bows)
{
    return static_cast<int32_t>(static_cast<uint32_t>(swords) + static_cast<uint32_t>(bows) * 65536u);
}
constexpr int32_t WeaponEventSecond(int fourth, int armour)
{
    return static_cast<int32_t>(static_cast<uint32_t>(fourth) + static_cast<uint32_t>(armour) * 65536u);
}

// ---- Intruder combat -------------------------------------------------------------------

// The enemy specialists the defenders hunt, in the order the cursor visits.
constexpr std::array<int, 6> INTRUDER_KINDS = {46, 48, 49, 47, 50, 45};

// The cursor after `cursor` (wrapping); any cursor outside the list starts
// again at the first kind.
int NextIntruderCursor(int cursor);

// ---- Geologists ------------------------------------------------------------------------

// What the geologists' search needs to know of a cell.
struct SGeologistCell
{
    bool m_bOnMap = false;
    uint8_t m_byGround = 0;      // the landscape's ground byte
    bool m_bReachable = false;   // in the geologist's walkable area
    bool m_bNotEnemy = false;    // its territory owner is no enemy
};
using GeologistCellQuery = std::function<SGeologistCell(int x, int y)>;

// The ground byte of unexplored mountain land the geologists look for.
constexpr uint8_t GEOLOGIST_GROUND = 0x20;

// Where a geologist at (x, y) goes next: the long spiral from its first cell
// at distance 12 to its last at distance 50, in strides that grow with the
// distance (the index grows by index / 32 + 1), takes the first cell of that
// ground which the geologist can reach on land of no enemy. A cell of that
// ground failing the other two tests has up to 13 cells to its right in its
// row (not past the last column) tried as well. False when nothing serves.
bool FindGeologistTarget(int x, int y, int mapWidth, const GeologistCellQuery& cell, int& targetX, int& targetY);

// ---- Dark Tribe: choosing a mushroom farm ---------------------------------------------

struct SMushroomFarmView
{
    int32_t m_iRandom = 0;         // 0..31, a fresh draw
    int32_t m_iTotalInfluence = 0; // A: the block's influence of all players
    int32_t m_iOwnInfluence = 0;   // v: the own team's influence in the block
    int32_t m_iDistance = 0;       // D: from the asking position to the farm's flag
    int32_t m_iHomeDistance = 0;   // from the farm's flag to the base
};

// The farm's score: land the enemies contest while the own influence is weak
// raises it (more so near home); distance from the position and from home
// lowers it, and so do being nearer the position than `nearDistance` and
// further from home than `farDistance`.
int32_t MushroomFarmScore(const SMushroomFarmView& farm, int32_t nearDistance, int32_t farDistance);
}
