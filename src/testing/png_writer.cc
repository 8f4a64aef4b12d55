/*
 * Encodes an RGB picture as an uncompressed PNG and optionally writes it to disk. EncodePng writes
 * the signature and then three chunks: the header, the image data and the end marker. Each chunk
 * goes through Chunk, which adds the length and CRC. The pixel rows, each with a filter byte in
 * front, are wrapped by StoredZlib in stored deflate blocks plus an Adler-32 trailer.
 */
#include "testing/png_writer.h"

#include <algorithm>
#include <cstdio>

namespace testing_png {

namespace {

// The table is built once, on the first call; passing an earlier result as crc continues a running
// checksum.
uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
  static const auto table = [] {
    std::vector<uint32_t> t(256);
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

// The Adler-32 of the uncompressed bytes, which a zlib stream carries at its end.
uint32_t Adler32(const std::vector<uint8_t>& data) {
  uint32_t a = 1, b = 0;
  for (uint8_t byte : data) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  return (b << 16) | a;
}

// Appends the four bytes most significant first, as PNG and zlib store their 32-bit fields.
void Big32(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

// The length counts only the body, and the CRC covers the type and body but not the length, which
// is why start is taken after the length is written.
void Chunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& body) {
  Big32(out, static_cast<uint32_t>(body.size()));
  size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), body.begin(), body.end());
  Big32(out, Crc32(out.data() + start, out.size() - start));
}

// A zlib stream of stored blocks: no compression, so nothing to get wrong but the framing.
std::vector<uint8_t> StoredZlib(const std::vector<uint8_t>& raw) {
  std::vector<uint8_t> out = {0x78, 0x01};
  size_t at = 0;
  // A do-while, so empty input still yields one final block of length 0.
  do {
    // A stored block's length field is 16 bits, so 70000 bytes become a block of 65535 and a last
    // one of 4465.
    size_t size = std::min<size_t>(raw.size() - at, 65535);
    bool last = at + size == raw.size();
    // Bit 0 marks the final block; the block type bits stay 0, meaning stored.
    out.push_back(last ? 1 : 0);
    // The length is little-endian, and it is followed by its one's complement.
    out.push_back(static_cast<uint8_t>(size));
    out.push_back(static_cast<uint8_t>(size >> 8));
    out.push_back(static_cast<uint8_t>(~size));
    out.push_back(static_cast<uint8_t>(~size >> 8));
    out.insert(out.end(), raw.begin() + at, raw.begin() + at + size);
    at += size;
  } while (at < raw.size());
  Big32(out, Adler32(raw));
  return out;
}

}  // namespace

std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint8_t>& rgb) {
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  Big32(header, static_cast<uint32_t>(width));
  Big32(header, static_cast<uint32_t>(height));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter, no interlace
  Chunk(out, "IHDR", header);
  std::vector<uint8_t> raw;
  // Each row is one filter byte plus three bytes per pixel, so a 2x2 picture needs 2 * 7 = 14
  // bytes.
  raw.reserve(static_cast<size_t>(height) * (width * 3 + 1));
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);  // each row unfiltered
    auto row = rgb.begin() + static_cast<size_t>(y) * width * 3;
    raw.insert(raw.end(), row, row + width * 3);
  }
  Chunk(out, "IDAT", StoredZlib(raw));
  Chunk(out, "IEND", {});
  return out;
}

// The result of fclose counts as well, since buffered bytes can still fail to reach the file when
// it closes.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb) {
  std::vector<uint8_t> png = EncodePng(width, height, rgb);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  bool ok = std::fwrite(png.data(), 1, png.size(), file) == png.size();
  return std::fclose(file) == 0 && ok;
}

}  // namespace testing_png
