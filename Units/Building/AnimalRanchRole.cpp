/*
 * Runs the work cycle of the two ranches around one number, the animals in the pen. LogicUpdate
 * waits until the cycle, the worker and the inputs are ready and then hands over to the feeding
 * method of the building type. Feeding sends the worker off, marks the piles busy and lets a
 * random draw decide about a new animal. Whenever the number changes, ShowAnimals must follow,
 * since the building's picture is derived from it. Init and OnRemove set and undo the obstacle on
 * the flag cell.
 */
#include "Units/Building/AnimalRanchRole.h"

#include "BaseLib/FieldReader.h"
#include "BaseLib/FieldWriter.h"
#include "BaseLib/ServiceSlot.h"
#include "Units/Building/Building.h"
#include "Units/Building/BuildingTypes.h"
#include "Units/Settler/SettlerMgr.h"
#include "WorldCore/GameInfoRecord.h"
#include "WorldCore/GroundTypes.h"
#include "WorldCore/IGfxFrameCounts.h"
#include "WorldCore/WorldManager.h"
#include "WorldObjects/Pile/Pile.h"
#include "WorldObjects/Pile/PileMgr.h"

uint32_t CAnimalRanchRole::s_uClassID = CPersistence::NO_CLASS_ID;

namespace
{
// The move cost the cell's ground gives it when nothing lies there.
uint8_t GroundMoveCost(int cell)
{
    const uint8_t ground = g_WorldManager.GetGroundType(cell);
    // Both path grounds are answered first, so the SLOW property is not looked at for them.
    if (ground == GroundType::PATH || ground == GroundType::WORN_PATH)
        return MoveCost::WORN_PATH;
    return (GroundType::GetProperty(ground) & GroundType::SLOW) ? MoveCost::SLOW : MoveCost::NORMAL;
}
}  // namespace

// Reads in the order Store writes: the base role, the version, then the number of animals.
CAnimalRanchRole::CAnimalRanchRole(std::istream& stream) : CWorkUpBuildingRole(stream)
{
    CFieldReader reader(stream);
    reader.Version(RANCH_VERSION);
    reader.Field(m_byAnimals);
}

void CAnimalRanchRole::Store(std::ostream& stream) const
{
    CWorkUpBuildingRole::Store(stream);
    CFieldWriter writer(stream);
    writer.Version(RANCH_VERSION);
    writer.Field(m_byAnimals);
}

void CAnimalRanchRole::Init(CBuilding& building)
{
    CWorkUpBuildingRole::Init(building);
    // The pen starts with one animal, so the donkey ranch needs two successful draws to reach
    // three.
    m_byAnimals = 1;
    ShowAnimals(building);
    if (g_WorldManager.HasLayers())
    {
        // The animals' pen: walkers go round the flag cell as round a pile.
        const int cell = building.GetFlagCellIndex();
        g_WorldManager.GetWalkCountLayer()->SetMoveCost(size_t(cell), MoveCost::OBJECT);
        g_WorldManager.SetFlag(cell, CellFlag::SINGLE_OBJECT);
    }
}

void CAnimalRanchRole::OnRemove(CBuilding& building)
{
    if (!g_WorldManager.HasLayers())
        return;
    const int cell = building.GetFlagCellIndex();
    // A pile on the cell needs the obstacle cost and the flag itself, so both stay when one lies
    // there.
    if (g_WorldManager.GetPileAt(cell) != 0)
        return;
    g_WorldManager.GetWalkCountLayer()->SetMoveCost(size_t(cell), GroundMoveCost(cell));
    g_WorldManager.ClearFlag(cell, CellFlag::SINGLE_OBJECT);
}

