#include "BitText.h"

#include "BaseLib/Adler32.h"
#include "BaseLib/KZInvalidMapException.h"
#include "BaseLib/PackCodec.h"
#include "BaseLib/PackCompressor.h"
#include "BaseLib/PackHash.h"
#include "BaseLib/PackSymbolModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include <random>
#include <string>
#include <vector>

namespace
{
using TBytes = std::vector<uint8_t>;

TBytes Pack(CPackCompressor* compressor, const TBytes& input)
{
    TBytes packed(GetMaxPackedSize(static_cast<uint32_t>(input.size())));
    packed.resize(PackBlock(compressor, packed.data(), static_cast<uint32_t>(packed.size()), input.data(),
                            static_cast<uint32_t>(input.size())));
    return packed;
}

TBytes PackWhole(const TBytes& input)
{
    TBytes packed(GetMaxPackedSize(static_cast<uint32_t>(input.size())));
    packed.resize(PackPayload(packed.data(), static_cast<uint32_t>(packed.size()), input.data(),
                              static_cast<uint32_t>(input.size())));
    return packed;
}

// Decodes one block; nullopt-like false when the decoder refuses it.
bool DecodeBlock(CPackDecoder* decoder, const TBytes& packed, TBytes& output, uint32_t capacity, uint32_t& used)
{
    output.assign(capacity, 0);
    uint32_t outLeft = capacity;
    uint32_t inLeft = static_cast<uint32_t>(packed.size());
    const bool ok = UnpackBlocks(decoder, output.data(), outLeft, packed.data(), inLeft);
    output.resize(capacity - outLeft);
    used = static_cast<uint32_t>(packed.size()) - inLeft;
    return ok;
}

TBytes RandomBytes(size_t n, uint32_t seed, int alphabet = 256)
{
    std::mt19937 rng(seed);
    TBytes bytes(n);
    for (uint8_t& b : bytes)
        b = static_cast<uint8_t>(rng() % alphabet);
    return bytes;
}

// Cells of a map layer: regions of one value with occasional objects.
TBytes MapLikeBytes(size_t n, uint32_t seed)
{
    std::mt19937 rng(seed);
    TBytes bytes(n);
    uint8_t value = 0;
    for (size_t i = 0; i < n; ++i)
    {
        if (rng() % 300 == 0)
            value = static_cast<uint8_t>(rng() % 16);
        bytes[i] = rng() % 97 == 0 ? static_cast<uint8_t>(rng()) : value;
    }
    return bytes;
}
}  // namespace

TEST(PackCodecTest, InitialCodeGivesTheKnownBytes)
{
    struct SCase
    {
        const char* name;
        TBytes input;
        TBytes packed;
    };
    const SCase cases[] = {
        // The end symbol alone: group 15, index 29.
        {"empty block", {}, {0xFE, 0x80}},
        // Literal 0 (group 2, index 4), then the end symbol.
        {"one zero byte", {0x00}, FromBits("0010 100 1111 11101")},
        // Literal 32 (rank 17: group 2, index 5), literal 255 (rank 19: group 2, index 7).
        {"blank and 255", {0x20, 0xFF}, FromBits("0010 101 0010 111 1111 11101")},
        // Four equal bytes are four literals (7: rank 26, group 3, index 6).
        {"four equal bytes", {7, 7, 7, 7}, FromBits("0011 0110 0011 0110 0011 0110 0011 0110 1111 11101")},
        // A run of 1000: literal 'x' (rank 137: group 10, index 5), then two
        // matches at distance 1 of class 271 (rank 15: group 2, index 3) with
        // 521 and 478 bytes (extra 255 and 212), then the end symbol.
        {"run of 1000", TBytes(1000, 'x'),
         FromBits("1010 0101  0010 011 11111111 000 000000001  0010 011 11010100 000 000000001  1111 11101")},
    };
    for (const SCase& c : cases)
    {
        TPackCompressorPtr compressor(CreatePackCompressor());
        EXPECT_EQ(Pack(compressor.get(), c.input), c.packed) << c.name;
        TPackDecoderPtr decoder(CreatePackDecoder());
        TBytes output;
        uint32_t used = 0;
        ASSERT_TRUE(DecodeBlock(decoder.get(), c.packed, output, static_cast<uint32_t>(c.input.size()), used))
            << c.name;
        EXPECT_EQ(output, c.input) << c.name;
        EXPECT_EQ(used, c.packed.size()) << c.name;
    }
}

