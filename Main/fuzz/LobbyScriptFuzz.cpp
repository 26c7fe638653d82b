// Arbitrary text through the lobby-script reader: it refuses the text with
// a line number, or gives commands that the writer writes and the reader
// reads back unchanged.

#include "Main/LobbyScript.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<SLobbyCommand> commands;
    std::string problem;
    if (!CLobbyScript::Parse(text, commands, problem))
    {
        if (problem.rfind("line ", 0) != 0 && problem.rfind("the script", 0) != 0) std::abort();
        return 0;
    }
    std::vector<SLobbyCommand> again;
    if (!CLobbyScript::Parse(CLobbyScript::Write(commands), again, problem) || again != commands) std::abort();
    return 0;
}