void CAnimalRanchRole::ShowAnimals(const CBuilding& building)
{
    SAnimSlot& slot = m_aSlots[0];
    // The picture follows the number: one animal shows the first sprite + 2, five show the first
    // sprite + 6.
    slot.m_iAnim = Service<IGfxFrameCounts>().GetBuildingFirstSprite(building.GetRace(), building.GetBuildingType()) +
                   m_byAnimals + 1;
    slot.m_iFrame = 0;
    slot.m_bActive = true;
    ShowLogicSlots();
}

void CAnimalRanchRole::LogicUpdate(CBuilding& building)
{
    if (building.HasStateFlags(BuildingFlag::SELECTED))
        FillDialogInfo(building, true);
    if (!StepCycle(building))
        return;
    // A missing worker, a stopped building or missing inputs are not errors; the role looks again
    // after WAIT_TICKS.
    if (!m_bWorkerPresent || !building.HasStateFlags(BuildingFlag::WORK) || !HasInputs())
    {
        building.ScheduleUpdate(WAIT_TICKS);
        return;
    }
    switch (building.GetBuildingType())
    {
    case ANIMAL_RANCH:
        FeedAnimals(building);
        return;
    case DONKEY_RANCH:
        FeedDonkeys(building);
        return;
    default:
        building.ScheduleUpdate(WAIT_TICKS);
        return;
    }
}

void CAnimalRanchRole::FeedAnimals(CBuilding& building)
{
    // Tested before the pen, so a full output place keeps the sixth animal inside and stops the
    // feeding until goods are taken away.
    if (OutputLying() >= OUTPUT_LIMIT)
    {
        building.ScheduleUpdate(WAIT_TICKS);
        return;
    }
    // This round turns six animals into five and one good and sends no worker; feeding goes on in
    // a later update.
    if (m_byAnimals >= MOST_ANIMALS)
    {
        // The sixth animal leaves the pen as a good.
        m_byAnimals = MOST_ANIMALS - 1;
        ShowAnimals(building);
        if (CPile* output = PileMgr::GetPile(GetOutputPile()))
            output->AddGoods(1);
        building.ScheduleUpdate(WAIT_TICKS);
        return;
    }
    if (!SendWorkerOnJob(building, 0))
    {
        building.ScheduleUpdate(WAIT_TICKS);
        return;
    }
    // The draw comes after the worker has been sent, so a failed attempt neither adds an animal
    // nor uses up a random number.
    if (GameRandomDraw() > ANIMAL_GROWS_ABOVE)
    {
        ++m_byAnimals;
        ShowAnimals(building);
    }
    SetPilesBusy(building, true);
}

void CAnimalRanchRole::FeedDonkeys(CBuilding& building)
{
    if (!SendWorkerOnJob(building, 0))
    {
        building.ScheduleUpdate(WAIT_TICKS);
        return;
    }
    // The worker is sent and the piles are busy whatever the draw says, so a pen with three
    // donkeys goes on being fed.
    SetPilesBusy(building, true);
    if (GameRandomDraw() >= DONKEY_BELOW)
        return;
    if (m_byAnimals < MOST_DONKEYS)
    {
        ++m_byAnimals;
        ShowAnimals(building);
        return;
    }
    // With three donkeys in the pen a successful draw lets one out, leaving two. If the flag cell
    // is blocked or occupied, all three stay and a later draw tries again.
    const int cell = building.GetFlagCellIndex();
    if (!g_WorldManager.HasLayers() || g_WorldManager.HasFlag(cell, CellFlag::BLOCKED) ||
        g_WorldManager.GetMovingEntityId(cell) != 0 || !g_pSettlerMgr)
        return;
    const uint32_t flag = uint32_t(building.GetFlagPos());
    // A donkey leaves the pen only when the settler manager made it (it
    // refuses at the settler limit).
    if (g_pSettlerMgr->CreateSettler(MapPosX(flag), MapPosY(flag), building.GetPlayer(), SETTLER_DONKEY,
                                     building.GetId()) != 0)
    {
        --m_byAnimals;
        ShowAnimals(building);
    }
}
