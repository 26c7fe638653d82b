#pragma once
// The memory stream that persistent objects store themselves into, fixed
// to the classic "C" locale. The persistence writers append their text to
// its buffer directly; anything else writes through the ostream as usual.

#include <cstddef>
#include <cstring>
#include <ostream>
#include <streambuf>
#include <string>

class CPersistOutStream final : public std::ostream
{
public:
    CPersistOutStream();
    CPersistOutStream(const CPersistOutStream&) = delete;
    CPersistOutStream& operator=(const CPersistOutStream&) = delete;

    // The text written so far.
    std::string str() const { return m_Buffer.Text(); }

    // Room for n more characters at the end of the text; Commit ends the
    // text at the given point inside that room.
    char* Reserve(size_t n) { return m_Buffer.Reserve(n); }
    void Commit(char* end) { m_Buffer.Commit(end); }
    void Append(const char* text, size_t n)
    {
        std::memcpy(Reserve(n), text, n);
        m_Buffer.Commit(m_Buffer.Cursor() + n);
    }

private:
    class CBuffer : public std::streambuf
    {
    public:
        std::string Text() const { return std::string(pbase(), pptr()); }
        char* Cursor() const { return pptr(); }
        char* Reserve(size_t n)
        {
            if (static_cast<size_t>(epptr() - pptr()) < n)
                Grow(n);
            return pptr();
        }
        void Commit(char* end) { Advance(static_cast<size_t>(end - pptr())); }

    protected:
        int_type overflow(int_type c) override;
        std::streamsize xsputn(const char* text, std::streamsize n) override;

    private:
        void Grow(size_t n);
        void Advance(size_t n);

        std::string m_Storage;
    };

    CBuffer m_Buffer;
};
