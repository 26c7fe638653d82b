#include "BaseLib/PackCompressor.h"

#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/PackBitWriter.h"
#include "BaseLib/PackCodec.h"
#include "BaseLib/PackHash.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>

using namespace PackFormat;

namespace
{
constexpr uint16_t HASH_EMPTY = 0xFFFF;
constexpr uint32_t HASH_BYTES = PackHash::HASH_BYTES;
// Literals before a match that a backward extension may take back.
constexpr uint32_t MAX_LITERAL_RUN = 64;
// Zero bytes kept behind the buffered data, so that every position can be
// read with one 8-byte load.
constexpr uint32_t LOAD_PADDING = 8;

inline uint32_t HashSlot(const uint8_t* p)
{
    return PackHash::Slot(PackHash::FromLoad(PackHash::Load8(p)));
}

// True when the five bytes at each of the eight positions from p recur k
// bytes later (p[i] == p[i + k] for the twelve bytes from p).
inline bool RecursAfter(const uint8_t* p, uint32_t k)
{
    return PackHash::Load8(p) == PackHash::Load8(p + k) && PackHash::Load8(p + 4) == PackHash::Load8(p + 4 + k);
}

// Length of the common prefix of a and b, at most limit bytes; b may lie
// inside the bytes compared from a (a match longer than its distance).
uint32_t CommonLength(const uint8_t* a, const uint8_t* b, uint32_t limit)
{
    uint32_t n = 0;
    while (n + 16 <= limit)
    {
        uint64_t x0, y0, x1, y1;
        std::memcpy(&x0, a + n, 8);
        std::memcpy(&y0, b + n, 8);
        std::memcpy(&x1, a + n + 8, 8);
        std::memcpy(&y1, b + n + 8, 8);
        if ((x0 ^ y0) | (x1 ^ y1))
            break;
        n += 16;
    }
    while (n + 8 <= limit)
    {
        uint64_t x, y;
        std::memcpy(&x, a + n, 8);
        std::memcpy(&y, b + n, 8);
        if (uint64_t diff = x ^ y)
            return n + static_cast<uint32_t>(std::countr_zero(diff) >> 3);
        n += 8;
    }
    while (n < limit && a[n] == b[n])
        ++n;
    return n;
}
}  // namespace

void CPackBitWriter::Drain()
{
    while (m_iBits >= 8)
    {
        if (m_pOut == m_pEnd)
            throw CKZInvalidMapException();
        m_iBits -= 8;
        *m_pOut++ = static_cast<uint8_t>(m_uAccumulator >> m_iBits);
    }
}

CPackCompressor::CPackCompressor() : m_aHash(PackHash::SLOT_COUNT, HASH_EMPTY)
{
    BuildCodeTable();
}

void CPackCompressor::BuildCodeTable()
{
    for (int g = 0; g < GROUP_COUNT; ++g)
    {
        const int width = m_Model.GetWidth(g);
        const int first = m_Model.GetFirstRank(g);
        for (int k = 0; k < (1 << width) && first + k < SYMBOL_COUNT; ++k)
        {
            const int symbol = m_Model.GetSymbolAtRank(first + k);
            m_aCodeLength[symbol] = static_cast<uint8_t>(GROUP_BITS + width);
            m_aCode[symbol] = static_cast<uint16_t>((g << width) | k);
        }
    }
}

CPackSymbolModel::TWidths CPackCompressor::ChooseWidths(const CPackSymbolModel::TRankCounts& counts)
{
    auto sumRanks = [&counts](int from, int size) {
        int64_t sum = 0;
        for (int r = from; r < from + size && r < SYMBOL_COUNT; ++r)
            sum += counts[r];
        return sum;
    };
    int64_t total = sumRanks(0, SYMBOL_COUNT);
    std::vector<uint8_t> widths;
    auto insert = [&widths](int w) { widths.insert(std::upper_bound(widths.begin(), widths.end(), w), static_cast<uint8_t>(w)); };

    int given = 0;       // ranks given to groups so far
    int64_t gained = 0;  // count sum given so far
    for (int left = GROUP_COUNT; left > 2; --left)
    {
        const int64_t target = (total - gained) / left;
        int prevSize = 0;
        int64_t prevSum = 0;
        int width = 0;
        int64_t sum = 0;
        for (int i = 0;; ++i)
        {
            int size = 1 << i;
            bool last = false;
            if (size + prevSize + given > SYMBOL_COUNT)
            {
                size = std::max(0, SYMBOL_COUNT - given);
                last = true;
            }
            sum = sumRanks(given, size);
            width = i;
            if (last || i == MAX_GROUP_WIDTH || sum > target)
            {
                if (i > 0 && std::abs(prevSum - target) <= std::abs(sum - target))
                {
                    width = i - 1;
                    sum = prevSum;
                }
                break;
            }
            prevSize = size;
            prevSum = sum;
        }
        insert(width);
        gained += sum;
        given += 1 << width;
    }

    // The last two groups: the split of the remaining ranks that costs the fewest bits.
    const int64_t rest = sumRanks(given, SYMBOL_COUNT);
    int bestJ = 0, bestK = 0;
    int64_t bestCost = INT64_MAX;
    for (int j = 0, prevSize = 0; (1 << j) + prevSize + given < SYMBOL_COUNT + 1; prevSize = 1 << j, ++j)
    {
        const int64_t head = sumRanks(given, 1 << j);
        const int after = SYMBOL_COUNT - given - (1 << j);
        const int k = after <= 1 ? 0 : std::bit_width(static_cast<unsigned>(after - 1));
        if (j > MAX_GROUP_WIDTH || k > MAX_GROUP_WIDTH)
            continue;
        const int64_t cost = (rest - head) * k + head * j;
        if (cost >= bestCost)
            break;
        bestCost = cost;
        bestJ = j;
        bestK = k;
    }
    insert(bestJ);
    insert(bestK);

    CPackSymbolModel::TWidths result;
    std::copy(widths.begin(), widths.end(), result.begin());
    // The format needs every rank reachable: widen from the last group on.
    auto covered = [&result] {
        int n = 0;
        for (uint8_t w : result)
            n += 1 << w;
        return n;
    };
    while (covered() < SYMBOL_COUNT)
    {
        int g = GROUP_COUNT - 1;
        while (result[g] == MAX_GROUP_WIDTH)
            --g;
        ++result[g];
    }
    return result;
}

