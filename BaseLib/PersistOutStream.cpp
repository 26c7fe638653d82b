/*
 * Collects output in m_Storage, which is the put area itself: the text so far is [pbase(), pptr())
 * and the rest is spare room.
 */
#include "BaseLib/PersistOutStream.h"

#include <algorithm>
#include <climits>
#include <locale>

CPersistOutStream::CPersistOutStream() : std::ostream(nullptr)
{
    rdbuf(&m_Buffer);
    imbue(std::locale::classic());
}

CPersistOutStream::CBuffer::int_type CPersistOutStream::CBuffer::overflow(int_type c)
{
    // Here eof means there is no character to store; not_eof turns it into a success result.
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    *Reserve(1) = traits_type::to_char_type(c);
    Advance(1);
    return c;
}

std::streamsize CPersistOutStream::CBuffer::xsputn(const char* text, std::streamsize n)
{
    if (n <= 0)
        return 0;
    std::memcpy(Reserve(static_cast<size_t>(n)), text, static_cast<size_t>(n));
    Advance(static_cast<size_t>(n));
    return n;
}

void CPersistOutStream::CBuffer::Grow(size_t n)
{
    // Taken first, because setp moves pptr back to the start. The size at least doubles: 256 bytes
    // used and n = 10 give max(512, 266, 256) = 512.
    const size_t used = static_cast<size_t>(pptr() - pbase());
    m_Storage.resize(std::max({m_Storage.size() * 2, used + n, size_t(256)}));
    setp(m_Storage.data(), m_Storage.data() + m_Storage.size());
    Advance(used);
}

// pbump takes an int; texts beyond that are advanced in steps.
void CPersistOutStream::CBuffer::Advance(size_t n)
{
    for (; n > size_t(INT_MAX); n -= size_t(INT_MAX))
        pbump(INT_MAX);
    pbump(static_cast<int>(n));
}
