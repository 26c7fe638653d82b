/*
 * Turns ticks, random draws and level settings into attack decisions without keeping state, so the
 * caller holds the current chance and the earliest tick. Draws are read from bit 16 upwards, which
 * makes a chance a number compared with 0 to 65535.
 */
#include "AI/AIAttackRules.h"

#include <algorithm>

namespace AIAttackRules
{
uint32_t EarliestAttackTick(uint32_t now, uint32_t draw) { return now + 512 + ((draw >> 16) & 0x7F); }

bool IsAttackAllowed(uint32_t now, uint32_t earliestTick, int attackDelayMinutes)
{
    if (now <= earliestTick)
        return false;
    if (attackDelayMinutes <= 0)
        return true;
    // A delay of 30 minutes is 25200 ticks, so tick 25201 is the first that passes.
    return now > static_cast<uint32_t>(attackDelayMinutes) * TICKS_PER_MINUTE;
}

uint32_t NextAttackChance(uint32_t chance)
{
    // The cap is tested before the step, so the chance settles above it: 10480 still grows to
    // 11790, then stays.
    return chance < ATTACK_CHANCE_CAP ? chance + ATTACK_CHANCE_STEP : chance;
}

uint32_t QuietLookResult(uint32_t draw) { return ((draw & 0x1000000u) ? 768u : 512u) << 12; }

bool TriesAttack(uint32_t draw, uint32_t chance) { return (draw >> 16) < chance; }

int AttackKind(uint32_t draw, int chancePartialPercent, int attackMode)
{
    const int64_t partialBelow = static_cast<int64_t>(chancePartialPercent) * 65536 / 100;
    if (static_cast<int64_t>(draw >> 16) < partialBelow)
        return 1;
    return attackMode >= 2 ? 2 : 0;
}

int32_t StrengthLimit(int32_t ownStrength, int kind, int thresholdPercent)
{
    if (kind < 1 || thresholdPercent <= 0)
        return ownStrength;
    // Own strength 700 at threshold 175 gives 400; the product is 64-bit because it can exceed 32
    // bits.
    return static_cast<int32_t>(static_cast<int64_t>(ownStrength) * 100 / thresholdPercent);
}

int SquadsToSend(int squadCount, int requested)
{
    // 20 squads give 15; a request of -7 sends 13, while -3 would be 17 and falls back to 15.
    const int fallback = squadCount - squadCount / 5 - 1;
    int sent = fallback;
    if (requested >= 1 && requested < fallback)
        sent = requested;
    else if (requested < 0 && squadCount + requested < fallback)
        sent = squadCount + requested;
    return std::clamp(sent, 0, MAX_SQUADS_SENT);
}

std::vector<int> ChooseMarchingSquads(const std::vector<int>& fighterCounts, int count)
{
    std::vector<int> order;
    for (int i = 0; i < static_cast<int>(fighterCounts.size()); ++i)
        if (fighterCounts[i] != 0)
            order.push_back(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return fighterCounts[a] > fighterCounts[b]; });
    if (static_cast<int>(order.size()) > std::max(count, 0))
        order.resize(std::max(count, 0));
    return order;
}

bool IsSquadBusy(uint32_t statusTime, uint32_t now, uint32_t draw)
{
    return statusTime + 185 + ((draw >> 16) & 0x7F) >= now;
}
}
