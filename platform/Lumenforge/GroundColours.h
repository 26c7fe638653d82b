#pragma once
// The landscape's colour for each of the 256 ground types (0x00RRGGBB).
// A type's high four bits are its class (water, grass, mountain, …); the
// class gives the base colour and the low four bits a small variation, so
// neighbouring types of one class stay apart without changing its look.

#include <cstdint>

namespace GroundColours
{
uint32_t Get(uint8_t groundType);
// The base colour of a ground class 0..15.
uint32_t GetClassColour(int groundClass);
}  // namespace GroundColours
