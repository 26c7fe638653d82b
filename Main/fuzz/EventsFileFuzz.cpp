// Arbitrary text through the events-file reader: it either refuses the
// text with a line number or gives lines that the writer writes and the
// reader reads back unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "Main/EventsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<SEventLine> lines;
    std::string problem;
    if (!CEventsFile::Parse(text, lines, problem))
    {
        if (problem.rfind("line ", 0) != 0)
            std::abort();
        return 0;
    }
    std::ostringstream written;
    CEventsFile::Write(written, lines);
    std::vector<SEventLine> again;
    if (!CEventsFile::Parse(written.str(), again, problem) || again != lines)
        std::abort();
    return 0;
}
