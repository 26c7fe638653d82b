// Opens arbitrary bytes as a saved game through the reader library and
// asks every query. Damage must end in an error code, never in a crash, a
// read past a buffer or a walk without end.

#include "libs/savereader/Ledgerly.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{
struct STempFile
{
    std::string m_strPath =
        (std::filesystem::temp_directory_path() / ("ks-fuzz-ledgerly-" + std::to_string(::getpid()) + ".exe")).string();
    ~STempFile() { std::remove(m_strPath.c_str()); }
};

void AskEverything()
{
    int32_t value = 0, status = 0;
    ksos::BSTR text = nullptr;
    LDG_GetSaveGameName(&text, &status);
    ksos::SysFreeString(text);
    for (int32_t slot = -1; slot <= 8; ++slot)
    {
        text = nullptr;
        LDG_GetNameOfPlayer(slot, &text, &status);
        ksos::SysFreeString(text);
    }
    for (void (*query)(int32_t*, int32_t*) : {LDG_GetNumberOfPlayers, LDG_IsMultiplayerSaveGame, LDG_GetMultiplayerCRC,
                                              LDG_GetDataBaseGameID, LDG_GetGameMode, LDG_IsClanGame})
        query(&value, &status);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static STempFile file;
    FILE* out = std::fopen(file.m_strPath.c_str(), "wb");
    if (!out)
        return 0;
    std::fwrite(data, 1, size, out);
    std::fclose(out);
    const std::u16string path(file.m_strPath.begin(), file.m_strPath.end());
    int32_t error = 0;
    LDG_OpenSaveGameFile(path.c_str(), &error);
    AskEverything();
    LDG_CloseSaveGameFile();
    return 0;
}
