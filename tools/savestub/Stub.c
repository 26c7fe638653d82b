/* The saved-game stub: the program shell of every saved game. Run, it
   tells whether it is a saved game, by the data start that the game wrote
   into its qormap section, and ends. No run-time library: only the
   system's module, file, message-box and process-exit functions. */
#include <windows.h>

#include "StubDecision.h"

#define STUB_CAPTION "Vantorra Savegame"

/* The data start of a saved game (little-endian, 0 in the shipped stub),
   then one byte: five bytes in memory, one file block in the file. */
__attribute__((section("qormap"), used, aligned(1))) volatile unsigned char g_abQormap[5] = {0, 0, 0, 0, 0};

static uint32_t DataStart(void)
{
    return (uint32_t)g_abQormap[0] | (uint32_t)g_abQormap[1] << 8 | (uint32_t)g_abQormap[2] << 16 |
           (uint32_t)g_abQormap[3] << 24;
}

static void Say(enum EStubAnswer answer)
{
    if (answer == STUB_SAY_SAVEGAME)
        MessageBoxA(NULL, "This is a Vantorra savegame.", STUB_CAPTION, MB_OK);
    else if (answer == STUB_SAY_NOT_SAVEGAME)
        MessageBoxA(NULL, "This was supposed to be an Vantorra savegame, but it isn't!", STUB_CAPTION,
                    MB_OK | MB_ICONERROR);
}

void __stdcall StubMain(void)
{
    char path[261];
    HANDLE file = INVALID_HANDLE_VALUE;
    const DWORD length = GetModuleFileNameA(NULL, path, 260);
    path[length < 260 ? length : 260] = 0;
    if (length > 0)
        file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
    {
        Say(StubDecide(0, 0, 0, 0));
        ExitProcess(0);
    }
    const uint32_t start = DataStart();
    const uint32_t size = GetFileSize(file, NULL);
    enum EStubAnswer answer = StubDecide(1, start, size, 1);
    if (answer == STUB_SAY_SAVEGAME)
    {
        const int seekOk = SetFilePointer(file, (LONG)start, NULL, FILE_BEGIN) != INVALID_SET_FILE_POINTER;
        answer = StubDecide(1, start, size, seekOk);
    }
    Say(answer);
    CloseHandle(file);
    ExitProcess(0);
}
