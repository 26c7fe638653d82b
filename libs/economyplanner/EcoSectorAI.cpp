/*
 * Wraps a sector's evaluator and plan-step tree as one object that a C interface creates, stores
 * and loads. Creation checks the manager's version first; loading creates a new object and fills
 * it from the bytes, reading in exactly the order Store wrote. Exceptions are caught in the
 * create, store and load functions and turned into null or false.
 */
#include "libs/economyplanner/EcoSectorAI.h"

#include <new>

#include "libs/economyplanner/ByteStream.h"

namespace {

// Guard words around the stored planner.
constexpr uint32_t TAG_BEGIN = 0xA5955000u;
constexpr uint32_t TAG_BODY = 0xA5955001u;
constexpr uint32_t TAG_END = 0xA5955002u;

}  // namespace

// The tree is declared before the evaluator, so it exists when the evaluator takes its reference.
// The manager is held by reference and must outlive this object.
CEcoSectorAI::CEcoSectorAI(IAIEcoManager& manager, const void* pOwner, int32_t nPlayer, int32_t nPeople)
    : m_pStepTree(std::make_unique<CPlanStepTree>()),
      m_manager(manager),
      m_pOwner(pOwner),
      m_pEvaluator(std::make_unique<CEcoSectorEvaluator>(manager, *m_pStepTree, nPlayer, nPeople)) {}

// The evaluator's tasks may still look at the tree while they go, so the
// evaluator goes first.
CEcoSectorAI::~CEcoSectorAI() { m_pEvaluator.reset(); }

// Needs an object made with new; the pointer is dead afterwards.
void CEcoSectorAI::Release() { delete this; }

uint8_t CEcoSectorAI::Update() { return m_pEvaluator->Update(); }

int32_t CEcoSectorAI::OrderBuilding(int32_t, int32_t, int32_t, int32_t) { return 0; }

bool CEcoSectorAI::Store(CByteWriter& writer) const {
    writer.U32(TAG_BEGIN);
    writer.I32(TRADEWIT_STORE_VERSION);
    writer.U32(TAG_BODY);
    writer.I32(m_pEvaluator->GetPlayer());
    writer.I32(m_pEvaluator->GetPeople());
    if (!m_pEvaluator->Store(writer)) return false;
    m_pStepTree->Store(writer);
    writer.U32(TAG_END);
    return true;
}

bool CEcoSectorAI::Load(CByteReader& reader) {
    reader.Expect(TAG_BEGIN);
    if (reader.I32() != TRADEWIT_STORE_VERSION) reader.Fail();
    reader.Expect(TAG_BODY);
    // A planner loads only into one of the same player and people. If the player differs the
    // people is not read, which does no harm as the reader has failed by then.
    if (reader.I32() != m_pEvaluator->GetPlayer() || reader.I32() != m_pEvaluator->GetPeople()) reader.Fail();
    if (!reader.Failed()) m_pEvaluator->Load(reader);
    if (!reader.Failed()) m_pStepTree->Load(reader);
    reader.Expect(TAG_END);
    // Bytes left over after the end tag also refuse the load.
    return !reader.Failed() && reader.AtEnd();
}

extern "C" {

TRADEWIT_API int32_t Tradewit_InterfaceVersion() { return TRADEWIT_INTERFACE_VERSION; }

TRADEWIT_API IAIEcoSectorAI* Tradewit_CreateEcoSectorAI(IAIEcoManager* pManager) {
    if (!pManager) return nullptr;
    try {
        if (pManager->GetVersion() != TRADEWIT_MANAGER_VERSION) return nullptr;
        const void* pOwner = pManager->GetOwnerSectorAI();
        const int32_t nPlayer = pManager->GetPlayer();
        const int32_t nPeople = pManager->GetPlayerRace();
        // The nothrow form covers the object's own memory; a constructor that throws ends in the
        // catch below.
        return new (std::nothrow) CEcoSectorAI(*pManager, pOwner, nPlayer, nPeople);
    } catch (...) {
        // A member that could not be made fails the whole object; nothing
        // leaves the library as an exception.
        return nullptr;
    }
}

TRADEWIT_API bool Tradewit_Store(IAIEcoSectorAI* pObject, ITradewitSink* pSink) {
    if (!pObject || !pSink) return false;
    try {
        CByteWriter writer;
        if (!static_cast<CEcoSectorAI*>(pObject)->Store(writer)) return false;
        const std::vector<uint8_t>& bytes = writer.GetBytes();
        // The sink is written to once, after the whole state has been stored, so a refused store
        // sends it nothing.
        pSink->Write(bytes.data(), static_cast<int32_t>(bytes.size()));
        return true;
    } catch (...) {
        return false;
    }
}

TRADEWIT_API IAIEcoSectorAI* Tradewit_Load(IAIEcoManager* pManager, const uint8_t* pBytes, int32_t nSize) {
    IAIEcoSectorAI* pObject = Tradewit_CreateEcoSectorAI(pManager);
    if (!pObject) return nullptr;
    try {
        CByteReader reader(pBytes, nSize);
        if (static_cast<CEcoSectorAI*>(pObject)->Load(reader)) return pObject;
    } catch (...) {
    }
    // Reached by a refused load and by an exception alike, so a half-loaded object is not handed
    // out.
    pObject->Release();
    return nullptr;
}
}
