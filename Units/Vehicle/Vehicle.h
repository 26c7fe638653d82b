#pragma once
// The map object every vehicle shares: carts, catapults, war ships, ferries
// and transport ships. A vehicle keeps its row of the vehicle table, a
// construction state while a workshop or shipyard builds it, the tasks its
// player's commands give it, a body that turns through 16 orientations,
// its ammunition, its passengers and a walker. The vehicle classes fill in
// how they move, occupy cells, unload and start their tasks.

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <vector>

#include "WorldCore/EntityIdList.h"
#include "WorldCore/EntityTask.h"
#include "WorldCore/MovingEntity.h"
#include "Units/Vehicle/VehicleInfo.h"

// What a vehicle is doing.
namespace VehicleAction
{
constexpr uint8_t NONE = 0;
constexpr uint8_t DRIVE = 6;
constexpr uint8_t ANIMATE_ONCE = 16;  // firing
constexpr uint8_t STAND = 17;
constexpr uint8_t WAIT = 27;  // carts and ships
}  // namespace VehicleAction

// The tasks a command gives.
namespace VehicleTask
{
constexpr uint8_t ATTACK_MOVE = 6;
constexpr uint8_t MOVE = 7;
constexpr uint8_t PATROL = 8;
constexpr uint8_t ATTACK = 10;
constexpr uint8_t SCRAP = 36;
}  // namespace VehicleTask

// The flags of a command.
namespace VehicleCommand
{
constexpr int PATROL = 0x01;
constexpr int QUEUE = 0x02;
constexpr int ATTACK = 0x04;
constexpr int STOP = 0x08;
constexpr int SCRAP = 0x10;
}  // namespace VehicleCommand

namespace VehicleFlag
{
constexpr uint32_t HALF_SPEED = 0x00040000;
constexpr uint32_t UNDER_CONSTRUCTION = 0x01000000;
constexpr uint32_t NO_UNLOADING = 0x04000000;  // ferry
// Set once the vehicle is complete, with its row's ready flags.
constexpr uint32_t COMPLETE = 0x02030100;
}  // namespace VehicleFlag

// The events a vehicle takes commands by.
namespace VehicleEvent
{
constexpr int32_t COMMAND_AT = 13;  // flags (1), x (2), y (3)
constexpr int32_t COMMAND = 17;     // sub-type 13, flags (1), packed cell (2)
constexpr int32_t COMMAND_GO_TO = 13;
constexpr int32_t HOME_LOST = 9;    // posted to the passengers of a killed vehicle
}  // namespace VehicleEvent

// The picture of a turning body: the set entry, the direction it is drawn
// in and its frame.
struct SVehicleTurnSprite
{
    int m_iEntry;
    int m_iDirection;
    int m_iFrame;
};

// What the animation step leaves after some ticks: frame, body and step.
struct SVehicleAnimationState
{
    uint8_t m_byFrame;
    uint8_t m_byHalfSpeedCounter;
    uint8_t m_byOrientation;
    uint8_t m_byTurnSteps;
    uint8_t m_byStepRemainder;
    int m_iRuns;  // completed runs of an action played once
};

class CVehicle : public IMovingEntity
{
public:
    static constexpr uint32_t VERSION = 2;
    static constexpr uint8_t NO_STEP = 8;
    // The first entry of each type's block in a people's vehicle set.
    static constexpr int FIRST_ENTRY_OF_TYPE[6] = {0, 1, 10, 19, 28, 37};

    // A new vehicle under a free id; direction -1 draws one from the game's
    // random generator.
    CVehicle(int x, int y, int player, int id, int type, int direction, bool underConstruction);
    // Loads a stored vehicle; damaged input throws CKZInvalidMapException.
    explicit CVehicle(std::istream& stream);
    ~CVehicle() override;

    // Every vehicle class lives in a block of the vehicle manager's pool.
    static void* operator new(std::size_t size);
    static void operator delete(void* block);

    void Store(std::ostream& stream) const override;
    // Also after loading: the row again, the grid cell, a ship's place.
    void ClearSelectionFlags() override;
    void OnKilled() override;
    void Damage(int amount) override;
    // Removes a passenger.
    void UnlinkEntity(int id) override;
    void RefreshGridPosition() override;
    uint32_t GetGroupMask() const override { return m_wGroupBits; }
    uint32_t AddGroupBits(uint32_t bits) override;
    uint32_t ClearGroupBits(uint32_t bits) override;
    void LogicUpdate() override;
    void HandleEvent(const CEntityEvent& event) override;

    virtual bool IsIdle() const;
    // The free-unit search asks this of every unit it meets.
    bool IsAwaitingWork() const final { return IsIdle(); }
    virtual void ReserveGoods(int /*good*/, int /*amount*/) {}
    // Drops an order or passenger record of that entity.
    virtual void ForgetEntity(int /*id*/) {}
    // Takes an arriving settler or vehicle aboard.
    virtual void EntityArrived(int /*id*/) {}
    virtual void DeliverGoods(int /*good*/, int /*amount*/) {}
    virtual void CancelGoods(int /*good*/, int /*amount*/) {}
    // Where an entity of the kind should go to reach the vehicle.
    virtual int32_t GetApproachPosition(int kind, int id) const;
    virtual void UpdateAction();
    // Fills the class's dialog record.
    virtual void PublishInfo(bool /*open*/) {}
    virtual void UnloadAll() = 0;
    virtual void AddAmmunition(int count);
    virtual void OnConstructionComplete();
    virtual void AddPassenger(int id);
    virtual void PostEventToPassengers(const CEntityEvent& event);
    virtual void SetSelectable();
    virtual void ClearSelectable();
    virtual void StartNextTask() = 0;
    virtual void OnPassengerRemoved(int /*id*/) {}
    virtual void OccupyCells(int32_t position) = 0;
    virtual void ReleaseCells(int32_t position) = 0;
    virtual bool HasAmmunition() const { return m_byAmmunition > 0; }
    virtual int GetAmmunition() const { return m_byAmmunition; }
    virtual int UseAmmunition();
    // Moves the vehicle by the walker's step and keeps the step result.
    virtual void ApplyWalkStep(int stepResult) = 0;
    // A ferry books a land vehicle's passage; false when it cannot.
    virtual bool BoardPassenger(int /*kind*/, int /*id*/) { return false; }
    // A ferry takes back a passenger that could not land.
    virtual void TakeBackPassenger(int /*id*/) {}

