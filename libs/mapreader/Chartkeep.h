#pragma once
// The map-file reader library: reads the header information of one map
// file at a time (map information, players and setups, description texts,
// preview, marks and data checksums) without loading the world. Every
// export but the version query gives its results through its pointer
// arguments; a null pointer argument is skipped. Strings are new counted
// wide strings that the caller frees with ksos::SysFreeString.

#include "platform/os/OleAutomation.h"

#include <cstdint>

#define CHARTKEEP_API __attribute__((visibility("default")))

extern "C"
{
// 103.
CHARTKEEP_API int32_t GetChartkeepInterfaceVersion();

// Error codes: 0 done, 1 the whole-file checksum differs (full open only),
// 2 out of memory, 3 a damaged chunk header or small chunk, 4 no map file
// (type word) or a damaged text chunk or skipped payload, 5 cannot open.
// A full open also verifies the file and reads the preview.
CHARTKEEP_API void CK_OpenMapFile(const char16_t* path, uint32_t* storedChecksum, int32_t* error, int32_t full);
CHARTKEEP_API void CK_CloseMapFile();

CHARTKEEP_API void CK_GetNumberOfPlayers(int32_t* count);
CHARTKEEP_API void CK_GetNumberOfSetups(int32_t* count);
// player 1-based, setup 0-based.
CHARTKEEP_API void CK_GetPlayerData(int32_t player, int32_t setup, int32_t* people, int32_t* startX, int32_t* startY,
                                    ksos::BSTR* playerName, ksos::BSTR* setupName, int32_t* slotKind,
                                    int32_t* noTeam, int32_t* team);
// unmarked is 1 when the map carries neither a chunk 7 nor a chunk 8.
CHARTKEEP_API void CK_GetMapData(int32_t* mapSize, int32_t* mapFlags, int32_t* optionFlags,
                                 int32_t* startResources, int32_t* unmarked);
// The pixels stay the library's, valid until the next open or close.
CHARTKEEP_API void CK_GetPreviewMapRawData(int32_t* width, int32_t* height, ksos::VARIANT* pixels);
CHARTKEEP_API void CK_IsEditorMap(int32_t* mark);
CHARTKEEP_API void CK_IsCampaignMap(int32_t* mark);
CHARTKEEP_API void CK_GetDescriptionText(int32_t index, ksos::BSTR* text);
// The object data's checksum (bytes 2-3 of the record) and the building data's (bytes 4-5).
CHARTKEEP_API void CK_GetDataChecksums(int32_t* objectChecksum, int32_t* buildingChecksum);
}
