// Opens arbitrary bytes as a map file through the reader library, plainly
// and fully, and asks every query. Damage must end in an error code, never
// in a crash, a read past a buffer or a loop without end.

#include "libs/mapreader/Chartkeep.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace
{
struct STempFile
{
    std::string m_strPath = "/tmp/ks-fuzz-chartkeep-" + std::to_string(::getpid()) + ".map";
    ~STempFile() { std::remove(m_strPath.c_str()); }
};

void AskEverything()
{
    int32_t a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
    CK_GetNumberOfPlayers(&a);
    CK_GetNumberOfSetups(&b);
    for (int32_t player = 0; player <= 9; ++player)
        for (int32_t setup = 0; setup <= 10; ++setup)
        {
            ksos::BSTR name = nullptr, setupName = nullptr;
            CK_GetPlayerData(player, setup, &a, &b, &c, &name, &setupName, &d, &e, &f);
            ksos::SysFreeString(name);
            ksos::SysFreeString(setupName);
        }
    CK_GetMapData(&a, &b, &c, &d, &e);
    ksos::VARIANT pixels;
    CK_GetPreviewMapRawData(&a, &b, &pixels);
    if (pixels.byref)
    {
        const auto* p = static_cast<const volatile uint16_t*>(pixels.byref);
        (void)p[size_t(a) * size_t(b) - 1];
    }
    for (int32_t i = -1; i <= 4; ++i)
    {
        ksos::BSTR text = nullptr;
        CK_GetDescriptionText(i, &text);
        ksos::SysFreeString(text);
    }
    CK_GetDataChecksums(&a, &b);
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
    for (int32_t full : {0, 1})
    {
        uint32_t checksum = 0;
        int32_t error = 0;
        CK_OpenMapFile(path.c_str(), &checksum, &error, full);
        AskEverything();
        CK_CloseMapFile();
    }
    return 0;
}
