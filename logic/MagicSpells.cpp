// The spell handlers of CMagic. Each walks the cells of the spell's radius
// (the spiral table up to the radius class, around the target, cells off
// the map skipped) or the units found along them, and draws its random
// numbers in the order the comments give; the counts they return decide
// whether the cast happened.

#include "logic/Magic.h"

#include "Pathing/BlockScan.h"
#include "Pathing/RadiusSearches.h"
#include "Units/Settler/AttackAlerts.h"
#include "Units/Settler/Settler.h"
#include "Units/Settler/SettlerMgr.h"
#include "Units/Settler/SettlerRole.h"
#include "WorldCore/EntityTypes.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/GridGeometry.h"
#include "WorldCore/MagicTable.h"
#include "WorldCore/MapObjectMgr.h"
#include "WorldCore/PlayerTables.h"
#include "WorldCore/SpiralTable.h"
#include "WorldCore/WorldManager.h"
#include "WorldObjects/Animal/AnimalMgr.h"
#include "WorldObjects/Deco/DecoObjMgr.h"
#include "WorldObjects/Deco/DecoObjectTypes.h"
#include "WorldObjects/Effects/Effects.h"
#include "WorldObjects/FutureEvents/FutureEvents.h"
#include "WorldObjects/Pile/Pile.h"
#include "WorldObjects/Pile/PileMgr.h"

#include <algorithm>

