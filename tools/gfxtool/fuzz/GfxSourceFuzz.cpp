// Arbitrary graphics sources through the parser, the build and the loader's
// view of the result: a source is refused with a CGfxSourceError or builds
// sets whose every file carries its header. Builds are skipped for sources
// of more than a few thousand frames, which only take time.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/gfxtool/GfxSource.h"

namespace
{
constexpr int64_t MAX_FUZZ_FRAMES = 4096;

int64_t FrameCount(const SGfxSource& source)
{
    int64_t frames = source.m_iIcons;
    for (const auto& [index, anim] : source.m_Anims)
        for (int count : anim.m_Frames)
            frames += int64_t(count) * (anim.m_Frames.size() == 1 ? std::max(source.m_iDirections, 1) : 1);
    return frames;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try
    {
        const SGfxSource source = ParseGfxSource(std::string(reinterpret_cast<const char*>(data), size));
        if (FrameCount(source) + source.m_iAnimations + source.m_iGroups > MAX_FUZZ_FRAMES)
            return 0;
        std::vector<std::vector<SGfxFile>> sets;
        for (int set : source.m_Sets)
        {
            SGfxSource one = source;
            one.m_Sets = {set};
            sets.push_back(BuildGfxSet(one));
            for (const SGfxFile& file : sets.back())
                if (file.m_Bytes.size() < 20)
                    std::abort();
            CheckGfxSet(set, one, sets.back());
        }
        for (size_t s = 1; s < sets.size(); ++s)
            CheckIdenticalTables(sets[0], sets[s]);
    }
    catch (const CGfxSourceError&)
    {
    }
    return 0;
}
