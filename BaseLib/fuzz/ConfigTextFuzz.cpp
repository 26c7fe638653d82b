// Configuration text of any shape: parsed as a file and, split at zero
// bytes, as command-line arguments; every stored value is read back.

#include "BaseLib/ConfigManager.h"
#include "BaseLib/SymbolTables.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t iSize)
{
    // A new manager for each input, so no value carries over from the one before.
    CConfigManager manager;
    manager.AddDefines(g_aGoodDefines, GOOD_DEFINE_COUNT);
    const std::string sText(reinterpret_cast<const char*>(pData), iSize);
    manager.ParseText(sText.data(), sText.size());

    std::vector<std::string> vecArgs;
    size_t iStart = 0;
    // The loop runs one step past the last character to store the final piece: "a", zero, "b"
    // gives two arguments, and empty input gives one empty argument.
    for (size_t i = 0; i <= sText.size(); ++i)
        if (i == sText.size() || sText[i] == '\0')
        {
            vecArgs.push_back(sText.substr(iStart, i - iStart));
            iStart = i + 1;
        }
    // Pointers are taken only once vecArgs is complete, because its growth could move the strings
    // and leave earlier pointers dangling.
    std::vector<const char*> vecArgv;
    for (const std::string& s : vecArgs)
        vecArgv.push_back(s.c_str());
    manager.ReadCommandLine("COMMANDLINE", static_cast<int>(vecArgv.size()), vecArgv.data());

    std::string sValue;
    for (const char* pszSection : {"COMMANDLINE", "S"})
        for (const char* pszKey : {"A", "B", "Key"})
        {
            // The results are ignored; what counts is that each stored text goes through all three
            // conversions.
            manager.PeekInt(pszSection, pszKey, 0);
            manager.PeekFloat(pszSection, pszKey, 0.0f);
            manager.PeekString(sValue, pszSection, pszKey, "");
        }
    return 0;
}
