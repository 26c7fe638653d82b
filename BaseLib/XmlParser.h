#pragma once
// Loading the game's XML data files: the whole file into a zero-terminated
// buffer through the game's file classes, parsing it, and child lookups
// that answer a missing element with the shared empty element (whose
// children, attributes and text are empty again), so readers can chain
// lookups without checks.

#include <pugixml.hpp>

#include <cstddef>
#include <memory>

// The whole file and a terminating zero; its size (without the zero)
// through iSize. Throws CVHFileException cause 2 when the file is missing.
std::unique_ptr<char[]> LoadXmlFileBuffer(const char* pszPath, size_t& iSize);

class CXmlParser
{
public:
    // Parses iLength bytes of XML text. Malformed text throws
    // CVHFileException cause 3 whose name is "<file>, line <n>".
    void Parse(const char* pText, size_t iLength, const char* pszFileName);
    // LoadXmlFileBuffer and Parse in one.
    void ParseFile(const char* pszPath);
    // The document's root element, the empty element before a parse.
    pugi::xml_node GetRoot() const { return m_document.document_element(); }

private:
    pugi::xml_document m_document;
};

// The shared empty element.
pugi::xml_node GetXmlEmptyElement();
// The iIndex-th child element named pszName (counting only those, from 0),
// or the shared empty element.
pugi::xml_node GetXmlChild(pugi::xml_node element, const char* pszName, int iIndex);
// The element's text, "" when it has none.
const char* GetXmlText(pugi::xml_node element);
// The attribute's value, "" when it is missing.
const char* GetXmlAttribute(pugi::xml_node element, const char* pszName);
