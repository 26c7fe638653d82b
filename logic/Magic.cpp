/*
 * Keeps the books on mana and spell prices and carries out casts. The numbers live in each
 * player's SMagicValues inside the player manager, while base costs, ranges and effects come from
 * CMagicTable. Cast validates, then either runs the spell's handler or posts a future event that
 * ExecuteSpellEffect finishes later, and charges only after that succeeded. Code that spends or
 * adds mana marks the cached castable counts stale, and GetCastableSpellCount rebuilds them on
 * demand.
 */
#include "logic/Magic.h"

#include "BaseLib/ServiceSlot.h"
#include "Units/Settler/Settler.h"
#include "Units/Settler/SettlerRole.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/GridGeometry.h"
#include "WorldCore/MagicTable.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/PlayerTables.h"
#include "WorldCore/WorldManager.h"
#include "WorldObjects/Effects/Effects.h"
#include "WorldObjects/FutureEvents/FutureEvents.h"
#include "logic/IComputerPlayerSteps.h"
#include "logic/MagicValues.h"
#include "logic/PlayerManager.h"

#include <algorithm>
#include <climits>

namespace
{
constexpr int LAST_SPELL = CMagicTable::SPELL_COUNT - 1;
constexpr int AI_EVENT_SPELL_CAST = 1;
constexpr int MAYA = 2;

// Used as a right shift, so halves round down: a cost of 15 becomes 7, and a cost of 1 becomes 0.
int HalfShift(uint32_t flags) { return (flags & CMagic::CAST_HALF_PRICE) ? 1 : 0; }

int ClampToInt(int64_t value) { return int(std::clamp<int64_t>(value, INT_MIN, INT_MAX)); }
}  // namespace

CMagic& GetMagic()
{
    static CMagic magic;
    return magic;
}

// Players count from 1. Any number outside the current player count gives null, which callers must
// test before use.
SMagicValues* CMagic::ValuesOf(int player)
{
    if (player < 1 || player > g_cPlayerManager.GetPlayerCount())
        return nullptr;
    return &g_cPlayerManager.GetGameData(player).m_Magic;
}

void CMagic::MarkStale(SMagicValues& values)
{
    values.Set(SMagicValues::FLAGS, values.Get(SMagicValues::FLAGS) | int32_t(SMagicValues::FLAG_CACHE_STALE));
}

// Works out the next cost of a spell after a cast. The percentage is first turned into 256ths: 10
// percent gives 2560 / 100 = 25, so a cost of 200 rises by 25 * 200 / 256 = 19 to 219. At half
// price the percentage is halved as well, giving 12 and a new cost of 209.
int CMagic::RaiseCost(int cost, int base, uint32_t flags)
{
    const CMagicTable& table = CMagicTable::Frozen();
    const int64_t increase = (int64_t(table.GetSpellCostIncrease() >> HalfShift(flags)) * 256) / 100;
    if (increase <= 0)
        return std::max(cost, 1);
    int64_t raised = int64_t(cost) + (increase * cost) / 256;
    // Small costs would otherwise never rise: at 25/256, a cost of 5 gains 0 and is lifted to 6
    // here.
    if (raised == cost)
        raised += 1;
    // The cap is measured from the base cost, not the current one: base 200 with a maximum
    // increase of 100 percent stops at 400.
    const int64_t cap = (int64_t(base) * (100 + int64_t(table.GetSpellCostMaxIncrease()))) / 100;
    raised = std::min(raised, cap);
    return std::max(ClampToInt(raised), 1);
}

// Layout from the low end: 8 bits player, 8 bits spell, 16 bits x. Player 2, spell 3 and x 100
// give 0x00640302. ExecuteSpellEffect unpacks the same layout, so both must change together.
int32_t CMagic::PackDelayed1(int player, int spell, int x)
{
    return int32_t(uint32_t(player & 0xFF) | uint32_t(spell & 0xFF) << 8 | uint32_t(x & 0xFFFF) << 16);
}

// Only the low 16 bits of the flags survive, so a flag that the delayed handler needs must lie
// among them.
int32_t CMagic::PackDelayed2(int y, uint32_t flags) { return int32_t(uint32_t(y & 0xFFFF) | (flags & 0xFFFF) << 16); }

