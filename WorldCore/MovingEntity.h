#pragma once
// A map object that walks: a direction, the part of the current cell step
// still to go, an activity that path searches weigh, its own walker, and
// the job list it works through.

#include <cstdint>
#include <iosfwd>

#include "WorldCore/AnimatedEntity.h"
#include "WorldCore/EntityTask.h"

class CFieldReader;
class CFieldWriter;
class CWalking;

namespace Activity
{
constexpr uint8_t IDLE = 0;
constexpr uint8_t WALKING = 5;
constexpr uint8_t WORKING = 10;
}  // namespace Activity

class IMovingEntity : public IAnimatedEntity
{
public:
    static constexpr uint32_t VERSION = 1;
    // A step remainder of 255 stands for a step just begun (256).
    static constexpr uint8_t STEP_BEGUN = 255;

    explicit IMovingEntity(int id);
    explicit IMovingEntity(std::istream& stream);
    // Deletes the walker when owned.
    ~IMovingEntity() override;

    void Store(std::ostream& stream) const override;
    // Makes the list current at its first step; derived classes keep the id.
    virtual void SetJobList(const CJobList* jobList, int listId);
    // Whether the entity waits for work; settlers ask their role.
    virtual bool IsAwaitingWork() const;

    IMovingEntity* AsMovingEntity() override { return this; }
    void SetWalker(CWalking* walker, bool owned);
    CWalking* GetWalker() const { return m_pWalker; }
    void SetWalkTarget(int32_t target, uint32_t flags);
    bool IsCellPassable(int cell) const;
    bool IsCellUnoccupied(int cell) const;

    void BeginStep() { m_byStepRemainder = STEP_BEGUN; }
    void AdvanceStep(int amount);

    const CJobList* GetJobList() const { return m_pJobList; }
    int GetJobPart() const { return m_iJobPart; }
    const CEntityTask* GetCurrentTask() const;

    // The activity is mirrored in the map object manager's table by id, so
    // that the cell search can weigh a crowd without visiting each unit.
    uint8_t GetActivity() const { return m_byActivity; }
    void SetActivity(uint8_t activity);

    uint8_t m_byDirection = 0;
    uint8_t m_byStepRemainder = 0;
    int32_t m_iJobValue = 0;  // kept for the derived class; not set by the constructor

protected:
    CWalking* m_pWalker = nullptr;
    bool m_bOwnsWalker = false;
    const CJobList* m_pJobList = nullptr;
    int m_iJobPart = 0;

private:
    uint8_t m_byActivity = Activity::IDLE;

    // The stored fields in stream order, walked by CFieldWriter and CFieldReader.
    template <class TSelf, class TVisitor>
    static void Fields(TSelf& self, TVisitor& v);
    // The walker's own stream, after its presence flag.
    void VisitWalker(CFieldWriter& v) const;
    void VisitWalker(CFieldReader& v);
};
