#pragma once
// The block compressor: one-candidate hash search with a one-step lazy
// choice, symbols written with the adaptive group code. It keeps its
// window, counts and code from block to block of one stream.

#include "BaseLib/PackSymbolModel.h"

#include <array>
#include <cstdint>
#include <vector>

class CPackBitWriter;

class CPackCompressor
{
public:
    CPackCompressor();

    // Packs one block; throws CKZInvalidMapException when the output does not fit.
    uint32_t PackBlock(uint8_t* pOutput, uint32_t outputCapacity, const uint8_t* pInput, uint32_t inputSize);

    // The group widths the encoder would choose for these counts (in rank
    // order, before halving); always ascending, at most 8, covering all ranks.
    static CPackSymbolModel::TWidths ChooseWidths(const CPackSymbolModel::TRankCounts& counts);

private:
    struct SMatch
    {
        uint32_t m_uLength = 0;
        uint32_t m_uDistance = 0;
    };

    void EmitSymbol(CPackBitWriter& writer, int symbol);
    void EmitLiterals(CPackBitWriter& writer, uint32_t from, uint32_t to);
    void EmitMatch(CPackBitWriter& writer, const SMatch& match);
    void Rebuild(CPackBitWriter& writer);
    void BuildCodeTable();
    SMatch FindMatch(uint32_t pos, uint32_t end);
    void InsertHashes(uint32_t from, uint32_t to, const SMatch& match, uint32_t matchEnd);
    uint16_t WindowPosition(uint32_t index) const { return static_cast<uint16_t>(m_uBufferBase + index); }

    CPackSymbolModel m_Model;
    std::array<uint8_t, PackFormat::SYMBOL_COUNT> m_aCodeLength{};
    std::array<uint16_t, PackFormat::SYMBOL_COUNT> m_aCode{};
    int32_t m_iCountdown = PackFormat::REBUILD_INTERVAL;
    uint32_t m_uAppended = 0;                 // bytes of the stream so far
    std::vector<uint16_t> m_aHash;            // window position per hash slot, 0xFFFF empty
    // The last bytes of the stream (at most the window) followed by the
    // block being packed, so that matches are found in one flat buffer,
    // and a few zero bytes for loads that reach past the data.
    std::vector<uint8_t> m_aBuffer;
    uint32_t m_uBufferBase = 0;               // stream position of m_aBuffer[0]
};
