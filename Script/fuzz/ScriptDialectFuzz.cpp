// Any text through the translator: it translates or refuses with a line,
// never reads past the text, and a translation keeps the line count.
#include "Script/ScriptDialect.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    std::string out;
    std::string error;
    if (CScriptDialect::Translate(text, size, out, error))
    {
        if (std::count(text, text + size, '\n') != std::count(out.begin(), out.end(), '\n'))
            std::abort();
    }
    else if (error.rfind("line ", 0) != 0)
        std::abort();
    return 0;
}
