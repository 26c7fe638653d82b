#pragma once
// The numbers behind a computer player's attacks: when the first attack may
// come, how the wish to attack grows after a quiet look, whether an attack
// is partial or total, against how strong an enemy it dares, how many squads
// march and which. The attack agent reads the world and the draws of the
// game's random generator and asks these; each rule is a pure function.

#include <cstdint>
#include <vector>

namespace AIAttackRules
{
constexpr uint32_t TICKS_PER_MINUTE = 840;
// The starting chance of trying an attack at a waiting look, in 1/65536.
constexpr uint32_t START_ATTACK_CHANCE = 1310;
// The chance grows by one step while it is below the cap.
constexpr uint32_t ATTACK_CHANCE_STEP = 1310;
constexpr uint32_t ATTACK_CHANCE_CAP = 10485;
// A partial attack needs this many fighters of the own.
constexpr int PARTIAL_ATTACK_MIN_FORCE = 15;
constexpr int MAX_SQUADS_SENT = 50;

// The first AI tick at which an attack may be decided after a reset, from the
// reset's tick and one draw of the game's random generator.
uint32_t EarliestAttackTick(uint32_t now, uint32_t draw);

// Whether the waiting agent may decide an attack now: past the earliest tick
// and past the level's delay in minutes.
bool IsAttackAllowed(uint32_t now, uint32_t earliestTick, int attackDelayMinutes);

// The chance after a look that did not attack.
uint32_t NextAttackChance(uint32_t chance);

// The answer of a look that did not attack: 512 ticks, or 768 when bit 24 of
// the fresh draw is set, at no cost (the scheduler's (delay << 12) | cost).
uint32_t QuietLookResult(uint32_t draw);

// Whether a look tries an attack at all, from its draw.
bool TriesAttack(uint32_t draw, uint32_t chance);

// Whether the attack is partial (1) or total (2) from the second draw and
// the level's percentage of partial attacks; 0 when it would be total but
// the attack mode allows only partial attacks.
int AttackKind(uint32_t draw, int chancePartialPercent, int attackMode);

// The strength an enemy's must stay below to be a target: the own strength
// scaled by the level's threshold percentage for the kind (1 partial, 2
// total); the own strength unscaled for kind 0 or a threshold of 0 or less.
int32_t StrengthLimit(int32_t ownStrength, int kind, int thresholdPercent);

// How many of `squadCount` squads march for a request of n: n itself when
// 1 <= n < the default, the count less |n| for a negative n when that is
// below the default, else the default (the count less a fifth, less one);
// at most 50, never below 0.
int SquadsToSend(int squadCount, int requested);

// The squads chosen to march: by their fighter count (category 2), most
// first, squads of equal count in their list order; squads without fighters
// never. Answers indices into `fighterCounts`.
std::vector<int> ChooseMarchingSquads(const std::vector<int>& fighterCounts, int count);

// Whether a moving squad in the fight is still on its way: its status time
// plus 185 plus a draw's seven bits has not passed.
bool IsSquadBusy(uint32_t statusTime, uint32_t now, uint32_t draw);
}