namespace
{
// Kinds for PostEvent. Kind 3 is taken by CMagic::DELAYED_SPELL_EVENT, so a new one here must
// avoid that number.
constexpr int CLEAR_BITS_EVENT = 1;
constexpr int DAMAGE_EVENT = 2;
constexpr int REGROUND_EVENT = 4;

// Single bits of an entity's state flags. A posted clear event names the bits to remove, so two
// uses sharing a bit would end each other early.
constexpr uint32_t APPEARING = 0x80000;  // drawn only after its effect
constexpr uint32_t SHIELD = 0x200000;
constexpr uint32_t FROZEN = 0x800000;
constexpr uint32_t BLOOD_RUSH = 0x100000;
constexpr uint32_t FRIGHTENED = 0x400000;

constexpr int EFFECT_GIFT = 24;
constexpr int EFFECT_CHANGE_GOOD = 27;
constexpr int EFFECT_MELT_SNOW = 30;
constexpr int EFFECT_FOOD_FISH = 48;
constexpr int EFFECT_SETTLER_1 = 54;
constexpr int EFFECT_SETTLER_2 = 55;
constexpr int EFFECT_SETTLER_3 = 56;
constexpr int EFFECT_REFRESH_RESOURCES = 36;
constexpr int EFFECT_FREEZE = 45;
constexpr int EFFECT_BLOOD_RUSH = 34;
constexpr int EFFECT_THORS_HAMMER = 23;
constexpr int EFFECT_FERTILITY = 37;
constexpr int EFFECT_RAISE_RANK = 41;
constexpr int EFFECT_STONE_CURSE = 47;
constexpr int SOUND_TELEPORT = 63;
constexpr int SOUND_RAISE_RANK = 81;

constexpr int ANIMAL_OF_FOOD_SPELL = 5;
constexpr int STONE_CURSE_OBJECT = 41;
constexpr int HAMMER_DELAY = 25;
constexpr int HAMMER_DAMAGE = 300;
constexpr int TELEPORT_SEARCH_RADIUS = 4;
constexpr int GROUND_RINGS_OF_VIKING_FOOD = 18;  // the two rings around a cell

constexpr uint8_t FLAG_BLOCKED = 0x01;
// Contains FLAG_BLOCKED (0x01), so a blocked cell takes no present; the bits 0x02, 0x10 and 0x20
// rule a cell out as well.
constexpr uint8_t PRESENT_FORBIDDEN_FLAGS = 0x33;

// Turns category numbers into the bit mask the entity search takes: {2, 3, 4, 5} gives 0x3C. A
// number must lie in 0..31, or the shift is undefined.
constexpr uint32_t Categories(std::initializer_list<int> list)
{
    uint32_t mask = 0;
    for (int c : list)
        mask |= 1u << c;
    return mask;
}

// Drops the low four bits, so the types 0x20..0x2F all compare as 0x20, and group 0 covers
// 0x00..0x0F.
int GroundGroup(int cell) { return g_WorldManager.GetGroundType(cell) & 0xF0; }

bool IsOpenGround(int group) { return group == 0x10 || group == 0x40 || group == 0x90; }

// The five places of the fish and the refreshed-resources effects around
// the target, with their variants.
struct SOffset
{
    int m_iDx;
    int m_iDy;
    int m_iVariant;
};
constexpr SOffset FIVE_EFFECTS[] = {{0, 0, 0}, {-2, 1, 3}, {-1, -3, 6}, {1, -1, 10}, {3, 2, 13}};

CEffects* Effects() { return CEffects::GetEffects(); }

void Effect(int effect, int x, int y)
{
    if (CEffects* effects = Effects())
        effects->CreateSimpleEffect(effect, 0, x, y, 0, 0, false);
}

// Where a variant is random the caller has already drawn it, so a machine without an effects
// manager still takes the same draws from the game generator.
void VariantEffect(int effect, int x, int y, int variant)
{
    if (CEffects* effects = Effects())
        effects->CreateVariantEffect(effect, 0, x, y, variant, 0);
}

// A sound alone plays as effect 0 with that sound.
void Sound(int sound, int x, int y)
{
    if (CEffects* effects = Effects())
        effects->CreateSimpleEffect(0, sound, x, y, 0, 0, false);
}

void PlayFiveEffects(int effect, int x, int y)
{
    for (const SOffset& o : FIVE_EFFECTS)
        VariantEffect(effect, x + o.m_iDx, y + o.m_iDy, o.m_iVariant);
}

// The event carries the entity's id and not a pointer, since the entity may be gone before the
// delay has run out.
void ClearLater(int entityId, int delay, uint32_t bits)
{
    if (g_pFutureEvents)
        g_pFutureEvents->PostEvent(CLEAR_BITS_EVENT, delay, entityId, 0, int32_t(bits));
}

// Gives 0..range - 1. A range of 0 gives 0 without a draw, while a range of 1 gives 0 but still
// takes one, so swapping the two shifts the draws that follow.
uint32_t Random(uint32_t range) { return range == 0 ? 0 : GameRandomDraw() % range; }

// Calls visit(x, y, cell) for the cells of the radius class around the
// centre in spiral order until it returns false.
template <class TVisit>
void ForCells(int cx, int cy, int radius, TVisit visit)
{
    const CSpiralTable& spiral = CSpiralTable::Get();
    // The clamp turns a negative radius into the centre cell alone and keeps a large one within
    // the table.
    const int last = spiral.GetRingLast(std::clamp(radius, 0, CSpiralTable::RING_COUNT - 2));
    for (int i = 0; i <= last; ++i)
    {
        const int x = cx + spiral[i].m_cDx;
        const int y = cy + spiral[i].m_cDy;
        if (!g_WorldManager.IsInside(x, y))
            continue;
        // The cell index is worked out after the map test, as it has a meaning only for a point on
        // the map. Visitors return true for a cell they pass over and false to end the walk.
        if (!visit(x, y, g_WorldManager.GetCellIndex(x, y)))
            return;
    }
}

// A player outside 1..MAX_PLAYERS gets an empty mask, which names no player; the test also keeps
// the index within the tables.
uint32_t MaskOf(int player, bool allies)
{
    if (player < 1 || player > MAX_PLAYERS)
        return 0;
    return allies ? PlayerAllianceTables.m_auAlliesMask[player] : PlayerAllianceTables.m_auHostileMask[player];
}

// Calls visit(entity) for the commandable settlers of the categories of
// the players of the mask around the centre until it returns false.
template <class TVisit>
void ForSoldiers(int cx, int cy, int radius, uint32_t players, uint32_t categories, TVisit visit)
{
    CSpiralEntitySearch search;
    search.Init(cx, cy, radius, players, categories);
    IEntity* entity = nullptr;
    // An entity of another kind is passed over without ending the search. RomanSoldier relies on
    // this when it casts the unit to CSettler.
    while (search.Next(entity))
        if (entity->GetKind() == EntityKind::SETTLER && !visit(*entity))
            return;
}

// Looks at the six neighbours on the map and not at the cell itself, which DivinePresent tests
// through its flags and objects.
bool HasPileAround(int x, int y)
{
    for (int d = 0; d < 6; ++d)
    {
        const int nx = GetNeighbourX(x, d);
        const int ny = GetNeighbourY(y, d);
        if (g_WorldManager.IsInside(nx, ny) && g_WorldManager.GetPileAt(nx, ny) != 0)
            return true;
    }
    return false;
}

// Kills a unit without an attacker; it leaves without being drawn again.
void KillQuietly(IEntity& unit)
{
    // The bit goes first, so the unit is already hidden when the kill is handled. Callers read
    // position, type and owner beforehand and leave the unit alone afterwards.
    unit.ClearStateFlags(EntityFlag::VISIBLE);
    g_pMapObjectMgr->KillEntity(unit.GetId(), 0);
}

int CreateSettler(int x, int y, int player, int type)
{
    return g_pSettlerMgr ? g_pSettlerMgr->CreateSettler(x, y, player, type, 0) : 0;
}

// The type a soldier of another people becomes when the Romans' soldier
// spell takes it over; 0 for a type it leaves alone.
int RomanSoldierType(int type)
{
    if ((type >= 29 && type <= 34) || type == 44)
        return type;
    // The types 35..43 form three triples that fold onto the first, keeping the place within the
    // triple: 39 becomes 36 and 43 becomes 37.
    switch (type)
    {
    case 35: case 38: case 41: return 35;
    case 36: case 39: case 42: return 36;
    case 37: case 40: case 43: return 37;
    default: return 0;
    }
}

// True where type + 1, which MayaSoldier creates, stays in the same triple. The last of each
// triple (31, 34, 37, 40, 43) is left out because adding 1 would lead out of it.
bool IsRaisableLevel(int type)
{
    switch (type)
    {
    case 29: case 30: case 32: case 33: case 35: case 36: case 38: case 39: case 41: case 42: return true;
    default: return false;
    }
}

bool IsFreeForWalker(int x, int y, int cell)
{
    // Ground types 0..8 are refused, as are blocked cells and cells where a moving entity stands.
    // The cell must be the index of (x, y).
    return g_WorldManager.IsInside(x, y) && g_WorldManager.GetGroundType(cell) > 8 &&
           !g_WorldManager.HasFlag(cell, FLAG_BLOCKED) && g_WorldManager.GetMovingEntityId(cell) == 0;
}
}  // namespace

