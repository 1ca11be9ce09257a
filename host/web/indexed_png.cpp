/*
 * Builds a PNG file in memory from the screen's colour numbers and palette. Rows lays out the
 * pixels, Stored wraps them as a zlib stream, and EncodeIndexedPng appends the chunks in the order
 * the format demands, each framed by PutChunk. The only state kept between calls is the CRC table,
 * made on first use.
 */
#include "host/web/indexed_png.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "host/frame.h"

namespace host {

namespace {

constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr size_t kStoredBlockMax = 65535;  // the bytes a stored deflate block holds at most

std::array<uint32_t, 256> CrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    // One bit of the reflected CRC-32 a turn, lowest bit first; the table holds the outcome of
    // eight turns for each byte value, so Crc can take a whole byte at a time.
    for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xedb88320U ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

uint32_t Crc(const uint8_t* data, size_t size) {
  static const std::array<uint32_t, 256> table = CrcTable();
  uint32_t c = 0xffffffffU;
  for (size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xff] ^ (c >> 8);
  return c ^ 0xffffffffU;
}

uint32_t Adler32(const std::vector<uint8_t>& data) {
  constexpr uint32_t kBase = 65521;
  uint32_t a = 1, b = 0;
  for (uint8_t byte : data) {
    // Reducing at each byte keeps both sums below 65521, so neither can overflow and each fits its
    // 16-bit half of the result.
    a = (a + byte) % kBase;
    b = (b + a) % kBase;
  }
  return b << 16 | a;
}

void PutBigEndian(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(value >> shift));
}

void PutChunk(std::vector<uint8_t>& out, std::string_view type, const std::vector<uint8_t>& data) {
  PutBigEndian(out, uint32_t(data.size()));
  // The CRC covers the type and the data but not the length, so its start is marked after the
  // length has gone in.
  const size_t typeAt = out.size();
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  PutBigEndian(out, Crc(out.data() + typeAt, out.size() - typeAt));
}

// Each row after its filter byte, 0 (none).
std::vector<uint8_t> Rows(const pc::Video& video) {
  std::vector<uint8_t> rows;
  rows.reserve(size_t(video.height()) * size_t(video.width() + 1));
  for (int y = 0; y < video.height(); ++y) {
    rows.push_back(0);
    const auto row = video.pixels().begin() + ptrdiff_t(y) * video.width();
    rows.insert(rows.end(), row, row + video.width());
  }
  return rows;
}

// A zlib stream of `data` in stored blocks.
std::vector<uint8_t> Stored(const std::vector<uint8_t>& data) {
  std::vector<uint8_t> z = {0x78, 0x01};
  size_t at = 0;
  // The body runs once even for empty data, since the stream needs a block marked as last. A
  // 640x480 screen gives 641 x 480 = 307680 bytes: four full blocks and a last one of 45540.
  do {
    const size_t length = std::min(kStoredBlockMax, data.size() - at);
    const bool last = at + length == data.size();
    z.push_back(last ? 1 : 0);
    // The length goes low byte first, unlike the big-endian numbers elsewhere in the file, and
    // then its complement: 45540 (0xB1E4) is written E4 B1 1B 4E.
    z.push_back(uint8_t(length));
    z.push_back(uint8_t(length >> 8));
    z.push_back(uint8_t(~length));
    z.push_back(uint8_t(~length >> 8));
    z.insert(z.end(), data.begin() + ptrdiff_t(at), data.begin() + ptrdiff_t(at + length));
    at += length;
  } while (at < data.size());
  PutBigEndian(z, Adler32(data));
  return z;
}

std::vector<uint8_t> Header(const pc::Video& video) {
  std::vector<uint8_t> header;
  PutBigEndian(header, uint32_t(video.width()));
  PutBigEndian(header, uint32_t(video.height()));
  header.insert(header.end(), {8, 3, 0, 0, 0});  // 8 bits an index; palette; deflate, filters, no interlace
  return header;
}

std::vector<uint8_t> Palette(const pc::Video& video) {
  std::vector<uint8_t> palette;
  for (int i = 0; i < video.paletteSize(); ++i) {
    const pc::Levels& l = video.palette()[size_t(i)];
    palette.insert(palette.end(), {LevelTo8Bit(l.r), LevelTo8Bit(l.g), LevelTo8Bit(l.b)});
  }
  return palette;
}

}  // namespace

std::vector<uint8_t> EncodeIndexedPng(const pc::Video& video) {
  std::vector<uint8_t> png(std::begin(kSignature), std::end(kSignature));
  PutChunk(png, "IHDR", Header(video));
  PutChunk(png, "PLTE", Palette(video));
  PutChunk(png, "IDAT", Stored(Rows(video)));
  PutChunk(png, "IEND", {});
  return png;
}

}  // namespace host
