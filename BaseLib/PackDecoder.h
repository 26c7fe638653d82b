#pragma once
// The block decoder: mirrors the compressor's code rebuilds from its own
// counts and copies matches from its window. It keeps its state from block
// to block of one stream.

#include "BaseLib/PackSymbolModel.h"

#include <cstdint>
#include <vector>

class CPackDecoder
{
public:
    CPackDecoder();

    // See UnpackBlocks in PackCodec.h.
    bool UnpackBlock(uint8_t* pOutput, uint32_t& outputRemaining, const uint8_t* pInput, uint32_t& inputRemaining);

private:
    class CBitReader;

    bool ReadWidths(CBitReader& reader);
    // Fills the lookup from the next 12 bits of the stream to the code
    // they start with; codes are 4 to 12 bits long.
    void BuildDecodeTable();
    void AppendToWindow(const uint8_t* pData, uint32_t count);

    CPackSymbolModel m_Model;
    // Per 12-bit prefix: symbol in the low 9 bits (NO_SYMBOL for a rank
    // beyond the symbols), code length above them.
    std::vector<uint16_t> m_aDecodeTable;
    std::vector<uint8_t> m_aWindow;  // ring of the last 65536 bytes, zero-filled at creation
    uint32_t m_uAppended = 0;        // bytes of the stream so far
};
