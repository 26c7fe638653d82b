/*
 * Reads a file into memory, parses it with pugixml and turns a parse error into an exception that
 * carries the line number. The lookup helpers answer a miss with an empty node or an empty string.
 */
#include "BaseLib/XmlParser.h"

#include "BaseLib/FileEx.h"

#include "libs/support/VHFileException.h"

#include <algorithm>
#include <string>

std::unique_ptr<char[]> LoadXmlFileBuffer(const char* pszPath, size_t& iSize)
{
    CFileEx file(pszPath, FILE_MODE_READ | FILE_MODE_BINARY, 0);
    // A negative size counts as an empty file, which still gets its one byte for the zero.
    const int32_t iFileSize = std::max<int32_t>(0, file.GetSize());
    std::unique_ptr<char[]> pBuffer(new char[static_cast<size_t>(iFileSize) + 1]);
    iSize = file.Read(pBuffer.get(), 1, static_cast<size_t>(iFileSize), __FILE__, __LINE__);
    // Terminated at the count actually read, which may be less than the file size.
    pBuffer[iSize] = '\0';
    file.Close(__FILE__, __LINE__);
    return pBuffer;
}

void CXmlParser::Parse(const char* pText, size_t iLength, const char* pszFileName)
{
    const pugi::xml_parse_result result = m_document.load_buffer(pText, iLength, pugi::parse_default, pugi::encoding_utf8);
    if (result)
        return;
    const size_t iOffset = std::min(static_cast<size_t>(std::max<ptrdiff_t>(0, result.offset)), iLength);
    const long lLine = 1 + std::count(pText, pText + iOffset, '\n');
    const std::string sName = std::string(pszFileName ? pszFileName : "") + ", line " + std::to_string(lLine);
    // Drops whatever was parsed before the error, so GetRoot answers the empty element afterwards.
    m_document.reset();
    throw CVHFileException(3, sName.c_str());
}

void CXmlParser::ParseFile(const char* pszPath)
{
    size_t iSize = 0;
    const std::unique_ptr<char[]> pBuffer = LoadXmlFileBuffer(pszPath, iSize);
    Parse(pBuffer.get(), iSize, pszPath);
}

pugi::xml_node GetXmlEmptyElement()
{
    return pugi::xml_node();
}

pugi::xml_node GetXmlChild(pugi::xml_node element, const char* pszName, int iIndex)
{
    if (!pszName || iIndex < 0)
        return GetXmlEmptyElement();
    // The index drops only on matching elements, so index 1 returns the second one.
    for (pugi::xml_node child = element.child(pszName); child; child = child.next_sibling(pszName))
        if (child.type() == pugi::node_element && iIndex-- == 0)
            return child;
    return GetXmlEmptyElement();
}

const char* GetXmlText(pugi::xml_node element)
{
    return element.text().get();
}

const char* GetXmlAttribute(pugi::xml_node element, const char* pszName)
{
    return pszName ? element.attribute(pszName).value() : "";
}
