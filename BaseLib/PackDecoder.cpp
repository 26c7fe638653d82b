#include "BaseLib/PackDecoder.h"

#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/PackCodec.h"

#include <algorithm>
#include <cstring>
#include <new>

using namespace PackFormat;

// Reads bits most significant first. The bits held stand at the top of the
// buffer, the next one in bit 63 and zeros below the last, so a peek is one
// shift and taking bits another. Bytes are taken ahead of need, but a block
// ends on a byte boundary, so the whole bytes left in the buffer at its end
// are handed back (GetConsumed).
class CPackDecoder::CBitReader
{
public:
    CBitReader(const uint8_t* pInput, uint32_t size) : m_pStart(pInput), m_pIn(pInput), m_pEnd(pInput + size) {}

    // Tops the buffer up to at least 56 bits where input remains.
    void Refill()
    {
        if (m_pEnd - m_pIn >= 8)
        {
            const int take = (63 - m_iBits) >> 3;
            if (take == 0)
                return;
            uint64_t word;
            std::memcpy(&word, m_pIn, 8);
            word = __builtin_bswap64(word) & ~(~uint64_t(0) >> (take * 8));
            m_uBuffer |= word >> m_iBits;
            m_pIn += take;
            m_iBits += take * 8;
            return;
        }
        while (m_iBits <= 56 && m_pIn != m_pEnd)
        {
            m_uBuffer |= uint64_t(*m_pIn++) << (56 - m_iBits);
            m_iBits += 8;
        }
    }
    int GetBits() const { return m_iBits; }
    // The next 12 bits, padded with zeros where fewer are left.
    uint32_t Peek12() const { return static_cast<uint32_t>(m_uBuffer >> 52); }
    void Skip(int count)
    {
        m_uBuffer <<= count;
        m_iBits -= count;
    }
    bool Has(int count) const { return m_iBits >= count; }
    // Takes count bits (1 to 32) that Has confirmed.
    uint32_t Take(int count)
    {
        const uint32_t value = static_cast<uint32_t>(m_uBuffer >> (64 - count));
        Skip(count);
        return value;
    }
    bool Get(int count, uint32_t& value)
    {
        Refill();
        if (!Has(count))
            return false;
        value = Take(count);
        return true;
    }
    uint32_t GetConsumed() const { return static_cast<uint32_t>(m_pIn - m_pStart) - static_cast<uint32_t>(m_iBits / 8); }

private:
    const uint8_t* m_pStart;
    const uint8_t* m_pIn;
    const uint8_t* m_pEnd;
    uint64_t m_uBuffer = 0;
    int m_iBits = 0;
};

namespace
{
constexpr int PEEK_BITS = GROUP_BITS + MAX_GROUP_WIDTH;
constexpr uint16_t NO_SYMBOL = 0x1FF;
constexpr int SYMBOL_MASK = 0x1FF;
constexpr int LENGTH_SHIFT = 9;
constexpr int MAX_MATCH_EXTRA_BITS = 26;

// Copies length bytes from distance bytes back; room is the output space
// from out on, at least length.
void CopyMatch(uint8_t* out, uint32_t distance, uint32_t length, uint32_t room)
{
    const uint8_t* from = out - distance;
    if (distance >= 8 && room >= length + 8)
    {
        // Eight bytes at a time: each read lies in bytes already written,
        // and the up to seven bytes written past the match stay inside the
        // output space (later output overwrites them).
        for (uint32_t i = 0; i < length; i += 8)
        {
            uint64_t word;
            std::memcpy(&word, from + i, 8);
            std::memcpy(out + i, &word, 8);
        }
        return;
    }
    if (distance == 1)
    {
        std::memset(out, from[0], length);
        return;
    }
    for (uint32_t step = distance; length > 0; step *= 2)
    {
        const uint32_t n = std::min(length, step);
        std::memcpy(out, out - step, n);
        out += n;
        length -= n;
    }
}
}  // namespace

CPackDecoder::CPackDecoder() : m_aDecodeTable(1u << PEEK_BITS), m_aWindow(WINDOW_SIZE, 0)
{
    BuildDecodeTable();
}

void CPackDecoder::BuildDecodeTable()
{
    for (int group = 0; group < GROUP_COUNT; ++group)
    {
        const int width = m_Model.GetWidth(group);
        const int length = GROUP_BITS + width;
        for (int index = 0; index < (1 << width); ++index)
        {
            const int rank = m_Model.GetFirstRank(group) + index;
            const uint16_t symbol = rank < SYMBOL_COUNT ? static_cast<uint16_t>(m_Model.GetSymbolAtRank(rank)) : NO_SYMBOL;
            const uint16_t entry = static_cast<uint16_t>(symbol | length << LENGTH_SHIFT);
            const uint32_t first = static_cast<uint32_t>((group << width) | index) << (PEEK_BITS - length);
            std::fill_n(&m_aDecodeTable[first], 1u << (PEEK_BITS - length), entry);
        }
    }
}

// Inlined into the block loop, so that the reader's buffer and bit count
// stay in registers there rather than in memory.
__attribute__((always_inline)) inline bool CPackDecoder::ReadWidths(CBitReader& reader)
{
    CPackSymbolModel::TWidths widths;
    int width = 0;
    for (uint8_t& w : widths)
    {
        for (;;)
        {
            uint32_t bit;
            if (!reader.Get(1, bit))
                return false;
            if (bit)
                break;
            if (++width > MAX_GROUP_WIDTH)
                return false;
        }
        w = static_cast<uint8_t>(width);
    }
    m_Model.SetWidths(widths);
    return true;
}