// The code of a byte under the initial code, written out from the initial
// rank order (length classes, then 0, 32, 48, 255, then the other bytes)
// and the initial group widths.
static std::string InitialLiteralCode(uint8_t byte)
{
    int rank = 16;
    const int first[] = {0, 32, 48, 255};
    for (int i = 0; i < 4; ++i)
        if (byte == first[i])
            rank += i;
    if (byte != 0 && byte != 32 && byte != 48 && byte != 255)
        rank = 20 + (byte - 1) - (byte > 32) - (byte > 48);
    const int widths[16] = {2, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 5, 5, 5};
    int group = 0, start = 0;
    while (rank >= start + (1 << widths[group]))
        start += 1 << widths[group++];
    std::string code;
    for (int b = 3; b >= 0; --b)
        code += (group >> b & 1) ? '1' : '0';
    for (int b = widths[group] - 1; b >= 0; --b)
        code += ((rank - start) >> b & 1) ? '1' : '0';
    return code;
}

static std::string ToBits(const TBytes& bytes)
{
    std::string bits;
    for (uint8_t b : bytes)
        for (int i = 7; i >= 0; --i)
            bits += (b >> i & 1) ? '1' : '0';
    return bits;
}

TEST(PackCodecTest, The4096thSymbolFollowsARebuild)
{
    // 4095 random bytes are 4095 literals; the end symbol is the 4096th
    // symbol, so the rebuild symbol (group 15, index 28) comes first.
    const TBytes input = RandomBytes(4095, 15);
    TPackCompressorPtr compressor(CreatePackCompressor());
    const std::string bits = ToBits(Pack(compressor.get(), input));
    std::string literals;
    for (uint8_t b : input)
        literals += InitialLiteralCode(b);
    ASSERT_GT(bits.size(), literals.size() + 9);
    EXPECT_EQ(bits.substr(0, literals.size()), literals);
    EXPECT_EQ(bits.substr(literals.size(), 9), "111111100");
}

TEST(PackCodecTest, RebuildRanksByHalvedCountThenBySymbolDescending)
{
    // Stored streams depend on the rank order a rebuild makes, and encoder
    // and decoder share that rule, so it is pinned here by a hand-built
    // stream. A and B (initial codes: group 6, index 14 and 15) are read 2
    // and 3 times, then a rebuild: B, A, 272 (count 1), then the unseen
    // symbols from 273 down. Its widths 0, 0, 0, 8, ... give ranks 0, 1, 2
    // the 4-bit codes 0000, 0001, 0010. The second rebuild (rank 2: 0010)
    // sees A and B halved to 1 and 272 at 1: all equal, so 272, B, A by
    // symbol descending, then 273 first of the unseen (group 3, index 0).
    // Without the halving rank 1 would be A; with ascending ties it would be B
    // and rank 2 the rebuild symbol.
    const std::string widths = "1 1 1 000000001 111111111111";
    const TBytes packed = FromBits("01101110 01101110 01101111 01101111 01101111 111111100 " + widths + " 0010 " +
                                   widths + " 0001 0010 0011 00000000");
    TPackDecoderPtr decoder(CreatePackDecoder());
    TBytes output;
    uint32_t used = 0;
    ASSERT_TRUE(DecodeBlock(decoder.get(), packed, output, 16, used));
    EXPECT_EQ(std::string(output.begin(), output.end()), "AABBBBA");
    EXPECT_EQ(used, packed.size());
}

