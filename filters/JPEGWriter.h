#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Compresses a 24-bit RGB image (three bytes per pixel, rows from the top, no padding)
// into a baseline JPEG file of quality 90 with the library's other defaults. False when
// the file cannot be created or written or the image cannot be compressed.
bool WriteJPEGFile(const std::string& fileName, int width, int height,
                   const std::vector<std::uint8_t>& rgb);
