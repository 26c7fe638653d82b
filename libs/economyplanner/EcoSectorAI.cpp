#include "libs/economyplanner/EcoSectorAI.h"

#include <new>

CEcoSectorAI::CEcoSectorAI(IAIEcoManager& manager, const void* pOwner, int32_t nPlayer, int32_t nPeople)
    : m_pStepTree(std::make_unique<CPlanStepTree>()),
      m_manager(manager),
      m_pOwner(pOwner),
      m_pEvaluator(std::make_unique<CEcoSectorEvaluator>(manager, *m_pStepTree, nPlayer, nPeople)) {}

// The evaluator's tasks may still look at the tree while they go, so the
// evaluator goes first.
CEcoSectorAI::~CEcoSectorAI() { m_pEvaluator.reset(); }

void CEcoSectorAI::Release() { delete this; }

uint8_t CEcoSectorAI::Update() { return m_pEvaluator->Update(); }

int32_t CEcoSectorAI::OrderBuilding(int32_t, int32_t, int32_t, int32_t) { return 0; }

extern "C" {

TRADEWIT_API int32_t Tradewit_InterfaceVersion() { return TRADEWIT_INTERFACE_VERSION; }

TRADEWIT_API IAIEcoSectorAI* Tradewit_CreateEcoSectorAI(IAIEcoManager* pManager) {
    if (!pManager) return nullptr;
    try {
        if (pManager->GetVersion() != TRADEWIT_MANAGER_VERSION) return nullptr;
        const void* pOwner = pManager->GetOwnerSectorAI();
        const int32_t nPlayer = pManager->GetPlayer();
        const int32_t nPeople = pManager->GetPlayerRace();
        return new (std::nothrow) CEcoSectorAI(*pManager, pOwner, nPlayer, nPeople);
    } catch (...) {
        // A member that could not be made fails the whole object; nothing
        // leaves the library as an exception.
        return nullptr;
    }
}
}