// The first three spells go by spell number alone, whatever the people; the others need people and
// spell together. An unlisted pair gives 0, which refuses the cast.
int CMagic::RunHandler(int spell, const SCastContext& c)
{
    switch (spell)
    {
    case CMagicTable::SPELL_DIVINE_PRESENT: return DivinePresent(c);
    case CMagicTable::SPELL_CONVERT_GOOD: return ConvertGood(c);
    case CMagicTable::SPELL_TERRAIN: return Terrain(c);
    default: break;
    }
    constexpr uint32_t MELEE_RANGED_AND_SPECIAL = Categories({2, 3, 4, 5});
    // The case labels are written with 8, so they match only while SPELL_COUNT is 8. The spell
    // must be below that: people 0 with spell 8 would give the same number as people 1 with spell
    // 0.
    switch (c.m_iPeople * CMagicTable::SPELL_COUNT + spell)
    {
    case 0 * 8 + CMagicTable::SPELL_FOOD: return RomanFood(c);
    // In the TimedStatus calls, true picks the units of the caster's allies mask and false those
    // of the hostile mask.
    case 0 * 8 + CMagicTable::SPELL_DEFENSE:
        return TimedStatus(c, true, MELEE_RANGED_AND_SPECIAL, SHIELD, EFFECT_SETTLER_1);
    case 0 * 8 + CMagicTable::SPELL_ATTACK: return RomanAttack(c);
    case 0 * 8 + CMagicTable::SPELL_SOLDIER: return RomanSoldier(c);
    case 0 * 8 + CMagicTable::SPELL_SPECIAL: return RomanSpecial(c);
    case 1 * 8 + CMagicTable::SPELL_FOOD: return VikingFood(c);
    case 1 * 8 + CMagicTable::SPELL_DEFENSE: return TimedStatus(c, false, MELEE_RANGED_AND_SPECIAL, FROZEN, EFFECT_FREEZE);
    case 1 * 8 + CMagicTable::SPELL_ATTACK:
        return TimedStatus(c, true, Categories({2, 4, 5}), BLOOD_RUSH, EFFECT_BLOOD_RUSH);
    case 1 * 8 + CMagicTable::SPELL_SOLDIER:
        return TimedStatus(c, false, MELEE_RANGED_AND_SPECIAL, FRIGHTENED, EFFECT_SETTLER_3);
    case 1 * 8 + CMagicTable::SPELL_SPECIAL: return VikingSpecial(c);
    case 2 * 8 + CMagicTable::SPELL_FOOD: return MayaFood(c);
    case 2 * 8 + CMagicTable::SPELL_DEFENSE: return MayaDefense(c);
    case 2 * 8 + CMagicTable::SPELL_ATTACK: return MayaAttack(c);
    case 2 * 8 + CMagicTable::SPELL_SOLDIER: return MayaSoldier(c);
    case 2 * 8 + CMagicTable::SPELL_SPECIAL: return MayaSpecial(c);
    default: return 0;
    }
}

