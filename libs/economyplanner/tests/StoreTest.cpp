/*
 * Checks that a planner without tasks can be written to bytes and read back unchanged, and that
 * the loader refuses data that is cut, lengthened or damaged. SetUp builds one planner, runs two
 * passes and stores it; the tests load those bytes or altered copies. The byte offsets in the
 * fixture depend on the steps added in SetUp, so the two must change together.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "libs/economyplanner/EcoSectorAI.h"
#include "libs/economyplanner/tests/FakeEcoManager.h"

namespace {

class CByteSink final : public ITradewitSink {
public:
    void Write(const uint8_t* pBytes, int32_t nSize) override { m_bytes.insert(m_bytes.end(), pBytes, pBytes + nSize); }
    std::vector<uint8_t> m_bytes;
};

class CIdleTask final : public CEcoTask {
public:
    CIdleTask() : CEcoTask(TASK_KIND_TOOL) {}
    bool Execute() override { return false; }
    void OnExecuted() override {}
    bool Validate() override { return true; }
    bool CanResume() override { return true; }
};

// A planner is given back through Release, not delete, so unique_ptr needs its own deleter.
struct SReleaser {
    void operator()(IAIEcoSectorAI* pObject) const {
        if (pObject) pObject->Release();
    }
};
using TPlanner = std::unique_ptr<IAIEcoSectorAI, SReleaser>;

// The cast is unchecked: pPlanner must not be empty and must hold a CEcoSectorAI.
CEcoSectorAI& Own(const TPlanner& pPlanner) { return *static_cast<CEcoSectorAI*>(pPlanner.get()); }

std::vector<uint8_t> Stored(const TPlanner& pPlanner) {
    CByteSink sink;
    EXPECT_TRUE(Tradewit_Store(pPlanner.get(), &sink));
    return sink.m_bytes;
}

// Writes the low byte first, byte by byte, because offsets after a 25-byte step need not be
// multiples of 4.
void PutI32(std::vector<uint8_t>& bytes, size_t nAt, int32_t nValue) {
    const auto nBits = static_cast<uint32_t>(nValue);
    for (int32_t i = 0; i < 4; ++i) bytes[nAt + i] = static_cast<uint8_t>(nBits >> (8 * i));
}

int32_t GetI32(const std::vector<uint8_t>& bytes, size_t nAt) {
    uint32_t nBits = 0;
    for (int32_t i = 0; i < 4; ++i) nBits |= static_cast<uint32_t>(bytes[nAt + i]) << (8 * i);
    return static_cast<int32_t>(nBits);
}

class StoreTest : public ::testing::Test {
protected:
    // Steps get the ids 1 to 6 in call order. The last argument is the key: 1, 12 and 123 form one
    // path, and 0 leaves step 3 without a key.
    void SetUp() override {
        m_manager.m_nPeople = 1;
        m_pPlanner.reset(Tradewit_CreateEcoSectorAI(&m_manager));
        ASSERT_NE(m_pPlanner, nullptr);
        CPlanStepTree& tree = Own(m_pPlanner).GetStepTree();
        tree.Claim(9);
        tree.AddStep(1, 10, 11, 10 | (11 << 16), 1, 7, 1);
        tree.AddStep(3, 20, 21, 20 | (21 << 16), 0, 8, 12);
        tree.AddStep(4, 1, 1, 1 | (1 << 16), 0, 0, 0);  // unkeyed
        tree.AddStep(5, 30, 31, 30 | (31 << 16), 0, 9, 2);
        tree.AddStep(6, 40, 41, 40 | (41 << 16), 0, 0, 1);  // key held: outside the tree
        tree.AddStep(7, 50, 51, 50 | (51 << 16), 2, 0, 123);
        m_pPlanner->Update();
        m_pPlanner->Update();
        m_bytes = Stored(m_pPlanner);
    }

    // Byte offsets in the stored layout: 3 tag words, player, people, the
    // runner's 5 words, the tree's 4, the unkeyed count.
    static constexpr size_t UNKEYED_COUNT_AT = 4 * (3 + 2 + 5 + 4);
    static constexpr size_t STEP_BYTES = 25;
    // Holds for exactly one unkeyed step: the counts sit at 56 and at 56 + 4 + 25 = 85. A keyed
    // step has 8 bytes more, its key and its parent's id.
    static constexpr size_t KEYED_COUNT_AT = UNKEYED_COUNT_AT + 4 + STEP_BYTES;
    static constexpr size_t KEYED_BYTES = STEP_BYTES + 8;

    CFakeEcoManager m_manager;
    TPlanner m_pPlanner;
    std::vector<uint8_t> m_bytes;
};

TEST_F(StoreTest, RoundTripGivesTheSameBytesAndTree) {
    ASSERT_EQ(GetI32(m_bytes, UNKEYED_COUNT_AT), 1);
    ASSERT_EQ(GetI32(m_bytes, KEYED_COUNT_AT), 5);
    ASSERT_EQ(m_bytes.size(), KEYED_COUNT_AT + 4 + 5 * KEYED_BYTES + 4);
    TPlanner pLoaded(Tradewit_Load(&m_manager, m_bytes.data(), static_cast<int32_t>(m_bytes.size())));
    ASSERT_NE(pLoaded, nullptr);
    EXPECT_EQ(Stored(pLoaded), m_bytes);

    CPlanStepTree& tree = Own(pLoaded).GetStepTree();
    EXPECT_EQ(tree.GetOwner(), 9u);
    EXPECT_EQ(Own(pLoaded).GetEvaluator().GetPassCount(), 2);
    EXPECT_EQ(tree.GetStepBuildingType(5), 6);  // the step outside the tree
    SPathEntry entries[PATH_ENTRY_COUNT] = {};
    // The path of key 123 runs over steps 1, 2 and 6, so the parent links were rebuilt. New ids go
    // on at 7, after the stored last id of 6.
    EXPECT_TRUE(tree.CollectPath(123, entries));
    EXPECT_EQ(entries[0].nStepId, 1);
    EXPECT_EQ(entries[1].nStepId, 2);
    EXPECT_EQ(entries[2].nStepId, 6);
    EXPECT_EQ(tree.AddStep(8, 0, 0, 0, 0, 0, 3), 7);
    EXPECT_TRUE(tree.Release(9));
}

// The stored size is 258 bytes, so cuts fall inside counts, steps and the end tag alike. One byte
// past the end tag is refused as well.
TEST_F(StoreTest, EveryCutIsRefused) {
    for (size_t nSize = 0; nSize < m_bytes.size(); ++nSize)
        EXPECT_EQ(Tradewit_Load(&m_manager, m_bytes.data(), static_cast<int32_t>(nSize)), nullptr) << nSize;
    std::vector<uint8_t> longer = m_bytes;
    longer.push_back(0);
    EXPECT_EQ(Tradewit_Load(&m_manager, longer.data(), static_cast<int32_t>(longer.size())), nullptr);
    EXPECT_EQ(Tradewit_Load(&m_manager, nullptr, 100), nullptr);
    EXPECT_EQ(Tradewit_Load(nullptr, m_bytes.data(), static_cast<int32_t>(m_bytes.size())), nullptr);
}

// One field is changed at a time, so a refusal comes from that field. Keyed ids must rise, and a
// parent must already be read: the first keyed step has id 1, so parent 2 is not known yet.
TEST_F(StoreTest, DamagedFieldsAreRefused) {
    const size_t nFirstKeyed = KEYED_COUNT_AT + 4;
    const struct {
        const char* pWhat;
        size_t nAt;
        int32_t nValue;
    } cases[] = {
        {"begin tag", 0, 0x12345678},
        {"version", 4, 2},
        {"body tag", 8, 0},
        {"player", 12, 3},
        {"people", 16, 2},
        {"cursor", 20, -1},
        {"pass count", 24, -1},
        {"next task id", 28, 0},
        {"focus of no task", 32, 1},
        {"a task count", 36, 1},
        {"last id", 40, -1},
        {"index base", 44, 2},
        {"unkeyed count one past", UNKEYED_COUNT_AT, 2},
        {"unkeyed count below", UNKEYED_COUNT_AT, -1},
        {"unkeyed id past the last", UNKEYED_COUNT_AT + 4 + 12, 7},
        {"keyed count one past", KEYED_COUNT_AT, 6},
        {"keyed count below", KEYED_COUNT_AT, -1},
        {"keyed ids out of order", nFirstKeyed + KEYED_BYTES + 12, 1},
        {"keyed id 0", nFirstKeyed + 12, 0},
        {"key 0", nFirstKeyed + STEP_BYTES, 0},
        {"parent not loaded before", nFirstKeyed + STEP_BYTES + 4, 2},
        {"end tag", m_bytes.size() - 4, 0},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> damaged = m_bytes;
        // Guards the table: a value equal to the stored one would leave the bytes undamaged.
        ASSERT_NE(GetI32(damaged, c.nAt), c.nValue) << c.pWhat;
        PutI32(damaged, c.nAt, c.nValue);
        EXPECT_EQ(Tradewit_Load(&m_manager, damaged.data(), static_cast<int32_t>(damaged.size())), nullptr) << c.pWhat;
    }
}

// The sink must still be empty, so the refusal has to come before the first write.
TEST_F(StoreTest, PlannerWithTasksIsNotStored) {
    Own(m_pPlanner).GetEvaluator().AddTask(new CIdleTask());
    CByteSink sink;
    EXPECT_FALSE(Tradewit_Store(m_pPlanner.get(), &sink));
    EXPECT_TRUE(sink.m_bytes.empty());
    EXPECT_FALSE(Tradewit_Store(nullptr, &sink));
    EXPECT_FALSE(Tradewit_Store(m_pPlanner.get(), nullptr));
}

}  // namespace