TEST(PackCodecTest, RebuildRanksAsAFullSortOfTheCounts)
{
    // Counts small and large (past one byte, and past 32,767 where they
    // wrap to negative), with many ties, through several rebuilds: the
    // ranks and the counts returned are those of sorting every symbol by
    // its 16-bit count, then by symbol, both descending.
    using namespace PackFormat;
    CPackSymbolModel model;
    std::array<int16_t, SYMBOL_COUNT> counts{};
    std::mt19937 random(49);
    const int maxima[] = {3, 40, 700, 5000, 40000, 2};
    for (const int most : maxima)
    {
        for (int i = 0; i < 120; ++i)
        {
            const int symbol = static_cast<int>(random() % SYMBOL_COUNT);
            const int times = static_cast<int>(random() % static_cast<uint32_t>(most + 1));
            for (int t = 0; t < times; ++t)
                model.Count(symbol);
            counts[symbol] = static_cast<int16_t>(counts[symbol] + times);
        }
        std::array<int, SYMBOL_COUNT> expected;
        for (int s = 0; s < SYMBOL_COUNT; ++s)
            expected[s] = s;
        std::sort(expected.begin(), expected.end(), [&counts](int a, int b) {
            return counts[a] != counts[b] ? counts[a] > counts[b] : a > b;
        });
        const CPackSymbolModel::TRankCounts ranked = model.RankAndHalve();
        for (int r = 0; r < SYMBOL_COUNT; ++r)
        {
            ASSERT_EQ(model.GetSymbolAtRank(r), expected[r]) << "rank " << r << " after counts up to " << most;
            ASSERT_EQ(ranked[r], counts[expected[r]]) << "rank " << r;
        }
        for (int16_t& c : counts)
            c = static_cast<int16_t>(c >> 1);
    }
}

TEST(PackCodecTest, MaxPackedSize)
{
    EXPECT_EQ(GetMaxPackedSize(0), 32u);
    EXPECT_EQ(GetMaxPackedSize(1), 33u);
    EXPECT_EQ(GetMaxPackedSize(4000000), 6000032u);
}

TEST(PackCodecTest, RoundTripsAcrossInputKinds)
{
    struct SCase
    {
        const char* name;
        TBytes input;
    };
    std::string text;
    while (text.size() < 300000)
        text += "Der Holzfaeller faellt Baeume; the woodcutter fells trees near the river. ";
    const SCase cases[] = {
        {"four bytes", {1, 2, 3, 4}},
        {"run of 1000", TBytes(1000, 'x')},
        {"random", RandomBytes(200000, 7)},
        {"small alphabet", RandomBytes(200000, 8, 3)},
        {"text", TBytes(text.begin(), text.end())},
        {"map layer", MapLikeBytes(300000, 9)},
        // Distances up to the whole window: a random 65535-byte pattern repeated.
        {"far matches", [] {
             TBytes pattern = RandomBytes(65535, 10);
             TBytes b = pattern;
             b.insert(b.end(), pattern.begin(), pattern.end());
             return b;
         }()},
    };
    for (const SCase& c : cases)
    {
        const TBytes packed = PackWhole(c.input);
        TBytes output(c.input.size());
        ASSERT_NO_THROW(UnpackPayload(output.data(), static_cast<uint32_t>(output.size()), packed.data(),
                                      static_cast<uint32_t>(packed.size())))
            << c.name;
        EXPECT_EQ(output, c.input) << c.name;
        EXPECT_LE(packed.size(), GetMaxPackedSize(static_cast<uint32_t>(c.input.size()))) << c.name;
    }
}

TEST(PackCodecTest, NineMillionBytesSpanThreeBlocks)
{
    const TBytes input = MapLikeBytes(9000000, 11);
    TPackCompressorPtr compressor(CreatePackCompressor());
    TPackDecoderPtr decoder(CreatePackDecoder());
    TBytes output(input.size());
    uint8_t* out = output.data();
    uint32_t outLeft = static_cast<uint32_t>(output.size());
    int blocks = 0;
    for (size_t done = 0; done < input.size(); ++blocks)
    {
        const uint32_t n = static_cast<uint32_t>(std::min<size_t>(input.size() - done, PACK_BLOCK_SIZE));
        TBytes packed(GetMaxPackedSize(n));
        packed.resize(PackBlock(compressor.get(), packed.data(), static_cast<uint32_t>(packed.size()),
                                input.data() + done, n));
        uint32_t inLeft = static_cast<uint32_t>(packed.size());
        const uint32_t before = outLeft;
        ASSERT_TRUE(UnpackBlocks(decoder.get(), out, outLeft, packed.data(), inLeft));
        EXPECT_EQ(inLeft, 0u);
        EXPECT_EQ(before - outLeft, n);
        out += n;
        done += n;
    }
    EXPECT_EQ(blocks, 3);
    EXPECT_EQ(output, input);
}