int CMagic::TimedStatus(const SCastContext& c, bool allies, uint32_t categories, uint32_t bit, int effect)
{
    int count = 0;
    ForSoldiers(c.m_iX, c.m_iY, c.m_iRadius, MaskOf(c.m_iPlayer, allies), categories, [&](IEntity& unit) {
        // A unit that already has the bit is passed over and does not count. Its clear event is
        // already posted and would end a second use at the first one's time.
        if (unit.HasStateFlags(bit))
            return true;
        unit.SetStateFlags(bit);
        ClearLater(unit.GetId(), c.m_iDuration, bit);
        Effect(effect, unit.GetX(), unit.GetY());
        // The limit is tested after the work, so a limit of 3 stops at the third unit, while 0 and
        // 1 both let one through. The other handlers that return ++count < limit behave alike.
        return ++count < c.m_iLimit;
    });
    return count;
}

// Per cell: one draw for the good, one for the amount when the good's size
// is 2 or more, one for the variant of the effect.
int CMagic::DivinePresent(const SCastContext& c)
{
    const CMagicTable& table = CMagicTable::Frozen();
    // The chances are running sums, so the last entry's value is the whole range to draw from.
    const int range = table.GetPresentChance(c.m_iPeople, CMagicTable::SPELL_COUNT - 1);
    int count = 0;
    ForCells(c.m_iX, c.m_iY, c.m_iRadius, [&](int x, int y, int cell) {
        if ((g_WorldManager.GetFlags(cell) & PRESENT_FORBIDDEN_FLAGS) || g_WorldManager.GetMovingEntityId(cell) ||
            g_WorldManager.GetStaticObjectId(cell) || !IsOpenGround(GroundGroup(cell)) || HasPileAround(x, y))
            return true;
        const int r = range < 1 ? 0 : int(Random(uint32_t(range)));
        int entry = 0;
        // Stops at the first sum above r. With sums starting 10, 30, a draw of 10 passes entry 0
        // (10 <= 10) and takes entry 1, while 9 takes entry 0.
        while (entry < CMagicTable::SPELL_COUNT && table.GetPresentChance(c.m_iPeople, entry) <= r)
            ++entry;
        if (entry == CMagicTable::SPELL_COUNT)
            return true;
        const int good = table.GetPresentGood(c.m_iPeople, entry);
        if (good == 0)
            return true;
        const int size = table.GetPresentAmount(c.m_iPeople, entry);
        // Size 5 draws from (5 + 2) / 2 = 3 values and gives 3..5. Size 12 draws 0..6 and gives
        // 6..12, cut to 8. Sizes below 2 give 1 and take no draw.
        const int amount = size < 2 ? 1 : std::min(8, size - int(Random(uint32_t((size + 2) / 2))));
        const int pileId = g_cPileMgr.CreatePile(x, y, good, amount, PileKind::ANYWHERE, 0, 0, 0, 0);
        // A cell where no pile could be made has already spent its draws for good and amount, but
        // takes none for the variant.
        if (pileId <= 0)
            return true;
        if (IEntity* pile = g_pMapObjectMgr->GetEntity(pileId))
            pile->SetStateFlags(APPEARING);
        const int variant = int(Random(4));
        VariantEffect(EFFECT_GIFT, x, y, variant);
        // The pile stays hidden for 4 to 7 ticks, longer for a higher variant.
        ClearLater(pileId, variant + 4, APPEARING);
        return ++count < c.m_iLimit;
    });
    return count;
}