void CPackCompressor::Rebuild(CPackBitWriter& writer)
{
    m_Model.Count(SYMBOL_REBUILD);
    writer.Put(m_aCode[SYMBOL_REBUILD], m_aCodeLength[SYMBOL_REBUILD]);
    const CPackSymbolModel::TWidths widths = ChooseWidths(m_Model.RankAndHalve());
    int previous = 0;
    for (uint8_t w : widths)
    {
        // Unary: (w - previous) zero bits, then a one bit.
        writer.Put(1, w - previous + 1);
        previous = w;
    }
    m_Model.SetWidths(widths);
    BuildCodeTable();
    m_iCountdown = REBUILD_INTERVAL;
}

void CPackCompressor::EmitSymbol(CPackBitWriter& writer, int symbol)
{
    if (--m_iCountdown <= 0)
        Rebuild(writer);
    m_Model.Count(symbol);
    writer.Put(m_aCode[symbol], m_aCodeLength[symbol]);
}

void CPackCompressor::EmitLiterals(CPackBitWriter& writer, uint32_t from, uint32_t to)
{
    for (uint32_t i = from; i < to; ++i)
        EmitSymbol(writer, m_aBuffer[i]);
}

void CPackCompressor::EmitMatch(CPackBitWriter& writer, const SMatch& match)
{
    const int length = static_cast<int>(match.m_uLength);
    int lengthClass = length - MIN_MATCH;
    if (lengthClass >= 8)
        lengthClass = 7 + std::bit_width(static_cast<unsigned>(length - 10)) - 1;
    EmitSymbol(writer, FIRST_LENGTH_SYMBOL + lengthClass);
    if (int extra = LengthExtraBits(lengthClass))
        writer.Put(static_cast<uint32_t>(length - LengthBase(lengthClass)), extra);

    const uint32_t high = match.m_uDistance >> DISTANCE_LOW_BITS;
    const int distanceClass = std::bit_width(high);
    const int highBits = distanceClass >= 2 ? distanceClass - 1 : 0;
    const uint32_t base = distanceClass == 0 ? 0 : 1u << (distanceClass - 1);
    writer.Put(static_cast<uint32_t>(distanceClass), DISTANCE_CLASS_BITS);
    writer.Put(match.m_uDistance - (base << DISTANCE_LOW_BITS), highBits + DISTANCE_LOW_BITS);
}

// Enters the positions from..to-1 of a match, as if one after the other.
// Nothing is looked up in between, so an entry that a later one of the same
// five bytes overwrites can be left out: inside the match every position
// repeats the one a distance before, and in runs of one to four byte wide
// cells the bytes recur a cell later.
void CPackCompressor::InsertHashes(uint32_t from, uint32_t to, const SMatch& match, uint32_t matchEnd)
{
    if (from >= to)
        return;
    const uint32_t lastRepeat = std::min(to - 1, matchEnd - HASH_BYTES);
    if (lastRepeat + 1 >= from + match.m_uDistance)
        from = lastRepeat + 1 - match.m_uDistance;
    const uint8_t* const buffer = m_aBuffer.data();
    uint32_t pos = from;
    for (; pos + 12 <= to; pos += 8)
    {
        if (RecursAfter(buffer + pos, 1) || RecursAfter(buffer + pos, 2) || RecursAfter(buffer + pos, 4))
            continue;
        uint32_t h = PackHash::FromLoad(PackHash::Load8(buffer + pos));
        m_aHash[PackHash::Slot(h)] = WindowPosition(pos);
        for (uint32_t p = pos + 1; p < pos + 8; ++p)
        {
            h = PackHash::Roll(h, buffer[p - 1], buffer[p + HASH_BYTES - 1]);
            m_aHash[PackHash::Slot(h)] = WindowPosition(p);
        }
    }
    for (; pos < to; ++pos)
        m_aHash[HashSlot(buffer + pos)] = WindowPosition(pos);
}

