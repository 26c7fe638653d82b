#pragma once
// The key names of the language file's texts that the game raises as
// warnings and system notices. The warning classification
// (Config\WarningTypes.cfg) has one key for each warning among them.

#include <span>

struct STextKey
{
    int m_iNumber;
    const char* m_pszKey;
    bool m_bWarning;  // shown through the warning filter
};

std::span<const STextKey> GetTextKeys();

// The key name of a text number; "" for a number of the language file that
// has no key of ours, "<INVALID>" outside 0..2308.
const char* GetTextIdName(unsigned number);