// One draw per converted pile (the effect's variant).
int CMagic::ConvertGood(const SCastContext& c)
{
    const CMagicTable& table = CMagicTable::Frozen();
    const int from = table.GetConvertGoodSource(c.m_iPeople);
    const int to = table.GetConvertGoodDestination(c.m_iPeople);
    if (from < 1 || to < 1)
        return 0;
    // The limit is loosened to a band, because piles are converted whole. A limit of 10 gives
    // 8..12, 8 gives 8..10, and anything smaller is treated like 8.
    const int low = c.m_iLimit < 10 ? 8 : c.m_iLimit - 2;
    const int high = c.m_iLimit < 8 ? 10 : c.m_iLimit + 2;
    int converted = 0;
    ForCells(c.m_iX, c.m_iY, c.m_iRadius, [&](int x, int y, int cell) {
        CPile* pile = PileMgr::GetPile(g_WorldManager.GetPileAt(cell));
        if (pile == nullptr || pile->GetGood() != from)
            return true;
        const int amount = pile->GetAmount();
        // A pile that would pass the upper bound is skipped and the walk goes on to look for a
        // smaller one. With a band of 8..12 and piles of 7, 6 and 3, the 6 is skipped (13) and the
        // 3 ends the walk at 10. SetGoodByRole stands last, so it runs only for a pile that fits.
        if (converted + amount > high || !pile->SetGoodByRole(to))
            return true;
        VariantEffect(EFFECT_CHANGE_GOOD, x, y, int(Random(4)));
        converted += amount;
        return converted < low;
    });
    return converted;
}

// No draws. A cell of the people's own source ground ends the look with
// nothing done: the spell has nothing to turn there, so it is refused.
int CMagic::Terrain(const SCastContext& c)
{
    const CMagicTable& table = CMagicTable::Frozen();
    const int sourceGroup = table.GetTerrainSource(c.m_iPeople) & 0xF0;
    const bool ownGround = sourceGroup != 0 && table.GetTerrainSource(c.m_iPeople) != table.GetTerrainDestination(c.m_iPeople);
    bool found = false;
    // The look covers two radius classes less than the events posted below, and at least the
    // centre cell.
    ForCells(c.m_iX, c.m_iY, std::max(0, c.m_iRadius - 2), [&](int, int, int cell) {
        const int ground = g_WorldManager.GetGroundType(cell);
        // This test comes before the one for source ground, so these three types count as found
        // even when their group is the source group.
        if (ground == 0x23 || ground == 0x80 || ground == 0x81)
        {
            found = true;
            return false;
        }
        return !(ownGround && (ground & 0xF0) == sourceGroup);
    });
    if (!found)
        return 0;
    Effect(EFFECT_MELT_SNOW, c.m_iX, c.m_iY);
    const int32_t centre = int32_t(PackMapPos(c.m_iX, c.m_iY));
    // One event per ring, each a tick after the last, so the change spreads outwards: radius 3
    // posts rings 0..3 with delays 1..4. The ring number fills both halves of the last value, so
    // ring 2 is 0x00020002.
    for (int ring = 0; ring <= c.m_iRadius && g_pFutureEvents; ++ring)
        g_pFutureEvents->PostEvent(REGROUND_EVENT, ring + 1, 0, centre, ring | ring << 16);
    return 1;
}

// One draw per fish cell that grows.
int CMagic::RomanFood(const SCastContext& c)
{
    int count = 0;
    ForCells(c.m_iX, c.m_iY, c.m_iRadius, [&](int, int, int cell) {
        if (GroundGroup(cell) != 0)
            return true;
        const int resource = g_WorldManager.GetResource(cell);
        const int kind = resource >> 4;
        const int amount = resource & 0x0F;
        // Kind 0 may grow from any amount below 15; another kind only when its amount is 0, and
        // storing the bare amount then makes it kind 0.
        if ((kind == 0 || amount == 0) && amount < 15)
        {
            const uint32_t r = GameRandomDraw();
            // One draw serves both terms through its two low bits. The growth is 1, 2, 2 or 3 for
            // r % 4 of 0, 1, 2 or 3, and the amount stops at 15, the most four bits hold.
            const int grown = std::min(15, amount + 1 + int(r % 2) + int((r % 4) / 2));
            g_WorldManager.SetResource(cell, uint8_t(grown));
            count += grown - amount;
        }
        else
        {
            // A cell that cannot grow still lifts the count to 1, so a cast over full cells is not
            // refused.
            count = std::max(count, 1);
        }
        return count < c.m_iLimit;
    });
    if (count == 0)
        return 0;
    PlayFiveEffects(EFFECT_FOOD_FISH, c.m_iX, c.m_iY);
    // Success returns this fixed number and not the amount grown; the count serves the limit and
    // the test for nothing found.
    return 13;
}

