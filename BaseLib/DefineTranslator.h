#pragma once
// The define translator: the fixed dictionary of symbolic names (races,
// building triggers and kinds, search kinds, planted objects, settler roles
// and job steps) that the GameData readers turn into numbers. Names are
// case-sensitive; a name it does not know gives 0.

#include "BaseLib/DefinePair.h"

#include <map>
#include <string>

class CDefineTranslator
{
public:
    static constexpr int ENTRY_COUNT = 167;
    static const SDefinePair ENTRIES[ENTRY_COUNT];

    // The translator, built with its entries on the first call; the exit-time
    // destruction list deletes it (order value 1).
    static CDefineTranslator* GetInstance();

    CDefineTranslator();
    // The name's value; 0 for the empty name and for a name not known.
    int Translate(const std::string& sName) const;

private:
    std::map<std::string, int> m_mapNames;
};
