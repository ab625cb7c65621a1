#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Compresses a 24-bit RGB image (three bytes per pixel, rows from the top, no padding)
// into the bytes of a baseline JPEG file of quality 90 with the library's other
// defaults; none when the image cannot be compressed.
std::string CompressJPEG(int width, int height, const std::vector<std::uint8_t>& rgb);
