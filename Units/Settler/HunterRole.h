#pragma once
// The hunter: sent by its building after a huntable animal, it chases the
// animal while it moves, shoots when it is close, walks to the body, takes
// the meat and carries it home to the building's pile.

#include "Units/Settler/HomeWorkerRole.h"
#include "Units/Settler/PersistentRole.h"

class CHunterRole final : public TPersistentRole<CHunterRole, IHomeWorkerRole>
{
public:
    static constexpr const char* CLASS_NAME = "CHunterRole";
    static constexpr uint32_t VERSION = 1;
    static constexpr int KIND = RoleKind::HUNTER;
    static constexpr int LIST_GO_HOME = 71;
    static constexpr int LIST_HARVEST = 169;
    static constexpr int SHOOTING_DISTANCE = 12;

    CHunterRole() = default;
    explicit CHunterRole(std::istream& stream);

    void LogicUpdateJob(CSettler& settler) override;
    void UpdateJob(CSettler& settler) override;
    void TakeJob(CSettler& settler) override;
    void Init(CSettler& settler) override;
    void ConvertEventIntoGoal(CSettler& settler, const CEntityEvent& event) override;
    bool Release(CSettler& settler, int reason) override;

    int GetCarriedGood() const { return m_byCarriedGood; }

private:
    friend TPersistentRole;
    // The stored fields after the base part and the version.
    template <class TSelf, class TVisitor>
    static void Fields(TSelf& self, TVisitor& v)
    {
        v.Field(self.m_byCarriedGood);
    }

    // A walk of the hunter shows its first walking frame at once.
    void WalkTo(CSettler& settler, int32_t position, uint32_t flags);
    // The animal's position, false for none.
    bool GetAnimalPosition(int32_t& position) const;
    enum class EChase
    {
        NO_PREY,  // no animal or a dead one: the walk goes on
        ENDED,    // the animal is gone: sent home
        ALIVE,
    };
    EChase ChaseCheck(CSettler& settler);
    void Chase(CSettler& settler);
    void Harvest(CSettler& settler);
    void GoHome(CSettler& settler);
    void TakeMeat(CSettler& settler);
    void Hit(CSettler& settler);

    uint8_t m_byCarriedGood = 0;
};
