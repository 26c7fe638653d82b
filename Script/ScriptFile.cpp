/*
 * Loads a script file whole into one NUL-terminated buffer, testing the size before memory is
 * taken and setting text and length only after a complete read.
 */
#include "Script/ScriptFile.h"

#include "BaseLib/File.h"
#include "libs/support/Tallowkit.h"
#include "libs/support/VHFileException.h"

CStdScriptFile::CStdScriptFile(const char* pszPath)
{
    CFile file;
    file.Open(pszPath, FILE_MODE_READ | FILE_MODE_BINARY, __FILE__, __LINE__);
    const int32_t size = file.GetSize();
    if (size < 0 || static_cast<size_t>(size) > SCRIPT_TEXT_MAX)
    {
        TallowkitTracePrintF(TALLOWKIT_LEVEL_WARNING, "script file %s: %d bytes, more than the %u a script may have",
                             pszPath, static_cast<int>(size), static_cast<unsigned>(SCRIPT_TEXT_MAX));
        file.Close(__FILE__, __LINE__);
        throw CVHFileException(CVHFileException::CAUSE_READ_ERROR, pszPath);
    }
    const size_t length = static_cast<size_t>(size);
    auto text = std::make_unique<char[]>(length + 1);
    // An empty file skips the read and still gets its one-byte buffer, so GetText gives an empty
    // text for it, while a default-constructed object gives null.
    const size_t read = length ? file.Read(text.get(), 1, length) : 0;
    file.Close(__FILE__, __LINE__);
    if (read != length)
        throw CVHFileException(CVHFileException::CAUSE_READ_ERROR, pszPath);
    text[length] = '\0';
    m_pText = std::move(text);
    m_uLength = length;
}
