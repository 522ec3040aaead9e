// PNG pictures of pixels, written the same way by both builds: 8-bit RGB,
// stored (uncompressed) deflate blocks, so that no compression library is
// needed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/hostapi.h"

namespace sim::codec {

// The file's bytes for `width` x `height` pixels, rows from the top, each
// 0xRRGGBB.
HOSTAPI std::vector<unsigned char> encodePng(const std::vector<uint32_t>& pixels, int width, int height);
// Writes them to a file; false with the reason.
HOSTAPI bool writePng(const std::string& path, const std::vector<uint32_t>& pixels, int width, int height,
                      std::string* error);

}  // namespace sim::codec