// One draw per unit struck (its damage).
int CMagic::RomanAttack(const SCastContext& c)
{
    const CMagicTable& table = CMagicTable::Frozen();
    const int low = table.GetLightningBoltDamageMin();
    const int high = table.GetLightningBoltDamageMax();
    int count = 0;
    ForSoldiers(c.m_iX, c.m_iY, c.m_iRadius, MaskOf(c.m_iPlayer, false), Categories({2, 3, 4, 5, 6, 7}),
                [&](IEntity& unit) {
                    // The + 1 makes the greatest damage reachable: 10 to 20 draws from 11 values.
                    // The draw comes before the alert, which depends on the machine's local player
                    // and must not affect it.
                    const int damage = low + int(Random(uint32_t(high - low + 1)));
                    // The position is read before the damage, as the unit may not outlive it and
                    // the effect still needs the place.
                    const int x = unit.GetX();
                    const int y = unit.GetY();
                    if (unit.GetPlayer() == LocalPlayer)
                        CAttackAlerts::Alert(x, y);
                    unit.Damage(damage);
                    Effect(EFFECT_SETTLER_1, x, y);
                    return ++count < c.m_iLimit;
                });
    return count;
}

// No draws.
int CMagic::RomanSoldier(const SCastContext& c)
{
    int count = 0;
    ForSoldiers(c.m_iX, c.m_iY, c.m_iRadius, MaskOf(c.m_iPlayer, false), Categories({2, 3, 4, 5}), [&](IEntity& unit) {
        const CSettler& settler = static_cast<const CSettler&>(unit);
        const ISettlerRole* role = settler.GetRole();
        const int roleType = role ? role->GetRoleType() : -1;
        const int type = RomanSoldierType(unit.GetType());
        // Both the role and the type must fit. A settler without a role has role type -1 here and
        // is passed over.
        if ((roleType != RoleKind::SOLDIER && roleType != RoleKind::SQUAD_LEADER) || type == 0)
            return true;
        const int x = unit.GetX();
        const int y = unit.GetY();
        // The old unit goes before the new one is created, because both use the same cell.
        KillQuietly(unit);
        CreateSettler(x, y, c.m_iPlayer, type);
        Effect(EFFECT_SETTLER_2, x, y);
        return ++count < c.m_iLimit;
    });
    return count;
}

// One draw per mountain cell that grows.
int CMagic::RomanSpecial(const SCastContext& c)
{
    int count = 0;
    ForCells(c.m_iX, c.m_iY, c.m_iRadius, [&](int, int, int cell) {
        if (GroundGroup(cell) != 0x20)
            return true;
        const int resource = g_WorldManager.GetResource(cell);
        const int amount = resource & 0x0F;
        if (amount >= 1 && amount <= 14)
        {
            // Richer cells grow more: amount 8 becomes 8 + 2 + 1 plus 0..3, so 11..14, and 14 ends
            // at 15. The high four bits, the kind, are kept.
            const int grown = std::min(15, amount + amount / 4 + 1 + int(Random(4)));
            g_WorldManager.SetResource(cell, uint8_t((resource & 0xF0) | grown));
            count += grown - amount;
        }
        else
        {
            // Empty cells (0) and full ones (15) do not change, but finding one is enough for the
            // cast to count.
            count = std::max(count, 1);
        }
        return count < c.m_iLimit;
    });
    if (count > 0)
        PlayFiveEffects(EFFECT_REFRESH_RESOURCES, c.m_iX, c.m_iY);
    return count;
}

// No draws of its own (the animals draw theirs).
int CMagic::VikingFood(const SCastContext& c)
{
    const CSpiralTable& spiral = CSpiralTable::Get();
    int count = 0;
    ForCells(c.m_iX, c.m_iY, c.m_iRadius, [&](int x, int y, int cell) {
        if (GroundGroup(cell) != 0x10 || g_WorldManager.HasFlag(cell, FLAG_BLOCKED) ||
            g_WorldManager.GetMovingEntityId(cell) || g_WorldManager.GetStaticObjectId(cell))
            return true;
        // Index 0 is the cell itself, tested above, so the look starts at 1. A moving entity on an
        // unblocked cell within the two rings rules the place out.
        for (int i = 1; i <= GROUND_RINGS_OF_VIKING_FOOD; ++i)
        {
            const int nx = x + spiral[i].m_cDx;
            const int ny = y + spiral[i].m_cDy;
            if (!g_WorldManager.IsInside(nx, ny))
                continue;
            const int n = g_WorldManager.GetCellIndex(nx, ny);
            if (g_WorldManager.GetMovingEntityId(n) && !g_WorldManager.HasFlag(n, FLAG_BLOCKED))
                return true;
        }
        const int animalId = g_cAnimalMgr.AddAnimal(x, y, ANIMAL_OF_FOOD_SPELL);
        if (animalId <= 0)
            return true;
        if (IEntity* animal = g_pMapObjectMgr->GetEntity(animalId))
            animal->SetStateFlags(APPEARING);
        // The delays run through 4..11 by the order of creation, which staggers the animals'
        // appearance without taking a draw.
        ClearLater(animalId, count % 8 + 4, APPEARING);
        return ++count < c.m_iLimit;
    });
    return count;
}

