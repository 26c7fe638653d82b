// Chunk 143: the block heads and the 4096 records in their 60-byte layout.
// Loading checks every link and block head against the pool before it
// changes anything, so a damaged chunk leaves the effects as they were.

#include <cstring>
#include <vector>

#include "BaseLib/IKZChunk.h"
#include "BaseLib/KZInvalidMapException.h"
#include "MapObjects/Effects/Effects.h"

namespace
{
constexpr uint32_t RECORD_BYTES = CEffects::RECORDS * SEffectRecord::SAVED_SIZE;
constexpr uint32_t HEAD_BYTES = CEffects::BLOCKS * 2;

class CFieldWriter
{
public:
    explicit CFieldWriter(uint8_t* at) : m_pAt(at) {}
    template <class T>
    void operator()(T value)
    {
        uint8_t bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (size_t i = 0; i < sizeof(T); ++i)  // the host is little-endian, as the file
            *m_pAt++ = bytes[i];
    }

private:
    uint8_t* m_pAt;
};

class CFieldReader
{
public:
    explicit CFieldReader(const uint8_t* at) : m_pAt(at) {}
    template <class T>
    void operator()(T& value)
    {
        std::memcpy(&value, m_pAt, sizeof(T));
        m_pAt += sizeof(T);
    }

private:
    const uint8_t* m_pAt;
};

// The record's fields in file order, for both directions.
template <class TRecord, class TVisit>
void VisitFields(TRecord& r, TVisit&& visit)
{
    visit(r.m_byDrawKind);
    visit(r.m_byEffectId);
    visit(r.m_bySound);
    visit(r.m_byTravelTicks);
    visit(r.m_byDrawParameter);
    visit(r.m_byVariant);
    visit(r.m_byFrames);
    visit(r.m_byFrameOffset);
    visit(r.m_uStartTick);
    visit(r.m_iLifetime);
    visit(r.m_iX);
    visit(r.m_iY);
    visit(r.m_fScreenX);
    visit(r.m_fScreenY);
    visit(r.m_fStepX);
    visit(r.m_fStepY);
    visit(r.m_fStepY2);
    visit(r.m_fMapStepX);
    visit(r.m_fMapStepY);
    visit(r.m_uDrawFunction);
    visit(r.m_wPrevious);
    visit(r.m_wNext);
}

[[noreturn]] void Damaged() { throw CKZInvalidMapException(); }
}  // namespace

void CEffects::Save(IKZChunk& chunk)
{
    if (m_uLastFullCleanup < Now())
    {
        PurgeExpired(true);
        m_uLastFullCleanup = Now();
    }
    chunk.WriteTag(TAG_START);
    chunk.WriteInt(CHUNK_VERSION);
    chunk.WriteInt(RECORDS);
    chunk.WriteInt(SEffectRecord::SAVED_SIZE);
    chunk.WriteInt(RECORD_BYTES);
    std::vector<uint8_t> bytes(HEAD_BYTES);
    CFieldWriter heads(bytes.data());
    for (uint16_t head : m_awBlockHeads)
        heads(head);
    chunk.Write(bytes.data(), bytes.size());
    bytes.assign(RECORD_BYTES, 0);
    for (size_t i = 0; i < size_t(RECORDS); ++i)
        VisitFields(m_aRecords[i], CFieldWriter(bytes.data() + i * SEffectRecord::SAVED_SIZE));
    chunk.Write(bytes.data(), bytes.size());
    chunk.WriteTag(TAG_END);
}

void CEffects::Load(IKZChunk& chunk)
{
    chunk.ReadTag(TAG_START);
    chunk.ReadIntInRange(CHUNK_VERSION, CHUNK_VERSION);
    chunk.ReadIntInRange(RECORDS, RECORDS);
    chunk.ReadIntInRange(SEffectRecord::SAVED_SIZE, SEffectRecord::SAVED_SIZE);
    chunk.ReadInt();  // the size of the record array, implied by the two before
    std::vector<uint8_t> bytes(HEAD_BYTES);
    chunk.Read(bytes.data(), bytes.size());
    std::array<uint16_t, BLOCKS> heads{};
    CFieldReader headReader(bytes.data());
    for (uint16_t& head : heads)
        headReader(head);
    bytes.resize(RECORD_BYTES);
    chunk.Read(bytes.data(), bytes.size());
    chunk.ReadTag(TAG_END);
    auto records = std::make_unique<std::array<SEffectRecord, RECORDS>>();
    for (size_t i = 0; i < size_t(RECORDS); ++i)
        VisitFields((*records)[i], CFieldReader(bytes.data() + i * SEffectRecord::SAVED_SIZE));

    std::array<int32_t, EFFECT_IDS> counts{};
    for (int i = FIRST_RECORD; i < RECORDS; ++i)
    {
        SEffectRecord& r = (*records)[size_t(i)];
        if (r.m_byDrawKind == 0 || r.m_byDrawKind > 10)
            r.m_byDrawKind = 1;
        r.m_uDrawFunction = r.m_byDrawKind;
        // Drawing divides by the frame count.
        if (r.m_byDrawKind != 1 && r.m_byFrames == 0)
            Damaged();
        if (r.m_byDrawKind == 8 && r.m_byEffectId < EFFECT_IDS)
            ++counts[r.m_byEffectId];
    }

    // Every record is in at most one list: a block list whose records lie
    // in that block, or the free list of free records; every record in use
    // is in a block list.
    std::vector<uint8_t> seen(size_t(RECORDS), 0);
    auto valid = [](int record) { return record >= FIRST_RECORD && record < RECORDS; };
    for (int block = 0; block < BLOCKS; ++block)
    {
        int previous = 0;
        for (int record = heads[size_t(block)]; record != 0; record = (*records)[size_t(record)].m_wNext)
        {
            if (!valid(record) || seen[size_t(record)])
                Damaged();
            seen[size_t(record)] = 1;
            const SEffectRecord& r = (*records)[size_t(record)];
            if (r.m_wPrevious != previous || r.m_iX < 0 || r.m_iY < 0 || r.m_iX >= BLOCK_COLUMNS * 16 ||
                r.m_iY >= BLOCK_ROWS * 16 || BlockOf(r.m_iX, r.m_iY) != block)
                Damaged();
            previous = record;
        }
    }
    for (int record = (*records)[0].m_wNext; record != 0; record = (*records)[size_t(record)].m_wNext)
    {
        if (!valid(record) || seen[size_t(record)] || (*records)[size_t(record)].m_byDrawKind != 1)
            Damaged();
        seen[size_t(record)] = 1;
    }
    // A record in use outside every block list could not be unlinked.
    for (int record = FIRST_RECORD; record < RECORDS; ++record)
        if (!seen[size_t(record)] && (*records)[size_t(record)].m_byDrawKind != 1)
            Damaged();

    m_aRecords = *records;
    m_awBlockHeads = heads;
    m_aiLastingCounts = counts;
    m_Draw = SDrawState();
    m_SoundDone.reset();
    m_iCleanupBlock = 0;
    m_uLastFullCleanup = Now();
}
