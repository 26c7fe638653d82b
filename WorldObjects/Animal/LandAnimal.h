#pragma once
// The land animal: wanders in the kind of land its type lives on, flees
// from settlers when its type is shy, can be shot and then lies dead until
// a hunter takes it or it vanishes. Allocated from the animal manager's
// block pool.

#include <cstddef>
#include <cstdint>
#include <iosfwd>

#include "WorldObjects/Animal/Animal.h"

class CLandAnimal final : public CAnimal
{
public:
    static constexpr const char* CLASS_NAME = "CLandAnimal";
    static constexpr uint32_t VERSION = 3;
    static constexpr int DEATH_STEP = 15;        // ticks between dead updates
    static constexpr int DEATH_REMOVAL = 450;    // ticks a dead animal lies
    static constexpr int STUCK_LIMIT = 150;      // idle or stand decisions in place
    static constexpr int FLEE_STEPS = 5;         // steps before a new flee direction
    static constexpr int WALK_STEPS_HOME = 9;    // steps before the home is checked
    static constexpr uint32_t IDLE_DRAW_END = 19660;  // of 65536: 30 % idle
    static constexpr uint32_t STAND_DRAW_END = 45875; // then 40 % stand, 30 % walk
    static uint32_t s_uClassID;

    static void* operator new(size_t size);
    static void operator delete(void* block);

    CLandAnimal(int x, int y, int animalType, int id);
    explicit CLandAnimal(std::istream& stream);
    ~CLandAnimal() override = default;

    uint32_t GetClassID() const override { return s_uClassID; }
    void Store(std::ostream& stream) const override;
    void OnKilled() override;
    void Damage(int amount) override;
    void ApplyWork(int amount) override;
    int GetGoodType() const override;
    void LogicUpdate() override;
    void HandleEvent(const CEntityEvent& event) override;
    void ChooseNextAction() override;

    // The five job parts of the type (four for types without a dying part).
    void BuildJobList();
    // Done by the manager right after creation.
    void Setup(const SAnimalInfo* typeInfo);

    void StartIdle(bool schedule);
    void StartFlee(bool schedule);
    void StartDying();
    void EnterDeath();

    bool FindThreat();
    bool IsHabitatCell(int x, int y) const;
    bool IsHabitatBlock(int bx, int by) const;
    // A direction 0..5 to walk or flee, -1 when none suits.
    int ChooseWalkDirection();

    int32_t GetDecisionCounter() const { return m_iDecisionCounter; }
    int32_t GetWalkSteps() const { return m_iWalkSteps; }
    int32_t GetFleeSteps() const { return m_iFleeSteps; }
    int32_t GetWrongLandCounter() const { return m_iWrongLandCounter; }
    int32_t GetStuckCounter() const { return m_iStuckCounter; }
    int32_t GetThreatPosition() const { return m_iThreatPosition; }
    int32_t GetHomePosition() const { return m_iHomePosition; }
    int32_t GetFleeDirection() const { return m_iFleeDirection; }
    int32_t GetLastPosition() const { return m_iLastPosition; }

private:
    enum ECellClass
    {
        CELL_FREE,
        CELL_BLOCKED,
        CELL_MOVING,
        CELL_OBJECT,
        CELL_OUTSIDE,
    };
    ECellClass ClassifyCell(int32_t position) const;
    bool IsPassableAndSuited(int32_t position) const;
    bool HasOtherMovingNeighbour(int32_t position) const;
    int ChooseFleeDirection();
    int ChooseTravelDirection();
    void EnterGridAndWalker();
    void AfterStandOrIdle();
    bool IsOnRightLand() const;
    template <class TSelf, class TVisitor>
    static void Fields(TSelf& self, TVisitor& v);

    int32_t m_iDecisionCounter = 0;
    int32_t m_iWalkSteps = 0;
    int32_t m_iFleeSteps = 0;
    int32_t m_iWrongLandCounter = 0;
    int32_t m_iStuckCounter = 0;
    int32_t m_iThreatPosition = -1;
    int32_t m_iHomePosition = 0;
    int32_t m_iFleeDirection = -1;
    int32_t m_iLastPosition = 0;
};