int CMagic::GetSpellRange(int people, int spell)
{
    if (people == MAYA && spell == CMagicTable::SPELL_DEFENSE)
        return MAYA_DEFENSE_RANGE;
    return CMagicTable::Frozen().GetDefaultSpellRange();
}

CMagic::SCastContext CMagic::MakeContext(int player, int people, int spell, int x, int y, uint32_t flags,
                                         int casterId)
{
    const CMagicTable& table = CMagicTable::Frozen();
    SCastContext c;
    c.m_iPlayer = player;
    c.m_iPeople = people;
    c.m_iX = x;
    c.m_iY = y;
    c.m_iRadius = table.GetRadius(people, spell);
    const int low = table.GetLimitMin(people, spell);
    const int high = table.GetLimitMax(people, spell);
    // Both ends are possible: limits 3 and 6 give 3 plus a remainder of 0 to 3. Equal or reversed
    // limits take low without using up a random draw.
    c.m_iLimit = low >= high ? low : low + int(GameRandomDraw() % uint32_t(high - low + 1));
    c.m_iDuration = table.GetDurationTicks(people, spell);
    c.m_uFlags = flags;
    c.m_iCaster = casterId;
    return c;
}

// The checks run from player and spell through people and mana to position and range, and a failed
// one returns before anything is changed. Mana, cost and count are touched only once the handler
// or the event post has succeeded.
int CMagic::Cast(int player, int spell, int x, int y, uint32_t flags, int casterId)
{
    SMagicValues* values = ValuesOf(player);
    // A negative spell number is no spell either.
    if (values == nullptr || spell < 0 || spell > LAST_SPELL)
        return CAST_REFUSED;
    int people = GetPlayerPeople(player);
    if (flags & CAST_AS_PEOPLE)
    {
        // Three bits can name a people from 0 to 7, which is why the range check comes after this
        // block. Such a cast has no caster, costs nothing and is never delayed.
        people = int((flags >> CAST_PEOPLE_SHIFT) & 7);
        casterId = 0;
        flags = (flags | CAST_FREE | CAST_NO_RANGE_CHECK) & ~(CAST_HALF_PRICE | CAST_DELAYED);
    }
    if (people < 0 || people >= CMagicTable::PEOPLE_COUNT)
        return CAST_REFUSED;
    const int cost = std::max(1, values->Get(SMagicValues::COSTS + spell));
    const int price = (flags & CAST_FREE) ? 0 : cost >> HalfShift(flags);
    if (values->Get(SMagicValues::MANA) < price)
        return CAST_NO_MANA;
    if (!g_WorldManager.IsInside(x, y))
        return CAST_REFUSED;
    // A caster id of 0 means there is nobody to measure from, so the range is not checked.
    if (casterId != 0 && !(flags & CAST_NO_RANGE_CHECK))
    {
        const IEntity* caster = g_pMapObjectMgr ? g_pMapObjectMgr->GetEntity(casterId) : nullptr;
        if (caster == nullptr ||
            GetHexDistance(x - caster->GetX(), y - caster->GetY()) > GetSpellRange(people, spell))
            return CAST_REFUSED;
    }
    // A posted spell counts as cast and is paid for now. ExecuteSpellEffect neither charges again
    // nor refunds if the spell is dropped later. The random limit is not drawn until then either.
    if (flags & CAST_DELAYED)
    {
        if (g_pFutureEvents == nullptr ||
            !g_pFutureEvents->PostEvent(DELAYED_SPELL_EVENT, DELAY_TICKS, casterId, PackDelayed1(player, spell, x),
                                        PackDelayed2(y, flags)))
            return CAST_REFUSED;
    }
    else if (RunHandler(spell, MakeContext(player, people, spell, x, y, flags, casterId)) == 0)
    {
        return CAST_REFUSED;
    }
    if (price > 0)
    {
        MarkStale(*values);
        values->Set(SMagicValues::MANA, values->Get(SMagicValues::MANA) - price);
        // The rise starts from the full cost, even when only half was paid. Free casts skip this
        // block, so they leave the cost as it is.
        values->Set(SMagicValues::COSTS + spell,
                    RaiseCost(cost, CMagicTable::Frozen().GetCost(people, spell), flags));
    }
    // Free casts are counted too.
    values->Set(SMagicValues::COUNTS + spell, values->Get(SMagicValues::COUNTS + spell) + 1);
    // The position travels in one number: x 100 and y 80 give 100 + 80 * 65536 = 5242980.
    Service<IComputerPlayerSteps>().OnEvent(AI_EVENT_SPELL_CAST, player, spell, x + y * 65536);
    return CAST_DONE;
}

