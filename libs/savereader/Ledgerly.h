#pragma once
// The saved-game reader library: what a saved game is (its map, its
// players, whether it is a multiplayer or clan game, its game mode, its
// database id and multiplayer checksum), read without starting the game.
// The game itself never loads it; a launcher or a list of saved games does.
//
// It keeps one open saved game at a time in process-wide state and answers
// every query from that copy; its callers use it from one thread. Every
// export but the version query gives its results through its pointer
// arguments; a null pointer argument is skipped. Strings are new counted
// wide strings that the caller frees with ksos::SysFreeString.
//
// Error codes of LDG_OpenSaveGameFile:
//   0 done
//   2 out of memory (the path, the work buffers)
//   3 a read or seek on the way to the container fails, or a chunk header
//     cannot be read whole (the file ends before the description chunk)
//   4 no container there (file type not 31, or the header lies at or past
//     the end of the file), a skipped payload or the description's payload
//     runs past the end of the file, is longer than the work buffer, or does
//     not unpack to its stated length
//   5 the path is null, holds a character past the single-byte code page,
//     or names no regular file that can be opened for reading
//   8 the description record is damaged: a guard marker differs, its
//     version is not 7, or it ends before its last field
// Every failed open leaves the library closed.
//
// Status of the queries:
//    0 answered
//   10 no saved game is open (number 0, string empty)
//   11 LDG_GetNameOfPlayer only: the slot lies outside 0..7 (string empty),
//      tested before whether a saved game is open

#include "platform/os/OleAutomation.h"

#include <cstdint>

#define LEDGERLY_API __attribute__((visibility("default")))

extern "C"
{
// 101.
LEDGERLY_API int32_t GetLedgerlyInterfaceVersion();

LEDGERLY_API void LDG_OpenSaveGameFile(const char16_t* path, int32_t* error);
LEDGERLY_API void LDG_CloseSaveGameFile();

// The map's name, at most 255 characters.
LEDGERLY_API void LDG_GetSaveGameName(ksos::BSTR* name, int32_t* status);
LEDGERLY_API void LDG_GetNumberOfPlayers(int32_t* count, int32_t* status);
// The player name of slot 0..7, at most 31 characters; empty for a slot
// the saved game leaves empty.
LEDGERLY_API void LDG_GetNameOfPlayer(int32_t slot, ksos::BSTR* name, int32_t* status);
// 1 for a multiplayer game (game type 2), else 0.
LEDGERLY_API void LDG_IsMultiplayerSaveGame(int32_t* multiplayer, int32_t* status);
LEDGERLY_API void LDG_GetMultiplayerCRC(int32_t* checksum, int32_t* status);
// The game's database id; -1 when the game had none.
LEDGERLY_API void LDG_GetDataBaseGameID(int32_t* id, int32_t* status);
// 0..255 as stored.
LEDGERLY_API void LDG_GetGameMode(int32_t* mode, int32_t* status);
// The clan byte, 0..255 as stored.
LEDGERLY_API void LDG_IsClanGame(int32_t* clan, int32_t* status);
}
