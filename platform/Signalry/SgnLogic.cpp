/*
 * Manages the id buffer of a logic event and converts its header to and from 24 bytes. Values are
 * written byte by byte, so the result depends neither on the host's byte order nor on structure
 * padding. The ids are not part of the header; loading reports how many follow.
 */
#include "platform/Signalry/SgnLogic.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace
{
void Put32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

uint32_t Get32(const uint8_t* p)
{
    // Each byte is widened to unsigned before shifting; as a plain int, a high byte of 128 or more
    // would shift into the sign bit.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
}  // namespace

CSgn_Logic::CSgn_Logic(uint32_t type, int32_t param1, int32_t param2, uint8_t player)
    : CSgn_Event(type, param1, param2), m_byPlayer(player)
{
}

void CSgn_Logic::SetIds(const uint16_t* ids, size_t count)
{
    FreeIds();
    // Clamped to 100 ids, which also keeps the byte size within the 16-bit field.
    count = std::min<size_t>(count, MAX_ID_BYTES / 2);
    if (count == 0)
        return;
    m_pIds = static_cast<uint16_t*>(std::malloc(count * sizeof(uint16_t)));
    if (!m_pIds)
        return;
    std::memcpy(m_pIds, ids, count * sizeof(uint16_t));
    // Set only after the copy, so a failed allocation leaves a null pointer with size 0.
    m_uIdBytes = uint16_t(count * 2);
}

void CSgn_Logic::FreeIds()
{
    std::free(m_pIds);
    m_pIds = nullptr;
    m_uIdBytes = 0;
}

void CSgn_Logic::SaveHeader(uint8_t (&out)[HEADER_BYTES]) const
{
    Put32(out, m_uType);
    Put32(out + 4, uint32_t(m_iParam1));
    Put32(out + 8, uint32_t(m_iParam2));
    Put32(out + 12, m_uTimeStamp);
    out[16] = m_byFlag;
    std::memcpy(out + 17, m_abyMoreFlags, 3);
    out[20] = uint8_t(m_uIdBytes);
    out[21] = uint8_t(m_uIdBytes >> 8);
    out[22] = m_byPlayer;
    out[23] = m_byAfterPlayer;
}

bool CSgn_Logic::LoadHeader(const uint8_t (&in)[HEADER_BYTES], uint16_t& idCount)
{
    // Bytes 4 and 0 give a size of 4, thus 2 ids.
    const uint16_t idBytes = uint16_t(in[20] | in[21] << 8);
    // Checked before any field is written, so a refused header leaves the record as it was.
    if (idBytes % 2 != 0 || idBytes > MAX_ID_BYTES)
        return false;
    m_uType = Get32(in);
    m_iParam1 = int32_t(Get32(in + 4));
    m_iParam2 = int32_t(Get32(in + 8));
    m_uTimeStamp = Get32(in + 12);
    m_byFlag = in[16];
    std::memcpy(m_abyMoreFlags, in + 17, 3);
    m_pIds = nullptr;
    m_uIdBytes = 0;
    idCount = uint16_t(idBytes / 2);
    m_byPlayer = in[22];
    m_byAfterPlayer = in[23];
    return true;
}
