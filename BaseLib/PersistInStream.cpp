/*
 * Attaches m_Buffer in the constructor body, since the istream base is constructed before it.
 */
#include "BaseLib/PersistInStream.h"

#include <locale>

CPersistInStream::CPersistInStream(const std::string& text) : std::istream(nullptr), m_Buffer(text)
{
    rdbuf(&m_Buffer);
    imbue(std::locale::classic());
}
