#pragma once
// The open walk over a saved game: the stub's section in the head of the
// file, the container it names, chunk header after chunk header up to the
// game description (chunk 130), whose payload alone is unpacked. Every
// read is bounded and counted, so a file of any size or damage costs the
// same few buffers and ends; the result is one of the library's error
// codes.

#include "libs/savereader/SaveGameRecord.h"

#include <cstdint>
#include <string>

namespace SaveGameReader
{
enum EError : int32_t
{
    ERROR_NONE = 0,
    ERROR_MEMORY = 2,
    ERROR_READ = 3,
    ERROR_CONTAINER = 4,
    ERROR_OPEN = 5,
    ERROR_RECORD = 8,
};

// The game description's chunk; its unpacked and packed bytes must each
// fit this work buffer.
constexpr uint16_t DESCRIPTION_CHUNK = 130;
constexpr uint32_t WORK_BUFFER_SIZE = 102152;

// Reads the description of the saved game at path (a host or game path in
// the single-byte code page) into record.
int32_t Read(const std::string& path, SSaveGameRecord& record);
}  // namespace SaveGameReader
