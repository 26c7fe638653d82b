#pragma once
// Chunk 131 while the scripts are not built: the script part's empty form,
// its markers around the map's script text, nine zero values and 22 empty
// event lists. It reads back only that form, and keeps the map's script
// text, so that a game saved again stores what the map gave it.

#include <cstdint>
#include <string>
#include <utility>

#include "BaseLib/IKZChunkObject.h"

class CScriptChunkStandIn : public IKZChunkObject
{
public:
    static constexpr uint16_t CHUNK_ID = 131;
    static constexpr uint32_t SAVED_VALUES = 9;
    static constexpr uint32_t EVENT_LISTS = 22;
    static constexpr uint32_t LIST_SIZE = 64;

    void Save(IKZChunk& chunk) override;
    void Load(IKZChunk& chunk) override;

    // The text of the map's script, as the new world was given it.
    static void SetMapScript(std::string text);
    static const std::string& GetMapScript();
};