    const SVehicleInfo& GetInfo() const { return *m_pInfo; }
    bool IsUnderConstruction() const { return HasStateFlags(VehicleFlag::UNDER_CONSTRUCTION); }
    // Whether construction ended; unlike the flag it outlives the kill,
    // which clears the construction bit before the vehicle is forgotten.
    bool IsComplete() const { return m_bComplete; }
    bool NeedsConstructionGood(int good) const;
    void AddConstructionGood(int good);
    // 0..100: how much of the building goods arrived; writes nothing.
    int GetConstructionPercent() const;
    // Drives the vehicle to the cell through its own command event.
    void SendCommandEvent(int x, int y);
    // Turns towards the target, schedules the shot and spends a round;
    // the rounds left.
    int FireAt(int targetId);
    // The shot itself, when the scheduled event comes due.
    void Fire(int targetId, int32_t targetPosition);
    void SetReadyTick();
    uint32_t GetReadyTick() const { return m_uReadyTick; }

    // Adds the command's tasks; true when the vehicle is to start its list.
    bool AddCommandTask(int x, int y, int flags);
    // The first step of every class's StartNextTask.
    void StartTaskAction(const CEntityTask* task);
    void NextTask();
    void ApplyStepResult(int stepResult, bool mayFinish);
    void SetAnimation(int entry);
    // Runs in the logic only; for an action played once, the completed runs.
    int AdvanceAnimation();
    // What a draw shows now: the animation step computed, nothing stored.
    SVehicleAnimationState GetShownAnimation() const;
    // Starts the body turning to the cell direction; the steps still to turn.
    int TurnTo(int direction);
    // Turns by up to the ticks; the ticks left over.
    int ConsumeTurn(int ticks);
    SVehicleTurnSprite GetTurnSprite() const;
    SVehicleTurnSprite GetTurnSpriteAt(uint8_t orientation) const;

    const std::vector<CEntityTask>& GetTasks() const { return m_Tasks; }
    const CEntityTask* GetTask() const;
    int GetCurrentTask() const { return m_byCurrentTask; }
    int GetPatrolStart() const { return m_byPatrolStart; }
    uint8_t GetAction() const { return m_byAction; }
    uint8_t GetStepResult() const { return m_byStepResult; }
    uint8_t GetOrientation() const { return m_byOrientation; }
    uint8_t GetTurnSteps() const { return m_byTurnSteps; }
    const CEntityIdList& GetPassengers() const { return m_Passengers; }
    int GetDelivered() const { return m_wDelivered; }
    int GetNeeded() const { return m_wNeeded; }
    // The links of the vehicle manager's list of the player's vehicles of
    // the type.
    uint16_t GetListPrev() const { return m_awAnimWords[0]; }
    uint16_t GetListNext() const { return m_awAnimWords[1]; }
    void SetListLinks(uint16_t prev, uint16_t next) { m_awAnimWords[0] = prev, m_awAnimWords[1] = next; }

protected:
    const SVehicleInfo* m_pInfo;
    uint8_t m_byStepResult = NO_STEP;
    uint8_t m_byTurnSteps = 0;
    uint8_t m_byOrientation = 0;
    uint8_t m_byAction = VehicleAction::NONE;
    uint8_t m_byHalfSpeedCounter = 0;
    uint8_t m_byFrameCount = 1;
    uint8_t m_byWalkSteps = 1;
    uint8_t m_byAmmunition = 0;
    uint8_t m_byCurrentTask = 0;
    uint8_t m_byPatrolStart = 0;
    uint16_t m_wGroupBits = 0;
    uint32_t m_uReadyTick = 0;
    uint8_t m_byBoardsNeeded = 0;
    uint8_t m_byBoardsMissing = 0;
    uint8_t m_byIronbarsNeeded = 0;
    uint8_t m_byIronbarsMissing = 0;
    uint16_t m_wDelivered = 0;
    uint16_t m_wNeeded = 0;
    uint16_t m_wClipStep = 0;
    uint16_t m_wConstructionStage = 0;
    uint16_t m_wConstructionExtra = 0;
    // Kept in its place in the stream; the percent is computed afresh.
    float m_fPercentDivisor = 0.0f;
    std::vector<CEntityTask> m_Tasks;
    CEntityIdList m_Passengers;
    // Set while the events of this update start a new task list; not kept
    // between updates.
    bool m_bCommandStarted = false;
    bool m_bComplete = false;

private:
    template <class TSelf, class TVisitor>
    static void Fields(TSelf& self, TVisitor& v);
    SVehicleAnimationState ComputeAnimation(uint32_t now) const;
    void EmptyTasks();
    void AppendTask(uint8_t code, int x, int y, int target = 0);
};
