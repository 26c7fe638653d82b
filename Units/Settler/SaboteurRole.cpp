/*
 * Adds a timed disguise check and a strike of fixed damage in front of the ordinary soldier's
 * update, and drops the disguise whenever an attack begins.
 */
#include "Units/Settler/SaboteurRole.h"

#include <istream>

#include "BaseLib/ServiceSlot.h"
#include "WorldCore/IGameMessages.h"
#include "Units/Settler/Settler.h"
#include "Units/Settler/SettlerTypeInfo.h"
#include "Units/Settler/SettlerWorld.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/PlayerTables.h"

namespace
{
constexpr uint8_t TASK_WORK = 16;
constexpr uint8_t TASK_IDLE = 27;

uint32_t Now() { return g_pGameInfoRecord != nullptr ? g_pGameInfoRecord->m_uTick : 0; }
}  // namespace

CSaboteurRole::CSaboteurRole(std::istream& stream)
    : TPersistentRole(stream)
{
    LoadOwnFields(stream);
}

void CSaboteurRole::Init(CSettler& settler)
{
    CSoldierRole::Init(settler);
    m_uNextCheck = 0;
}

void CSaboteurRole::LogicUpdate(CSettler& settler)
{
    const uint32_t now = Now();
    // The check returns its own delay: at tick 100 a saboteur left disguised gets 15 and is
    // checked again at tick 115.
    if (now >= m_uNextCheck)
        m_uNextCheck = now + uint32_t(UpdateDisguise(settler));
    if (m_byTaskCode == TASK_WORK)
    {
        // Changed before the hit, so that one work part strikes only once. The soldier's update
        // below then sees the idle code.
        m_byTaskCode = TASK_IDLE;
        IEntity* target = SettlerWorld::LookUp(m_wTargetEntity);
        // The target may have vanished since the attack began, and one that is disguised by now is
        // spared.
        if (target != nullptr && target->HasStateFlags(EntityFlag::COMMANDABLE) && target->HasStateFlags(SettlerFlag::UNDISGUISED))
        {
            if (target->GetPlayer() == LocalPlayer)
                Service<IGameMessages>().ShowWarningMessageAt(IGameMessages::SABOTAGE, LocalPlayer, target->GetX(),
                                                                 target->GetY());
            target->DamageBy(TypeInfo(settler).m_byDamage, settler.GetPlayer());
        }
    }
    CSoldierRole::LogicUpdate(settler);
}

void CSaboteurRole::Attack(IMovingEntity& owner, int target, uint32_t attackKind)
{
    CSettler& settler = AsSettler(owner);
    // Holds off the next check, which could otherwise disguise him again at once: an attack at
    // tick 200 keeps him open until 245.
    m_uNextCheck = Now() + UNMASKED_TICKS;
    if (settler.HasStateFlags(EntityFlag::DISGUISED))
        Unmask(settler);
    CSoldierRole::Attack(owner, target, attackKind);
}
