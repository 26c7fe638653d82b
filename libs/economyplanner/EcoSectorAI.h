// The library's planner of one economy sector: it owns the sector's
// plan-step tree and evaluator and reaches the game only through the
// manager it was created with.
#pragma once

#include <cstdint>
#include <memory>

#include "libs/economyplanner/EcoSectorEvaluator.h"
#include "libs/economyplanner/PlanStepTree.h"
#include "libs/economyplanner/include/Tradewit/IAIEcoSectorAI.h"

class CEcoSectorAI final : public IAIEcoSectorAI {
public:
    CEcoSectorAI(IAIEcoManager& manager, const void* pOwner, int32_t nPlayer, int32_t nPeople);
    CEcoSectorAI(const CEcoSectorAI&) = delete;
    CEcoSectorAI& operator=(const CEcoSectorAI&) = delete;
    ~CEcoSectorAI();

    void Release() override;
    uint8_t Update() override;
    // Building orders become plan tasks, which this build of the library
    // does not make yet: every order is refused with 0 and changes nothing.
    int32_t OrderBuilding(int32_t nType, int32_t nX, int32_t nY, int32_t nUnused) override;
    int32_t ReservedQuery() override { return 0; }
    void ReservedNotify(int32_t) override {}

    bool Store(CByteWriter& writer) const;
    bool Load(CByteReader& reader);

    CEcoSectorEvaluator& GetEvaluator() { return *m_pEvaluator; }
    CPlanStepTree& GetStepTree() { return *m_pStepTree; }
    IAIEcoManager& GetManager() { return m_manager; }
    const void* GetOwner() const { return m_pOwner; }

private:
    std::unique_ptr<CPlanStepTree> m_pStepTree;
    IAIEcoManager& m_manager;
    const void* m_pOwner;  // the game's sector AI; never looked into
    std::unique_ptr<CEcoSectorEvaluator> m_pEvaluator;
};