// No draws.
int CMagic::VikingSpecial(const SCastContext& c)
{
    const uint32_t enemies = MaskOf(c.m_iPlayer, false);
    int target = 0;
    ForCells(c.m_iX, c.m_iY, c.m_iRadius, [&](int, int, int cell) {
        const int id = g_WorldManager.GetBuildingAt(cell);
        const IEntity* building = id ? g_pMapObjectMgr->GetEntity(id) : nullptr;
        // The spiral order makes the first match the one nearest the target cell. HasPlayerBit
        // keeps the spell to buildings of hostile players.
        if (building && building->HasStateFlags(EntityFlag::COMMANDABLE) && HasPlayerBit(enemies, building->GetPlayer()))
        {
            target = id;
            return false;
        }
        return true;
    });
    if (target == 0)
        return 0;
    // The id was resolved during the walk and nothing has changed since, so the building is there.
    const IEntity* building = g_pMapObjectMgr->GetEntity(target);
    Effect(EFFECT_THORS_HAMMER, building->GetX(), building->GetY());
    // The damage falls 25 ticks after the effect starts. The event holds the building's id and the
    // casting player.
    if (g_pFutureEvents)
        g_pFutureEvents->PostEvent(DAMAGE_EVENT, HAMMER_DELAY, target, HAMMER_DAMAGE, c.m_iPlayer);
    return 1;
}

// No draws; no limit.
int CMagic::MayaFood(const SCastContext& c)
{
    int count = 0;
    ForCells(c.m_iX, c.m_iY, c.m_iRadius, [&](int, int, int cell) {
        const int id = g_WorldManager.GetStaticObjectId(cell);
        IEntity* object = id ? g_pMapObjectMgr->GetEntity(id) : nullptr;
        if (object == nullptr)
            return true;
        const int group = GroundGroup(cell);
        if (object->GetKind() == EntityKind::DECORATION && DecoType::IsPlant(object->GetType()) && (group == 0x10 || group == 0x40))
        {
            object->SetStateFlags(DecoFlag::FASTER_CROPS);
            ++count;
        }
        else
        {
            // Any other object found lifts the count to 1, so the effect plays and the cast goes
            // through even if no plant was changed.
            count = std::max(count, 1);
        }
        return true;
    });
    if (count > 0)
        Effect(EFFECT_FERTILITY, c.m_iX, c.m_iY);
    return count;
}

// One draw per unit moved (the effects' variant).
int CMagic::MayaDefense(const SCastContext& c)
{
    const IEntity* caster = c.m_iCaster && g_pMapObjectMgr ? g_pMapObjectMgr->GetEntity(c.m_iCaster) : nullptr;
    // The caster's place is the centre from which units are taken, so the spell is refused without
    // a caster.
    if (caster == nullptr)
        return 0;
    const int cx = caster->GetX();
    const int cy = caster->GetY();
    const CSpiralTable& spiral = CSpiralTable::Get();
    const int lastNear = spiral.GetRingLast(TELEPORT_SEARCH_RADIUS);
    int count = 0;
    ForSoldiers(cx, cy, c.m_iRadius, MaskOf(c.m_iPlayer, false), Categories({2, 3, 4, 5}), [&](IEntity& unit) {
        const int ux = unit.GetX();
        const int uy = unit.GetY();
        // Units keep their offset from the caster: with the caster at (100, 100) and the target at
        // (200, 150), a unit at (103, 98) aims for (203, 148).
        const int dx = c.m_iX + (ux - cx);
        const int dy = c.m_iY + (uy - cy);
        int tx = -1;
        int ty = -1;
        // Takes the first free cell in spiral order around that point, up to radius 4. The unit's
        // own cell is excluded, and tx stays -1 when none is free, which leaves the unit where it
        // is.
        for (int i = 0; i <= lastNear && tx < 0; ++i)
        {
            const int x = dx + spiral[i].m_cDx;
            const int y = dy + spiral[i].m_cDy;
            if ((x != ux || y != uy) && g_WorldManager.IsInside(x, y) &&
                IsFreeForWalker(x, y, g_WorldManager.GetCellIndex(x, y)))
            {
                tx = x;
                ty = y;
            }
        }
        if (tx < 0)
            return true;
        const int variant = int(Random(4));
        VariantEffect(EFFECT_SETTLER_2, ux, uy, variant);
        VariantEffect(EFFECT_SETTLER_2, tx, ty, variant);
        // The copy is made before the kill, since owner and type are read from the old unit. The
        // two never share a cell.
        CreateSettler(tx, ty, unit.GetPlayer(), unit.GetType());
        KillQuietly(unit);
        return ++count < c.m_iLimit;
    });
    if (count > 0)
    {
        Sound(SOUND_TELEPORT, cx, cy);
        Sound(SOUND_TELEPORT, c.m_iX, c.m_iY);
    }
    return count;
}

