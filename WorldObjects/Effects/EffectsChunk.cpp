// Chunk 143: the block heads and the 4096 records in their 60-byte layout.
// Loading checks every link and block head against the pool before it
// changes anything, so a damaged chunk leaves the effects as they were.

#include <bit>
#include <vector>

#include "BaseLib/ByteFieldReader.h"
#include "BaseLib/ByteFieldWriter.h"
#include "BaseLib/IKZChunk.h"
#include "BaseLib/KZInvalidMapException.h"
#include "WorldObjects/Effects/Effects.h"

namespace
{
constexpr uint32_t RECORD_BYTES = CEffects::RECORDS * SEffectRecord::SAVED_SIZE;
constexpr uint32_t HEAD_BYTES = CEffects::BLOCKS * 2;

// A float field travels as its 32 bits.
template <class TFloat, class TVisitor>
void FloatField(TFloat& value, TVisitor& v)
{
    uint32_t bits = std::bit_cast<uint32_t>(value);
    v.Field(bits);
    if constexpr (TVisitor::LOADING)
        value = std::bit_cast<float>(bits);
}

// The record's fields in file order, walked by the writer and the reader.
template <class TRecord, class TVisitor>
void Fields(TRecord& r, TVisitor& v)
{
    v.Field(r.m_byDrawKind);
    v.Field(r.m_byEffectId);
    v.Field(r.m_bySound);
    v.Field(r.m_byTravelTicks);
    v.Field(r.m_byDrawParameter);
    v.Field(r.m_byVariant);
    v.Field(r.m_byFrames);
    v.Field(r.m_byFrameOffset);
    v.Field(r.m_uStartTick);
    v.Field(r.m_iLifetime);
    v.Field(r.m_iX);
    v.Field(r.m_iY);
    FloatField(r.m_fScreenX, v);
    FloatField(r.m_fScreenY, v);
    FloatField(r.m_fStepX, v);
    FloatField(r.m_fStepY, v);
    FloatField(r.m_fStepY2, v);
    FloatField(r.m_fMapStepX, v);
    FloatField(r.m_fMapStepY, v);
    v.Field(r.m_uDrawFunction);
    v.Field(r.m_wPrevious);
    v.Field(r.m_wNext);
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
    CByteFieldWriter heads(bytes.data(), bytes.size());
    for (const uint16_t& head : m_awBlockHeads)
        heads.Field(head);
    chunk.Write(bytes.data(), bytes.size());
    bytes.assign(RECORD_BYTES, 0);
    CByteFieldWriter records(bytes.data(), bytes.size());
    for (const SEffectRecord& r : m_aRecords)
        Fields(r, records);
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
    CByteFieldReader headReader(bytes.data(), bytes.size());
    for (uint16_t& head : heads)
        headReader.Field(head);
    bytes.resize(RECORD_BYTES);
    chunk.Read(bytes.data(), bytes.size());
    chunk.ReadTag(TAG_END);
    auto records = std::make_unique<std::array<SEffectRecord, RECORDS>>();
    CByteFieldReader recordReader(bytes.data(), bytes.size());
    for (SEffectRecord& r : *records)
        Fields(r, recordReader);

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
