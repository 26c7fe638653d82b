#pragma once
// A wild animal of the map: a moving entity that works through its own five
// job parts (stand, idle, walk, flee, die), steps cell by cell, plays its
// animation and sounds when drawn, and decides what to do next when a part
// ends. CLandAnimal is the one kind that exists.
//
// Drawing writes display state only (the frame shown, the step remainder
// drawn, the tick of the last drawn update, the last sound): the fields the
// logic keeps and saves are changed by the logic alone.

#include <cstdint>
#include <iosfwd>

#include "WorldCore/MovingEntity.h"
#include "platform/Lumenforge/ILumenforge.h"

struct SAnimalInfo;

namespace AnimalState
{
constexpr int STANDING = 0;
constexpr int IDLE = 1;
constexpr int WALKING = 2;
constexpr int FLEEING = 3;
constexpr int DYING = 4;
constexpr int DEAD = 5;
}  // namespace AnimalState

namespace AnimalTask
{
constexpr uint8_t WALK = 6;
constexpr uint8_t IDLE = 16;
constexpr uint8_t STAND = 17;
constexpr uint8_t DIE = 27;
}  // namespace AnimalTask

// Indices of the job parts in an animal's own list.
namespace AnimalPart
{
constexpr int STAND = 0;
constexpr int IDLE = 1;
constexpr int WALK = 2;
constexpr int FLEE = 3;
constexpr int DIE = 4;
}  // namespace AnimalPart

class CAnimal : public IMovingEntity
{
public:
    static constexpr uint32_t VERSION = 2;
    static constexpr uint8_t SPEED = 10;               // ticks per cell step
    static constexpr uint8_t STEP_REFUSED = 0x88;
    static constexpr uint8_t PART_STARTED = 0x48;
    static constexpr uint32_t HUNTABLE_FLAG = 0x20000;
    static constexpr uint32_t IN_GRID_FLAG = EntityFlag::COMMANDABLE;

    // What drawing keeps of the animal; never saved, never read by the logic.
    struct SDisplay
    {
        uint8_t m_byFrame = 0;
        uint8_t m_byStepRemainder = 0;
        uint8_t m_byElapsed = 0;
        uint32_t m_uLastTick = 0;
        int32_t m_iSoundHandle = -1;
    };

    SGfxObjectInfo* GetDrawInfo() override;
    // Advances the shown frame and step and may start the animal's sound.
    virtual void UpdateAnimation();
    virtual void ChooseNextAction() = 0;
    // Applies the current job part; with schedule the next update follows
    // when the part ends.
    virtual void StartJobPart(bool schedule);

    void Stand(int ticks);
    void StartWalk(bool schedule);
    // A step in the direction when the walker allows it; the step result
    // records what happened. Directions 6 and up only record the attempt.
    bool TryStep(int direction);
    // TryStep, then the next update after a cell step or after 1 tick.
    void Step(int direction);

    int GetState() const { return m_iState; }
    const SAnimalInfo* GetTypeInfo() const { return m_pTypeInfo; }
    uint8_t GetStepResult() const { return m_byStepResult; }
    uint8_t GetSpeed() const { return m_bySpeed; }
    uint8_t GetTaskCode() const { return m_byTaskCode; }
    uint8_t GetFrameCount() const { return m_byFrameCount; }
    int32_t GetDeathTime() const { return m_iDeathTime; }
    const CJobList& GetOwnJobList() const { return m_OwnJobList; }
    const SDisplay& GetDisplay() const { return m_Display; }

protected:
    CAnimal(int x, int y, int animalType, int id);
    // Reads the animal's part; refuses a version below 2 or above its own.
    explicit CAnimal(std::istream& stream);
    void Store(std::ostream& stream) const override;

    // The part becomes current; the display starts it afresh.
    void MakePartCurrent(int part);
    // The display follows the logic after the logic changed frame or step.
    void SyncDisplay();

    int32_t m_iState = AnimalState::STANDING;
    CJobList m_OwnJobList;
    const SAnimalInfo* m_pTypeInfo = nullptr;
    uint8_t m_byStepResult = 0;
    uint8_t m_bySpeed = SPEED;
    uint8_t m_byTaskCode = 0;
    uint8_t m_byTaskDuration = 0;
    uint8_t m_byFrameCount = 1;
    uint8_t m_byElapsed = 0;
    int32_t m_iDeathTime = 0;
    int32_t m_iSpareValue = 0;
    SDisplay m_Display;

private:
    // The stored fields in stream order, walked by CFieldWriter and CFieldReader.
    template <class TSelf, class TVisitor>
    static void Fields(TSelf& self, TVisitor& v);

    static SGfxObjectInfo s_DrawInfo;
};