// One draw per unit (the effect's variant). The animal each unit leaves
// is an ambient one, drawn by this machine only: it comes at once.
int CMagic::MayaAttack(const SCastContext& c)
{
    int count = 0;
    ForSoldiers(c.m_iX, c.m_iY, c.m_iRadius, MaskOf(c.m_iPlayer, false), Categories({3}), [&](IEntity& unit) {
        const int x = unit.GetX();
        const int y = unit.GetY();
        // The draw is made before the kill and the butterfly, which is local to this machine and
        // so must stay outside the order of game draws.
        VariantEffect(EFFECT_SETTLER_3, x, y, int(Random(4)));
        KillQuietly(unit);
        g_cAnimalMgr.CreateButterflyAt(x, y);
        return ++count < c.m_iLimit;
    });
    return count;
}

// No draws.
int CMagic::MayaSoldier(const SCastContext& c)
{
    int count = 0;
    ForSoldiers(c.m_iX, c.m_iY, c.m_iRadius, MaskOf(c.m_iPlayer, true), Categories({2, 3, 4}), [&](IEntity& unit) {
        const int type = unit.GetType();
        if (!IsRaisableLevel(type))
            return true;
        const int x = unit.GetX();
        const int y = unit.GetY();
        const int owner = unit.GetPlayer();
        KillQuietly(unit);
        // The new unit goes to the old owner, who may be an ally and not the caster.
        CreateSettler(x, y, owner, type + 1);
        Effect(EFFECT_RAISE_RANK, x, y);
        return ++count < c.m_iLimit;
    });
    if (count > 0)
        Sound(SOUND_RAISE_RANK, c.m_iX, c.m_iY);
    return count;
}

// Per try one draw for the cell; per object made one for its variant, one
// for the effect's variant and one for the tries it skips.
int CMagic::MayaSpecial(const SCastContext& c)
{
    const CSpiralTable& spiral = CSpiralTable::Get();
    // The number of tries grows with the area. Radius 1 ends at index 6, so n is 8 and k runs
    // 0..7, one cell past the radius; the clamp leaves a ring beyond for that index.
    const int n = spiral.GetRingLast(std::clamp(c.m_iRadius, 0, CSpiralTable::RING_COUNT - 2)) + 2;
    DecoObjMgr& objects = DecoObjMgr::Get();
    int count = 0;
    for (int tries = 0; tries < n; ++tries)
    {
        const int k = int(Random(uint32_t(n)));
        const int x = c.m_iX + spiral[k].m_cDx;
        const int y = c.m_iY + spiral[k].m_cDy;
        // A failed place uses up a try and its draw, so the loop ends even where nothing can be
        // placed.
        if (!g_WorldManager.IsInside(x, y))
            continue;
        const int cell = g_WorldManager.GetCellIndex(x, y);
        if (g_WorldManager.GetGroundType(cell) <= 8 || g_WorldManager.HasFlag(cell, FLAG_BLOCKED) ||
            !IsOpenGround(GroundGroup(cell)) || !objects.CanPlaceObject(x, y, STONE_CURSE_OBJECT, false, 0))
            continue;
        const int variant = 8 + int(Random(4));
        if (objects.AddObject(x, y, STONE_CURSE_OBJECT, variant, true) <= 0)
            continue;
        VariantEffect(EFFECT_STONE_CURSE, x, y, int(Random(4)));
        // Each object made also skips 0 to 7 of the remaining tries, which thins out the result
        // and varies the number.
        tries += int(Random(8));
        if (++count >= c.m_iLimit)
            break;
    }
    return count;
}