void CMagic::ExecuteSpellEffect(int casterId, int packed1, int packed2)
{
    // The values come from a future-event record of a saved game: every
    // part is checked before it indexes anything.
    const int player = packed1 & 0xFF;
    const int spell = (packed1 >> 8) & 0xFF;
    // The mask removes the sign bits that the shift brings in when packed1 is negative.
    const int x = (packed1 >> 16) & 0xFFFF;
    const int y = packed2 & 0xFFFF;
    const uint32_t flags = (uint32_t(packed2) >> 16) & 0xFFFF;
    const int people = GetPlayerPeople(player);
    if (ValuesOf(player) == nullptr || spell > LAST_SPELL || people < 0 || people >= CMagicTable::PEOPLE_COUNT ||
        !g_WorldManager.IsInside(x, y))
        return;
    const IEntity* caster = g_pMapObjectMgr && casterId != 0 ? g_pMapObjectMgr->GetEntity(casterId) : nullptr;
    const CSettler* priest = caster && caster->GetKind() == EntityKind::SETTLER ? static_cast<const CSettler*>(caster)
                                                                                : nullptr;
    // The caster is looked up again because the world may have changed during the delay. The spell
    // is dropped unless the id still names a priest of the same player.
    if (priest == nullptr || priest->GetPlayer() != player || priest->GetRole() == nullptr ||
        priest->GetRole()->GetRoleType() != RoleKind::PRIEST)
        return;
    RunHandler(spell, MakeContext(player, people, spell, x, y, flags, casterId));
    PlaySpellEffect(people, spell, x, y);
}

int CMagic::GetCurrentManaAmount(int player)
{
    const SMagicValues* values = ValuesOf(player);
    return values ? values->Get(SMagicValues::MANA) : 0;
}

int CMagic::GetManaCollected(int player)
{
    const SMagicValues* values = ValuesOf(player);
    return values ? values->Get(SMagicValues::MANA_COLLECTED) : 0;
}

// An unknown player or spell reports 1, the same floor that a stored cost is given.
int CMagic::GetSpellCost(int player, int spell)
{
    const SMagicValues* values = ValuesOf(player);
    if (values == nullptr || spell < 0 || spell > LAST_SPELL)
        return 1;
    return std::max(1, values->Get(SMagicValues::COSTS + spell));
}

int CMagic::GetSpellsCast(int player, int spell)
{
    const SMagicValues* values = ValuesOf(player);
    return values && spell >= 0 && spell <= LAST_SPELL ? values->Get(SMagicValues::COUNTS + spell) : 0;
}

// A negative result is possible and gives the mana that is lacking.
int CMagic::GetManaAfterSpellCost(int player, int spell, uint32_t flags)
{
    const int mana = GetCurrentManaAmount(player);
    if (flags & CAST_FREE)
        return mana;
    return mana - (GetSpellCost(player, spell) >> HalfShift(flags));
}

int CMagic::GetCastableSpellCount(int player, int spell, uint32_t flags)
{
    SMagicValues* values = ValuesOf(player);
    const int people = GetPlayerPeople(player);
    if (values == nullptr || spell < 0 || spell > LAST_SPELL || people < 0 || people >= CMagicTable::PEOPLE_COUNT)
        return 0;
    if (flags & CAST_FREE)
        return MAX_CASTABLE;
    // Stale entries are all set to -1 at once, but only the requested spell is recalculated below.
    // The marker has to be -1 because 0 is a valid count.
    if (values->Get(SMagicValues::FLAGS) & int32_t(SMagicValues::FLAG_CACHE_STALE))
    {
        values->Set(SMagicValues::FLAGS, values->Get(SMagicValues::FLAGS) & ~int32_t(SMagicValues::FLAG_CACHE_STALE));
        for (int i = 0; i < CMagicTable::SPELL_COUNT; ++i)
            values->Set(SMagicValues::CACHE + i, -1);
    }
    const int cached = values->Get(SMagicValues::CACHE + spell);
    if (cached >= 0)
        return cached;
    const int base = CMagicTable::Frozen().GetCost(people, spell);
    int64_t mana = values->Get(SMagicValues::MANA);
    int cost = std::max(1, values->Get(SMagicValues::COSTS + spell));
    int price = cost >> HalfShift(flags);
    int count = 0;
    // Plays the casts through with rising prices. With mana 500, cost 200 and a 10 percent
    // increase, 200 and 219 are paid, 81 is left against a cost of 240, and the count is 2.
    // MAX_CASTABLE bounds the loop.
    while (count < MAX_CASTABLE && mana >= price)
    {
        cost = RaiseCost(cost, base, flags);
        mana -= price;
        price = cost >> HalfShift(flags);
        ++count;
    }
    values->Set(SMagicValues::CACHE + spell, count);
    return count;
}

