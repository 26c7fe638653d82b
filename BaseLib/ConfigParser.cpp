// Reading configuration text into the sections of the configuration manager.

#include "BaseLib/ConfigManager.h"
#include "BaseLib/ConfigNumber.h"

#include <algorithm>

struct CConfigManager::SCursor
{
    const char* pText;
    size_t iLength;
    size_t iPos;
    size_t iLineStart;
};

namespace
{
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

std::string TrimBlanks(const std::string& s)
{
    size_t iFirst = 0;
    size_t iLast = s.size();
    while (iFirst < iLast && IsBlank(s[iFirst]))
        ++iFirst;
    while (iLast > iFirst && IsBlank(s[iLast - 1]))
        --iLast;
    return s.substr(iFirst, iLast - iFirst);
}
} // namespace

// Reads one line and moves past its line end: CR LF, LF alone or CR alone;
// the last line of the text needs none. A comment line and a line of blanks
// read as empty. False at the end of the text.
bool CConfigManager::ReadLine(SCursor& cur, std::string& sLine)
{
    sLine.clear();
    cur.iLineStart = cur.iPos;
    if (cur.iPos >= cur.iLength)
        return false;
    size_t iEnd = cur.iPos;
    while (iEnd < cur.iLength && !IsLineEnd(cur.pText[iEnd]))
        ++iEnd;
    size_t iNext = iEnd;
    if (iNext < cur.iLength && cur.pText[iNext] == '\r')
        ++iNext;
    if (iNext < cur.iLength && cur.pText[iNext] == '\n' && (iNext == iEnd || cur.pText[iEnd] == '\r'))
        ++iNext;
    size_t iStart = cur.iPos;
    cur.iPos = iNext;
    if (cur.pText[iStart] == COMMENT)
        return true;
    while (iStart < iEnd && IsBlank(cur.pText[iStart]))
        ++iStart;
    sLine.assign(cur.pText + iStart, iEnd - iStart);
    if (std::all_of(sLine.begin(), sLine.end(), IsBlank))
        sLine.clear();
    return true;
}

void CConfigManager::ParseText(const char* pText, size_t iLength)
{
    if (!pText)
        return;
    SCursor cur{pText, iLength, 0, 0};
    while (cur.iPos < cur.iLength)
    {
        const std::string sName = ReadSectionHeader(cur);
        if (!sName.empty())
            ReadSectionBody(cur, *FindOrAddSection(sName.c_str()));
    }
}

// Skips lines up to the next one whose first section opener comes before its
// first section closer; the name lies strictly between the two.
std::string CConfigManager::ReadSectionHeader(SCursor& cur)
{
    std::string sLine;
    while (ReadLine(cur, sLine))
    {
        const size_t iOpen = sLine.find(SECTION_OPEN);
        const size_t iClose = sLine.find(SECTION_CLOSE);
        if (iOpen != std::string::npos && iClose != std::string::npos && iOpen < iClose)
            return sLine.substr(iOpen + 1, iClose - iOpen - 1);
    }
    return std::string();
}

void CConfigManager::ReadSectionBody(SCursor& cur, CConfigSection& section)
{
    std::string sLine;
    bool bOpened = false;
    while (!bOpened && ReadLine(cur, sLine))
    {
        if (sLine.empty())
            continue;
        if (sLine[0] == BLOCK_CLOSE || sLine[0] == SECTION_OPEN)
        {
            cur.iPos = cur.iLineStart;
            return;
        }
        bOpened = sLine[0] == BLOCK_OPEN;
    }
    while (ReadLine(cur, sLine))
    {
        if (sLine.empty())
            continue;
        if (sLine[0] == BLOCK_CLOSE)
            return;
        StoreKeyLine(&cur, section, ParseKeyLine(sLine));
    }
}

