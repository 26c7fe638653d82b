#pragma once
// Who one player of the running game is: people, start position, the
// machine it sits at, its slot in the game description (whose low byte is
// also its colour), name and kind. A saved game keeps only the people and
// the slot; the rest comes from the game description again.

#include "BaseLib/IKZChunkObject.h"

#include <cstdint>
#include <string>

class CPlayerInfo : public IKZChunkObject
{
public:
    void Reset();
    // Reads the people (0..3) and the slot (0..8); other values are damage.
    void Load(IKZChunk& chunk) override;
    void Save(IKZChunk& chunk) override;

    int32_t m_iPeople = 0;
    int32_t m_iStartX = 0;
    int32_t m_iStartY = 0;
    uint32_t m_uNetAddress = 0;
    int32_t m_iMapPlayer = 0;
    std::u16string m_Name;
    int32_t m_iKind = 0;  // 1 human, 2 and 3 computer
    uint8_t m_byActive = 0;
};
