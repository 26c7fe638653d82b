#pragma once
// The memory stream that persistent objects are loaded from, fixed to the
// classic "C" locale. The persistence readers take numbers and characters
// from its buffer directly, with the results formatted input would give;
// anything else reads through the istream as usual.

#include <istream>
#include <sstream>
#include <string>

class CPersistInStream final : public std::istream
{
public:
    explicit CPersistInStream(const std::string& text);
    CPersistInStream(const CPersistInStream&) = delete;
    CPersistInStream& operator=(const CPersistInStream&) = delete;

    // The unread text: [Cursor(), End()).
    const char* Cursor() const { return m_Buffer.Cursor(); }
    const char* End() const { return m_Buffer.End(); }
    // Consumes the text up to p, which lies in [Cursor(), End()].
    void MoveTo(const char* p) { m_Buffer.MoveTo(p); }

private:
    // A string buffer (which also serves positioning) whose read area is open to the readers.
    class CBuffer : public std::stringbuf
    {
    public:
        explicit CBuffer(const std::string& text) : std::stringbuf(text, std::ios::in) {}
        const char* Cursor() const { return gptr(); }
        const char* End() const { return egptr(); }
        void MoveTo(const char* p) { setg(eback(), eback() + (p - eback()), egptr()); }
    };

    CBuffer m_Buffer;
};
