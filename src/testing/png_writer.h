// Pictures the tests take of windows, written as PNG files a person can open: 8-bit RGB,
// no compression (stored deflate blocks), which every viewer reads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testing_png {

// rgb holds width * height pixels, three bytes each, rows from the top.
std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint8_t>& rgb);

// False when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb);

}  // namespace testing_png