TEST(PackCodecTest, BlocksOfOneStreamNeedOneDecoder)
{
    // The second block repeats the first, so it is made of matches into the
    // first block's data: a fresh decoder cannot read it.
    const TBytes data = RandomBytes(5000, 12);
    TPackCompressorPtr compressor(CreatePackCompressor());
    const TBytes first = Pack(compressor.get(), data);
    const TBytes second = Pack(compressor.get(), data);
    EXPECT_LT(second.size(), first.size() / 10);

    TPackDecoderPtr decoder(CreatePackDecoder());
    TBytes output;
    uint32_t used = 0;
    ASSERT_TRUE(DecodeBlock(decoder.get(), first, output, 5000, used));
    ASSERT_TRUE(DecodeBlock(decoder.get(), second, output, 5000, used));
    EXPECT_EQ(output, data);

    TPackDecoderPtr fresh(CreatePackDecoder());
    EXPECT_FALSE(DecodeBlock(fresh.get(), second, output, 5000, used));
}

TEST(PackCodecTest, CodeRebuildsCarryOverBlocks)
{
    // Skewed statistics that change between blocks force many rebuilds,
    // some of them in the middle of a block and some across blocks.
    TPackCompressorPtr compressor(CreatePackCompressor());
    TPackDecoderPtr decoder(CreatePackDecoder());
    for (uint32_t seed = 1; seed <= 6; ++seed)
    {
        const TBytes data = RandomBytes(3000 + seed * 1500, seed, 2 + static_cast<int>(seed * 40));
        const TBytes packed = Pack(compressor.get(), data);
        TBytes output;
        uint32_t used = 0;
        ASSERT_TRUE(DecodeBlock(decoder.get(), packed, output, static_cast<uint32_t>(data.size()), used)) << seed;
        EXPECT_EQ(output, data) << seed;
        EXPECT_EQ(used, packed.size()) << seed;
    }
}

TEST(PackCodecTest, ChosenWidthsAreAlwaysValid)
{
    const std::vector<CPackSymbolModel::TRankCounts> inputs = [] {
        std::vector<CPackSymbolModel::TRankCounts> v;
        CPackSymbolModel::TRankCounts zero{}, flat{}, steep{}, one{};
        flat.fill(15);
        for (int r = 0; r < 274; ++r)
            steep[r] = 4096 >> std::min(r, 12);
        one[0] = 4096;
        v = {zero, flat, steep, one};
        return v;
    }();
    for (const auto& counts : inputs)
    {
        const CPackSymbolModel::TWidths widths = CPackCompressor::ChooseWidths(counts);
        int covered = 0;
        for (int g = 0; g < 16; ++g)
        {
            EXPECT_LE(widths[g], 8);
            if (g > 0)
            {
                EXPECT_GE(widths[g], widths[g - 1]);
            }
            covered += 1 << widths[g];
        }
        EXPECT_GE(covered, 274);
    }
}