void CMagic::ResetPlayerMagic(int player)
{
    SMagicValues* values = ValuesOf(player);
    if (values == nullptr)
        return;
    values->Reset();
    const int people = GetPlayerPeople(player);
    if (people < 0 || people >= CMagicTable::PEOPLE_COUNT)
        return;
    // Base costs depend on the people, so they are filled in after the reset; a player without a
    // valid people keeps what Reset left.
    for (int spell = 0; spell < CMagicTable::SPELL_COUNT; ++spell)
        values->Set(SMagicValues::COSTS + spell, CMagicTable::Frozen().GetCost(people, spell));
}

void CMagic::ResetAllPlayersMagic()
{
    for (int player = 1; player <= g_cPlayerManager.GetPlayerCount(); ++player)
        ResetPlayerMagic(player);
}

// The sum is formed in 64 bits and clamped, so a large amount cannot overflow. MANA_COLLECTED is
// left to the callers that count income.
void CMagic::IncreaseMana(int player, int amount)
{
    SMagicValues* values = ValuesOf(player);
    if (values == nullptr)
        return;
    MarkStale(*values);
    values->Set(SMagicValues::MANA, ClampToInt(int64_t(values->Get(SMagicValues::MANA)) + amount));
}

// Takes what there is: mana 30 less 50 becomes 0. TrySpendMana would refuse the same request and
// keep the 30.
void CMagic::SpendMana(int player, int amount)
{
    SMagicValues* values = ValuesOf(player);
    if (values == nullptr)
        return;
    MarkStale(*values);
    const int mana = values->Get(SMagicValues::MANA);
    values->Set(SMagicValues::MANA, mana < amount ? 0 : mana - amount);
}

bool CMagic::TrySpendMana(int player, int amount)
{
    SMagicValues* values = ValuesOf(player);
    if (values == nullptr || values->Get(SMagicValues::MANA) < amount)
        return false;
    values->Set(SMagicValues::MANA, values->Get(SMagicValues::MANA) - amount);
    MarkStale(*values);
    return true;
}

void CMagic::AddManaForDonation(int player)
{
    SMagicValues* values = ValuesOf(player);
    if (values == nullptr)
        return;
    const int amount = CMagicTable::Frozen().GetManaPerDonation();
    IncreaseMana(player, amount);
    // This total only follows income; spending does not lower it.
    values->Set(SMagicValues::MANA_COLLECTED, ClampToInt(int64_t(values->Get(SMagicValues::MANA_COLLECTED)) + amount));
}

void CMagic::AddManaForBigTemple(int player)
{
    SMagicValues* values = ValuesOf(player);
    if (values == nullptr)
        return;
    const int amount = CMagicTable::Frozen().GetManaPerBigTemple();
    IncreaseMana(player, amount);
    values->Set(SMagicValues::MANA_COLLECTED, ClampToInt(int64_t(values->Get(SMagicValues::MANA_COLLECTED)) + amount));
}

// False means the mana did not suffice and nothing was taken.
bool CMagic::SpendManaForWarMachineShot(int player)
{
    return TrySpendMana(player, CMagicTable::Frozen().GetVikingWarmachineShotCost());
}

void CMagic::PlaySpellEffect(int people, int spell, int x, int y)
{
    const CMagicTable& table = CMagicTable::Frozen();
    const int effect = table.GetEffect(people, spell);
    CEffects* effects = CEffects::GetEffects();
    // The sound is passed along with the effect, so a spell whose effect is 0 makes no sound here
    // either.
    if (effect == 0 || effects == nullptr)
        return;
    effects->CreateSimpleEffect(effect, table.GetSound(people, spell), x, y, 0, 0, false);
}
