// Looks for the saved-game section in arbitrary bytes, as the saved-game
// file does in a file from another machine: whatever the headers claim,
// nothing is read outside the image, and a section found lies inside it.

#include "BaseLib/PeSection.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A copy of exactly the input's size: a read past it shows.
    const std::vector<uint8_t> image(data, data + size);
    const uint32_t section = FindPeSection(image.data(), image.size(), "qormap");
    if (section != 0 && uint64_t(section) + 4 > size)
        __builtin_trap();
    FindPeSection(image.data(), image.size(), "qormapXY");
    return 0;
}
