// The payloads of the map header chunks that the map-file reader library
// reads: players, setups, data checksums and the preview picture.
#include "tools/mapmaker/MapSource.h"

#include "BaseLib/LittleEndian.h"

#include <algorithm>

namespace
{
void PutU32(std::vector<uint8_t>& out, uint32_t v)
{
    out.resize(out.size() + 4);
    LittleEndian::Store32(out.data() + out.size() - 4, v);
}

// A name field of 33 bytes, zero-padded; the parser keeps names shorter.
void PutName(std::vector<uint8_t>& out, const std::string& name)
{
    const size_t at = out.size();
    out.resize(at + CMapSource::NAME_BYTES, 0);
    std::copy_n(name.begin(), std::min<size_t>(name.size(), CMapSource::NAME_BYTES - 1), out.begin() + long(at));
}

// A 5-6-5 colour per ground class, lightened by height; enough to tell
// water, grass, rock and sand apart in a lobby's preview.
uint16_t PreviewColour(uint8_t ground, uint8_t height)
{
    uint32_t r = 40, g = 140, b = 40;  // grass
    if (ground < 8)
        r = 20, g = 60, b = 200;  // water
    else if (ground >= 80)
        r = 120, g = 110, b = 100;  // rock
    else if (ground >= 48)
        r = 200, g = 180, b = 110;  // sand and the rest
    const uint32_t light = std::min<uint32_t>(height, 60);
    r = std::min<uint32_t>(255, r + light);
    g = std::min<uint32_t>(255, g + light);
    b = std::min<uint32_t>(255, b + light);
    return uint16_t((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}
}  // namespace

std::vector<uint8_t> CMapSource::GetPlayersChunk() const
{
    std::vector<uint8_t> out;
    for (uint32_t n = 1; n <= m_uPlayers; ++n)
    {
        const auto it = m_Players.find(int(n));
        const SPlayer player = it != m_Players.end() ? it->second : SPlayer{};
        PutU32(out, player.m_uPeople);
        PutU32(out, player.m_uStartX);
        PutU32(out, player.m_uStartY);
        PutName(out, player.m_Name);
    }
    return out;
}

std::vector<uint8_t> CMapSource::GetSetupChunk(int setup) const
{
    std::vector<uint8_t> out;
    const SSetup& s = m_Setups.at(setup);
    PutName(out, s.m_Name);
    for (const SSlot& slot : s.m_Slots)
    {
        out.push_back(slot.m_byTeam);
        out.push_back(slot.m_byKind);
    }
    return out;
}

std::vector<uint8_t> CMapSource::GetDataChecksumChunk() const
{
    std::vector<uint8_t> out(20, 0);
    if (m_DataChecksums)
    {
        LittleEndian::Store16(out.data() + 2, (*m_DataChecksums)[0]);
        LittleEndian::Store16(out.data() + 4, (*m_DataChecksums)[1]);
    }
    return out;
}

std::vector<uint8_t> CMapSource::GetPreviewChunk() const
{
    const int edge = m_iPreviewEdge;
    std::vector<uint8_t> out(size_t(edge) * size_t(edge) * 2);
    for (int y = 0; y < edge; ++y)
        for (int x = 0; x < edge; ++x)
        {
            const int mx = x * m_iSize / edge, my = y * m_iSize / edge;
            const uint16_t colour = PreviewColour(Get(GROUND, mx, my), Get(HEIGHT, mx, my));
            LittleEndian::Store16(out.data() + 2 * (size_t(y) * size_t(edge) + size_t(x)), colour);
        }
    return out;
}
