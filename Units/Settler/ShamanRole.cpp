/*
 * Replaces a soldier's blow with a delayed enslavement. The attack starts the fight list as an
 * override, posts a future event that carries the victim, and shows an effect for the same delay;
 * the next job update drops the override and takes up the normal job again.
 */
#include "Units/Settler/ShamanRole.h"

#include <istream>

#include "Units/Settler/Settler.h"
#include "Units/Settler/SettlerWorld.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldObjects/Effects/Effects.h"
#include "WorldObjects/FutureEvents/FutureEvents.h"

namespace
{
constexpr int LIST_FIGHT = 1;

uint32_t Now() { return g_pGameInfoRecord != nullptr ? g_pGameInfoRecord->m_uTick : 0; }
}  // namespace

CShamanRole::CShamanRole(std::istream& stream)
    : TPersistentRole(stream)
{
    LoadOwnFields(stream);
}

void CShamanRole::LogicUpdateJob(CSettler& settler)
{
    if (HasOverridePart())
    {
        DropOverride();
        TakeJob(settler);
        // TakeJob may leave no update pending, and without one the job would not go on.
        if (!settler.HasStateFlags(EntityFlag::SCHEDULED))
            settler.ScheduleUpdate(1);
        return;
    }
    UpdateSoldier(settler, Now());
}

void CShamanRole::Attack(IMovingEntity& owner, int target, uint32_t)
{
    CSettler& settler = AsSettler(owner);
    StartOverride(settler, LIST_FIGHT, target);
    const IEntity* victim = SettlerWorld::LookUp(target);
    const int32_t victimSerial = victim != nullptr ? victim->GetSerial() : 0;
    // The victim's id fills the low 16 bits and the shaman's player the bits above: target 0x0123
    // and player 2 give 0x00020123. The serial goes along because an id can pass to a new entity.
    if (g_pFutureEvents != nullptr)
        g_pFutureEvents->PostEvent(ENSLAVE_EVENT, ENSLAVE_DELAY, settler.GetId(), int32_t(uint32_t(target & 0xFFFF) | uint32_t(settler.GetPlayer()) << 16),
                                   victimSerial);
    if (victim != nullptr)
        if (CEffects* effects = CEffects::GetEffects())
            effects->CreateSimpleEffect(SLAVE_EFFECT, SLAVE_SOUND, victim->GetX(), victim->GetY(), ENSLAVE_DELAY, 0, true);
}