TEST(PackCodecTest, DecoderRefusesMalformedStreams)
{
    struct SCase
    {
        const char* name;
        TBytes packed;
        uint32_t capacity;
    };
    const TBytes valid = FromBits("0010 100 1111 11101");
    const SCase cases[] = {
        {"no input", {}, 16},
        {"ends before the end symbol", {valid[0]}, 16},
        // Group 15, index 30: rank 274 does not exist.
        {"rank beyond the symbols", FromBits("1111 11110"), 16},
        // A rebuild (group 15, index 28) whose first width counts nine zero bits.
        {"group width beyond 8", FromBits("1111 11100 000000000 1"), 16},
        // A rebuild whose widths never end.
        {"widths that never end", FromBits("1111 11100 0000 0000 0000 0000"), 16},
        // Match of length 4 (group 0, index 0), distance 1 at the very start.
        {"match before the stream start", FromBits("0000 00 000 000000001 1111 11101"), 16},
        // Distance 0 is no distance.
        {"distance zero", FromBits("0010 100 0000 00 000 000000000 1111 11101"), 16},
        // Only zero bits: matches of length 4 at distance 0, without end.
        {"zeros", TBytes(64, 0), 1024},
        {"literal past the output", valid, 0},
        // Literal 0, then a match of length 4 at distance 1, with room for 4 bytes only.
        {"match past the output", FromBits("0010 100 0000 00 000 000000001 1111 11101"), 4},
    };
    for (const SCase& c : cases)
    {
        TPackDecoderPtr decoder(CreatePackDecoder());
        TBytes output(c.capacity);
        uint32_t outLeft = c.capacity;
        uint32_t inLeft = static_cast<uint32_t>(c.packed.size());
        EXPECT_FALSE(UnpackBlocks(decoder.get(), output.data(), outLeft, c.packed.data(), inLeft)) << c.name;
        EXPECT_EQ(outLeft, c.capacity) << c.name;
        EXPECT_EQ(inLeft, c.packed.size()) << c.name;
    }
    // The same match with room for all five bytes is well formed.
    TPackDecoderPtr decoder(CreatePackDecoder());
    TBytes output;
    uint32_t used = 0;
    ASSERT_TRUE(DecodeBlock(decoder.get(), FromBits("0010 100 0000 00 000 000000001 1111 11101"), output, 5, used));
    EXPECT_EQ(output, TBytes(5, 0));
}

TEST(PackCodecTest, PayloadMustFillTheOutputExactly)
{
    const TBytes input = RandomBytes(1000, 13, 20);
    const TBytes packed = PackWhole(input);
    TBytes output(input.size() + 1);
    EXPECT_THROW(UnpackPayload(output.data(), static_cast<uint32_t>(input.size() + 1), packed.data(),
                               static_cast<uint32_t>(packed.size())),
                 CKZInvalidMapException);
    EXPECT_THROW(UnpackPayload(output.data(), static_cast<uint32_t>(input.size() - 1), packed.data(),
                               static_cast<uint32_t>(packed.size())),
                 CKZInvalidMapException);
    EXPECT_THROW(UnpackPayload(output.data(), static_cast<uint32_t>(input.size()), packed.data(),
                               static_cast<uint32_t>(packed.size() - 1)),
                 CKZInvalidMapException);
    // An empty payload is an empty chunk.
    EXPECT_NO_THROW(UnpackPayload(output.data(), 0, nullptr, 0));
}

TEST(PackCodecTest, PackBlockChecksItsOutputCapacity)
{
    const TBytes input = RandomBytes(1000, 14);
    TPackCompressorPtr compressor(CreatePackCompressor());
    TBytes small(100, 0xAA);
    EXPECT_THROW(PackBlock(compressor.get(), small.data(), 99, input.data(), 1000), CKZInvalidMapException);
    EXPECT_EQ(small[99], 0xAA);
    TPackCompressorPtr other(CreatePackCompressor());
    TBytes none(1, 0xAA);
    EXPECT_THROW(PackBlock(other.get(), none.data(), 0, nullptr, 0), CKZInvalidMapException);
    EXPECT_EQ(none[0], 0xAA);
}

namespace
{
// Cells several bytes wide, as the map's 16- and 32-bit layers store them:
// the value in the low byte, smaller parts of it in the bytes above.
TBytes WideCells(size_t cells, int width, uint32_t seed)
{
    const TBytes values = MapLikeBytes(cells, seed);
    TBytes bytes;
    bytes.reserve(cells * width);
    for (uint8_t v : values)
        for (int b = 0; b < width; ++b)
            bytes.push_back(static_cast<uint8_t>(v >> b));
    return bytes;
}

// Rows of a map whose ground borders shift a little from row to row, so
// that most matches reach one row back.
TBytes MapRows(uint32_t width, uint32_t height, uint32_t seed)
{
    std::mt19937 rng(seed);
    TBytes bytes;
    for (uint32_t row = 0; row < height; ++row)
    {
        uint8_t ground = static_cast<uint8_t>(row / 50 % 7);
        for (uint32_t col = 0; col < width; ++col)
        {
            if ((col + row / 4) % 117 == 0)
                ground = static_cast<uint8_t>((ground + 1 + rng() % 3) % 12);
            bytes.push_back(rng() % 53 == 0 ? static_cast<uint8_t>(20 + rng() % 30) : ground);
        }
    }
    return bytes;
}

// Runs of one byte, from a few bytes to several matches long.
TBytes Runs(size_t n, uint32_t seed)
{
    std::mt19937 rng(seed);
    TBytes bytes;
    while (bytes.size() < n)
        bytes.insert(bytes.end(), 1 + rng() % 3000, static_cast<uint8_t>(rng() % 4));
    bytes.resize(n);
    return bytes;
}

struct SPackedDigest
{
    uint32_t m_uSize;
    uint32_t m_uAdler;
    bool operator==(const SPackedDigest&) const = default;
};

std::ostream& operator<<(std::ostream& stream, const SPackedDigest& d)
{
    return stream << "{" << d.m_uSize << ", 0x" << std::hex << d.m_uAdler << std::dec << "}";
}

SPackedDigest Digest(const TBytes& packed)
{
    return {static_cast<uint32_t>(packed.size()), Adler32(packed.data(), packed.size(), 1)};
}
}  // namespace

