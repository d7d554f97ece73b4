#include "picture/png_encoder.h"

#include <array>
#include <csetjmp>
#include <new>
#include <vector>

namespace picture {

namespace {

// Chosen by measuring the pages of generated programs (two colours) and
// the editor's screens (up to eight): unfiltered rows are the smallest at
// every bit depth, as a row of glyphs has no gradient for a filter to take
// out. At level 7 the pages come within 11% of what zopflipng makes of
// them; level 9 saves 2% more for seven times the compression work, as the
// repeating rows of glyphs make its match chains long.
constexpr int kCompressionLevel = 7;

// The colours an image uses, in VGA order: the palette, and for each VGA
// colour its index there.
struct Palette {
  std::vector<png_color> colours;
  std::array<png_byte, pc::kVgaColours.size()> indexOf{};
};

Palette PaletteOf(const Image& image) {
  std::array<bool, pc::kVgaColours.size()> used{};
  for (const std::uint8_t p : image.pixels) used[p] = true;
  Palette palette;
  for (std::size_t c = 0; c < used.size(); ++c) {
    if (!used[c]) continue;
    palette.indexOf[c] = static_cast<png_byte>(palette.colours.size());
    const std::uint32_t rgb = pc::kVgaColours[c];
    palette.colours.push_back({static_cast<png_byte>(rgb >> 16), static_cast<png_byte>(rgb >> 8),
                               static_cast<png_byte>(rgb)});
  }
  return palette;
}

// The fewest bits a pixel that hold `colours` palette indices.
int BitDepth(std::size_t colours) {
  if (colours <= 2) return 1;
  if (colours <= 4) return 2;
  return 4;
}

// Row y as PNG packs it: palette indices of `depth` bits, the leftmost pixel
// in the highest bits of the first byte, the last byte filled with zeros.
void PackRow(const Image& image, const Palette& palette, int depth, int y, std::vector<png_byte>& row) {
  const std::uint8_t* pixels = image.pixels.data() + static_cast<std::size_t>(y) * image.width;
  unsigned bits = 0;
  int filled = 0;
  std::size_t at = 0;
  for (int x = 0; x < image.width; ++x) {
    bits = bits << depth | palette.indexOf[pixels[x]];
    filled += depth;
    if (filled == 8) {
      row[at++] = static_cast<png_byte>(bits);
      bits = 0;
      filled = 0;
    }
  }
  if (filled != 0) row[at] = static_cast<png_byte>(bits << (8 - filled));
}

// libpng's write callback: appends to the string given as its I/O pointer.
// A failure goes back into libpng as its error, which unwinds the write.
void Append(png_structp png, png_bytep data, std::size_t length) {
  const host::Png& lib = *host::LoadPng();  // loaded: it is the one calling
  auto* out = static_cast<std::string*>(lib.png_get_io_ptr(png));
  bool appended = true;
  try {
    out->append(reinterpret_cast<const char*>(data), length);
  } catch (const std::bad_alloc&) {
    appended = false;
  }
  if (!appended) lib.png_error(png, "out of memory");
}

void Flush(png_structp) {}

// libpng reports its errors by a long jump back here, so no object with a
// destructor lives in this function's frame.
bool Encode(const host::Png& lib, const Image& image, const Palette& palette, std::vector<png_byte>& row,
            std::string& out) {
  png_structp png = lib.png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = lib.png_create_info_struct(png);
  if (info == nullptr) {
    lib.png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // What png_jmpbuf gives, through the loaded library.
  if (setjmp(*lib.png_set_longjmp_fn(png, std::longjmp, sizeof(std::jmp_buf))) != 0) {
    lib.png_destroy_write_struct(&png, &info);
    return false;
  }
  const int depth = BitDepth(palette.colours.size());
  lib.png_set_write_fn(png, &out, Append, Flush);
  lib.png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), depth,
                   PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  lib.png_set_PLTE(png, info, palette.colours.data(), static_cast<int>(palette.colours.size()));
  lib.png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  lib.png_set_compression_level(png, kCompressionLevel);
  lib.png_set_compression_strategy(png, Z_DEFAULT_STRATEGY);
  lib.png_write_info(png, info);
  for (int y = 0; y < image.height; ++y) {
    PackRow(image, palette, depth, y, row);
    lib.png_write_row(png, row.data());
  }
  lib.png_write_end(png, nullptr);
  lib.png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::optional<std::string> EncodePng(const host::Png& png, const Image& image) {
  try {
    const Palette palette = PaletteOf(image);
    const int depth = BitDepth(palette.colours.size());
    std::vector<png_byte> row((static_cast<std::size_t>(image.width) * static_cast<std::size_t>(depth) + 7) / 8);
    std::string bytes;
    if (!Encode(png, image, palette, row, bytes)) return std::nullopt;
    return bytes;
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

}  // namespace picture
