#pragma once
// Screenshots: a frame as a JPEG file under the first free name of a
// numbered name format (default Grab/snap%06i.jpg, numbers from 0 on every
// call). The name search stops at the first failure other than "the name
// is taken": one trace line, no file.

#include <cstdint>
#include <string>
#include <vector>

class CFrameBuffer;

namespace Screenshot
{
constexpr const char* DEFAULT_FORMAT = "Grab/snap%06i.jpg";
constexpr int DEFAULT_QUALITY = 100;

// The JPEG bytes of the frame at quality 1..100 (clamped); empty on failure.
std::vector<uint8_t> EncodeJpeg(const CFrameBuffer& frame, int quality);
// Saves the frame; the path written, or empty on failure. format holds
// one integer conversion; empty: the default.
std::string Save(const CFrameBuffer& frame, const std::string& format, int quality);
}  // namespace Screenshot