CPackCompressor::SMatch CPackCompressor::FindMatch(uint32_t pos, uint32_t end)
{
    uint16_t& slot = m_aHash[HashSlot(&m_aBuffer[pos])];
    const uint16_t candidate = slot;
    const uint16_t here = WindowPosition(pos);
    slot = here;
    SMatch match;
    if (candidate == HASH_EMPTY || candidate == here)
        return match;
    const uint32_t distance = static_cast<uint16_t>(here - candidate);
    if (distance > pos)  // before the bytes we still hold
        return match;
    const uint32_t limit = std::min<uint32_t>(end - pos, MAX_MATCH);
    match.m_uLength = CommonLength(&m_aBuffer[pos - distance], &m_aBuffer[pos], limit);
    match.m_uDistance = distance;
    return match;
}

uint32_t CPackCompressor::PackBlock(uint8_t* pOutput, uint32_t outputCapacity, const uint8_t* pInput, uint32_t inputSize)
{
    // Keep the last window's worth of the stream before the new block.
    const uint32_t held = m_aBuffer.empty() ? 0 : static_cast<uint32_t>(m_aBuffer.size()) - LOAD_PADDING;
    const uint32_t history = std::min<uint32_t>(held, MAX_DISTANCE);
    m_aBuffer.erase(m_aBuffer.begin(), m_aBuffer.begin() + (held - history));
    m_aBuffer.resize(history);
    m_aBuffer.reserve(size_t(history) + inputSize + LOAD_PADDING);
    m_uBufferBase = m_uAppended - history;
    m_aBuffer.insert(m_aBuffer.end(), pInput, pInput + inputSize);
    m_aBuffer.resize(m_aBuffer.size() + LOAD_PADDING);

    CPackBitWriter writer(pOutput, outputCapacity);
    const uint32_t end = history + inputSize;
    uint32_t pos = history;
    uint32_t literalStart = pos;
    while (pos + HASH_BYTES <= end)
    {
        SMatch match = FindMatch(pos, end);
        if (match.m_uLength < MIN_MATCH)
        {
            ++pos;
            if (pos - literalStart > MAX_LITERAL_RUN)
            {
                EmitLiterals(writer, literalStart, pos - MAX_LITERAL_RUN);
                literalStart = pos - MAX_LITERAL_RUN;
            }
            continue;
        }
        uint32_t start = pos;
        uint32_t hashed = pos + 1;  // first position not yet in the hash table
        // One-step lazy choice: a longer match one byte later wins.
        if (pos + 1 + HASH_BYTES <= end && match.m_uLength < MAX_MATCH)
        {
            SMatch next = FindMatch(pos + 1, end);
            hashed = pos + 2;
            if (next.m_uLength > match.m_uLength)
            {
                match = next;
                start = pos + 1;
            }
        }
        // Extend backwards over pending literals where the bytes agree.
        while (start > literalStart && match.m_uLength < MAX_MATCH && start > match.m_uDistance &&
               m_aBuffer[start - 1] == m_aBuffer[start - 1 - match.m_uDistance])
        {
            --start;
            ++match.m_uLength;
        }
        EmitLiterals(writer, literalStart, start);
        EmitMatch(writer, match);
        const uint32_t matchEnd = start + match.m_uLength;
        InsertHashes(std::max(start + 1, hashed), std::min(matchEnd, end + 1 - HASH_BYTES), match, matchEnd);
        pos = matchEnd;
        literalStart = pos;
    }
    EmitLiterals(writer, literalStart, end);
    EmitSymbol(writer, SYMBOL_END_OF_BLOCK);
    writer.Flush();
    m_uAppended += inputSize;
    return writer.GetLength();
}

CPackCompressor* CreatePackCompressor()
{
    try
    {
        return new CPackCompressor();
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}

void FreePackCompressor(CPackCompressor* pCompressor)
{
    delete pCompressor;
}

uint32_t PackBlock(CPackCompressor* pCompressor, uint8_t* pOutput, uint32_t outputCapacity, const uint8_t* pInput,
                   uint32_t inputSize)
{
    return pCompressor->PackBlock(pOutput, outputCapacity, pInput, inputSize);
}

uint32_t PackPayload(uint8_t* pOutput, uint32_t outputCapacity, const uint8_t* pInput, uint32_t inputSize)
{
    TPackCompressorPtr compressor(CreatePackCompressor());
    if (!compressor)
        throw std::bad_alloc();
    uint32_t packed = 0;
    for (uint32_t done = 0; done < inputSize;)
    {
        const uint32_t block = std::min(inputSize - done, PACK_BLOCK_SIZE);
        packed += compressor->PackBlock(pOutput + packed, outputCapacity - packed, pInput + done, block);
        done += block;
    }
    return packed;
}