void CPackDecoder::AppendToWindow(const uint8_t* pData, uint32_t count)
{
    if (count == 0)
        return;
    if (count > WINDOW_SIZE)
    {
        pData += count - WINDOW_SIZE;
        m_uAppended += count - WINDOW_SIZE;
        count = WINDOW_SIZE;
    }
    const uint32_t at = m_uAppended & WINDOW_MASK;
    const uint32_t first = std::min(count, WINDOW_SIZE - at);
    std::memcpy(&m_aWindow[at], pData, first);
    std::memcpy(&m_aWindow[0], pData + first, count - first);
    m_uAppended += count;
}

bool CPackDecoder::UnpackBlock(uint8_t* pOutput, uint32_t& outputRemaining, const uint8_t* pInput, uint32_t& inputRemaining)
{
    CBitReader reader(pInput, inputRemaining);
    uint8_t* out = pOutput;
    uint8_t* const outEnd = pOutput + outputRemaining;
    for (;;)
    {
        // Up to four symbols from one refill: it leaves at least 56 bits
        // while input remains, and each code takes at most 12, so each peek
        // still sees the whole of its code. A run of literals leaves the
        // inner loop only every fourth symbol.
        reader.Refill();
        int symbol = 0;
        for (int n = 0; n < 4; ++n)
        {
            const uint16_t entry = m_aDecodeTable[reader.Peek12()];
            const int length = entry >> LENGTH_SHIFT;
            symbol = entry & SYMBOL_MASK;
            if (length > reader.GetBits() || symbol == NO_SYMBOL)
                return false;
            reader.Skip(length);
            m_Model.Count(symbol);
            if (symbol >= FIRST_LENGTH_SYMBOL)
                break;
            if (out == outEnd)
                return false;
            *out++ = static_cast<uint8_t>(symbol);
        }
        if (symbol < FIRST_LENGTH_SYMBOL)
            continue;
        if (symbol == SYMBOL_END_OF_BLOCK)
            break;
        if (symbol == SYMBOL_REBUILD)
        {
            m_Model.RankAndHalve();
            if (!ReadWidths(reader))
                return false;
            BuildDecodeTable();
            continue;
        }

        // A match's extra bits: up to 26 (8 of the length, 3 of the distance
        // class, 15 of the distance), topped up when fewer are held.
        if (!reader.Has(MAX_MATCH_EXTRA_BITS))
            reader.Refill();
        const int lengthClass = symbol - FIRST_LENGTH_SYMBOL;
        uint32_t matchLength = static_cast<uint32_t>(LengthBase(lengthClass));
        if (const int extra = LengthExtraBits(lengthClass))
        {
            if (!reader.Has(extra))
                return false;
            matchLength += reader.Take(extra);
        }
        if (!reader.Has(DISTANCE_CLASS_BITS))
            return false;
        const int distanceClass = static_cast<int>(reader.Take(DISTANCE_CLASS_BITS));
        const int highBits = distanceClass >= 2 ? distanceClass - 1 : 0;
        const uint32_t base = distanceClass == 0 ? 0 : 1u << (distanceClass - 1);
        if (!reader.Has(highBits + DISTANCE_LOW_BITS))
            return false;
        const uint32_t distance = (base << DISTANCE_LOW_BITS) + reader.Take(highBits + DISTANCE_LOW_BITS);

        const uint32_t produced = static_cast<uint32_t>(out - pOutput);
        if (distance == 0 || distance > m_uAppended + produced || matchLength > static_cast<uint32_t>(outEnd - out))
            return false;
        if (distance > produced)
        {
            // The first bytes come from earlier blocks, kept in the window.
            const uint32_t back = distance - produced;
            const uint32_t fromWindow = std::min(matchLength, back);
            uint32_t at = (m_uAppended - back) & WINDOW_MASK;
            for (uint32_t i = 0; i < fromWindow; ++i)
                *out++ = m_aWindow[at++ & WINDOW_MASK];
            matchLength -= fromWindow;
        }
        // The rest repeats output of this block; a match longer than its
        // distance repeats the last distance bytes.
        CopyMatch(out, distance, matchLength, static_cast<uint32_t>(outEnd - out));
        out += matchLength;
    }
    const uint32_t written = static_cast<uint32_t>(out - pOutput);
    AppendToWindow(pOutput, written);
    outputRemaining -= written;
    inputRemaining -= reader.GetConsumed();
    return true;
}

CPackDecoder* CreatePackDecoder()
{
    try
    {
        return new CPackDecoder();
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}

void FreePackDecoder(CPackDecoder* pDecoder)
{
    delete pDecoder;
}

bool UnpackBlocks(CPackDecoder* pDecoder, uint8_t* pOutput, uint32_t& outputRemaining, const uint8_t* pInput,
                  uint32_t& inputRemaining)
{
    return pDecoder->UnpackBlock(pOutput, outputRemaining, pInput, inputRemaining);
}

void UnpackPayload(uint8_t* pOutput, uint32_t unpackedSize, const uint8_t* pInput, uint32_t packedSize)
{
    TPackDecoderPtr decoder(CreatePackDecoder());
    if (!decoder)
        throw std::bad_alloc();
    uint32_t outLeft = unpackedSize;
    uint32_t inLeft = packedSize;
    while (inLeft > 0)
    {
        uint8_t* out = pOutput + (unpackedSize - outLeft);
        const uint8_t* in = pInput + (packedSize - inLeft);
        if (!decoder->UnpackBlock(out, outLeft, in, inLeft))
            throw CKZInvalidMapException();
    }
    if (outLeft != 0)
        throw CKZInvalidMapException();
}