// Stored map files and saved games are compared byte for byte, so the
// compressor's search must keep giving exactly these packed streams.
TEST(PackCodecTest, PackedBytesStayAsStored)
{
    std::string text;
    for (uint32_t x = 5; text.size() < 400000;)
    {
        static const char* const words[] = {"the ", "settler ", "carries ", "wood ", "Holz ", "zum ", "Saegewerk ",
                                            "GOOD_WOOD, ", "1024\n", "tower "};
        x = x * 1812433253u + 1;
        text += words[(x >> 16) % 10];
    }
    struct SCase
    {
        const char* name;
        TBytes input;
        SPackedDigest digest;
    };
    const SCase cases[] = {
        {"map layer", MapLikeBytes(1 << 20, 21), {59651, 0xb07678}},
        {"map rows", MapRows(1024, 1024, 29), {99792, 0xc1d761d1}},
        {"16-bit cells", WideCells(1 << 19, 2, 22), {42648, 0xa92ec076}},
        {"32-bit cells", WideCells(1 << 18, 4, 23), {28005, 0x30d1a64a}},
        {"runs", Runs(1 << 20, 24), {8040, 0xd4608bec}},
        {"text", TBytes(text.begin(), text.end()), {80714, 0x3ccba23c}},
        {"small alphabet", RandomBytes(300000, 25, 3), {104628, 0x7c759f65}},
        {"random", RandomBytes(200000, 26), {203444, 0x955a8108}},
        {"three blocks", MapLikeBytes(9000000, 27), {495647, 0xd54e6642}},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(Digest(PackWhole(c.input)), c.digest) << c.name;

    // Blocks of one stream reach back into the ones before, across the window.
    TPackCompressorPtr compressor(CreatePackCompressor());
    TBytes stream;
    const TBytes layer = MapLikeBytes(400000, 28);
    size_t done = 0;
    for (size_t size : {70000u, 1u, 5u, 4u, 66000u, 200000u})
    {
        const TBytes block(layer.begin() + done, layer.begin() + done + size);
        const TBytes packed = Pack(compressor.get(), block);
        stream.insert(stream.end(), packed.begin(), packed.end());
        done += size;
    }
    EXPECT_EQ(Digest(stream), (SPackedDigest{19183, 0x2126c552})) << "blocks of one stream";
}

TEST(PackCodecTest, HashFormsAgree)
{
    const TBytes bytes = RandomBytes(4096 + 8, 31);
    uint32_t rolled = PackHash::FiveBytes(bytes.data());
    for (size_t p = 0; p < 4096; ++p)
    {
        if (p > 0)
            rolled = PackHash::Roll(rolled, bytes[p - 1], bytes[p + 4]);
        const uint32_t defined = PackHash::FiveBytes(&bytes[p]);
        ASSERT_EQ(rolled, defined) << p;
        ASSERT_EQ(PackHash::FromLoad(PackHash::Load8(&bytes[p])), defined) << p;
    }
    // The first byte's top bit is the one that wraps round.
    const uint8_t high[8] = {0x80, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(PackHash::FiveBytes(high), 1u);
    EXPECT_EQ(PackHash::FromLoad(PackHash::Load8(high)), 1u);
}