CConfigManager::SKeyLine CConfigManager::ParseKeyLine(const std::string& sLine)
{
    SKeyLine line;
    const size_t iAssign = sLine.find(ASSIGN);
    if (iAssign == std::string::npos)
        return line;
    std::string sKey = sLine.substr(0, iAssign);
    const size_t iBlank = sKey.find_first_of(" \t");
    if (iBlank != std::string::npos)
        sKey.resize(iBlank);
    const std::string sRest = sLine.substr(iAssign + 1);

    const size_t iOpen = sKey.find(SECTION_OPEN);
    if (iOpen != std::string::npos && iOpen > 0)
    {
        const size_t iClose = sKey.find(SECTION_CLOSE, iOpen + 1);
        const std::string sCount = sKey.substr(iOpen + 1, iClose == std::string::npos ? std::string::npos
                                                                                       : iClose - iOpen - 1);
        line.uKind = CONFIG_KIND_INT_ARRAY;
        line.iCount = ConfigAtoi(sCount.c_str());
        line.sKey = sKey.substr(0, iOpen);
        const size_t iFirst = sRest.find_first_not_of(" \t");
        line.sValue = iFirst == std::string::npos ? std::string() : sRest.substr(iFirst);
        return line;
    }

    line.sKey = sKey;
    line.sValue = TrimBlanks(sRest);
    if (line.sValue.find('"') != std::string::npos)
    {
        line.uKind = CONFIG_KIND_STRING;
        // A lone quote holds no text between its first and last character.
        line.sValue = line.sValue.size() >= 2 ? line.sValue.substr(1, line.sValue.size() - 2) : std::string();
    }
    else if (line.sValue.find('.') != std::string::npos)
        line.uKind = CONFIG_KIND_FLOAT;
    else
        line.uKind = CONFIG_KIND_INT;
    return line;
}

// Stores a parsed key line. With a cursor, an array short of values goes on
// reading values from the following non-empty lines.
void CConfigManager::StoreKeyLine(SCursor* pCur, CConfigSection& section, const SKeyLine& line)
{
    switch (line.uKind)
    {
    case CONFIG_KIND_INT:
        section.SetInt(line.sKey, ParseIntValue(line.sValue));
        break;
    case CONFIG_KIND_FLOAT:
        section.SetFloat(line.sKey, ConfigAtof(line.sValue.c_str()));
        break;
    case CONFIG_KIND_STRING:
        section.SetString(line.sKey, line.sValue);
        break;
    case CONFIG_KIND_INT_ARRAY:
    {
        if (line.iCount <= 0)
            return;
        const int iCount = std::min(line.iCount, 255);
        int aiValues[255] = {};
        int iHave = ParseArrayValues(line.sValue, aiValues, 0, iCount);
        std::string sLine;
        while (pCur && iHave < iCount && ReadLine(*pCur, sLine))
            if (!sLine.empty())
                iHave = ParseArrayValues(sLine, aiValues, iHave, iCount);
        section.SetIntArray(line.sKey, aiValues, static_cast<uint8_t>(iCount));
        break;
    }
    default:
        break;
    }
}

// Takes the values of sText that are followed by a comma, after the iHave
// values already read, up to iCount; returns the new number of values.
int CConfigManager::ParseArrayValues(const std::string& sText, int* piValues, int iHave, int iCount) const
{
    size_t iStart = 0;
    while (iHave < iCount)
    {
        const size_t iComma = sText.find(',', iStart);
        if (iComma == std::string::npos)
            break;
        piValues[iHave++] = ParseIntValue(sText.substr(iStart, iComma - iStart));
        iStart = iComma + 1;
    }
    return iHave;
}

int CConfigManager::ParseIntValue(const std::string& sValue) const
{
    if (sValue.find('<') != std::string::npos)
        return ResolveDefine(sValue);
    return ConfigAtoi(sValue.c_str());
}

// The name runs from after the first '<' up to the next '>', so that blanks
// before the '<' (as after an array's commas) do not become part of it.
int CConfigManager::ResolveDefine(const std::string& sValue) const
{
    const size_t iOpen = sValue.find('<');
    const size_t iClose = sValue.find('>', iOpen + 1);
    const std::string sName =
        sValue.substr(iOpen + 1, iClose == std::string::npos ? std::string::npos : iClose - iOpen - 1);
    return GetDefineValue(sName.c_str());
}
