#include "BaseLib/ConfigTextBuffer.h"

#include "BaseLib/FileEx.h"

#include "libs/support/VHFileException.h"

bool CConfigTextBuffer::Load(const char* pszPath)
{
    m_vecText.clear();
    try
    {
        CFileEx file(pszPath, FILE_MODE_READ | FILE_MODE_BINARY, 0);
        const int32_t iSize = file.GetSize();
        if (iSize < 0)
            return false;
        m_vecText.resize(static_cast<size_t>(iSize) + 1, '\0');
        const size_t iRead = file.Read(m_vecText.data(), 1, static_cast<size_t>(iSize), __FILE__, __LINE__);
        m_vecText.resize(iRead + 1);
        m_vecText[iRead] = '\0';
    }
    catch (const CVHFileException&)
    {
        m_vecText.clear();
        return false;
    }
    return true;
}
