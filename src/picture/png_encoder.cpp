#include "picture/png_encoder.h"

#include <array>
#include <csetjmp>
#include <functional>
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

using Used = std::array<bool, pc::kVgaColours.size()>;

Palette PaletteOf(const Used& used) {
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

// A row as PNG packs it: palette indices of `depth` bits, the leftmost
// pixel in the highest bits of the first byte, the last byte filled with
// zeros. Pixels go in from the left.
class RowPacker {
 public:
  RowPacker(std::vector<png_byte>& row, int depth) : row_(row), depth_(depth) {}

  // n pixels (at most 16) of one index or another: those whose bit in
  // `dots` (the leftmost the highest) is set are `set`, the others `clear`.
  void Put(unsigned dots, int n, png_byte set, png_byte clear) {
    if (depth_ == 1) {
      // A bit a pixel: the dots themselves, turned as the two indices say.
      const unsigned mask = (1u << n) - 1;
      Add(((set != 0 ? dots : 0) | (clear != 0 ? ~dots : 0)) & mask, n);
      return;
    }
    for (int x = n - 1; x >= 0; --x) Add((dots >> x & 1) != 0 ? set : clear, depth_);
  }

  // One pixel of the index.
  void Put(png_byte index) { Add(index, depth_); }

  // Ends the row: a byte begun is filled with zeros.
  void Finish() {
    if (filled_ != 0) row_[at_] = static_cast<png_byte>(bits_ << (8 - filled_));
  }

 private:
  void Add(unsigned value, int n) {
    bits_ = bits_ << n | value;
    filled_ += n;
    while (filled_ >= 8) {
      filled_ -= 8;
      row_[at_++] = static_cast<png_byte>(bits_ >> filled_);
    }
  }

  std::vector<png_byte>& row_;
  int depth_;
  std::uint64_t bits_ = 0;
  int filled_ = 0;  // bits in bits_ not yet in the row
  std::size_t at_ = 0;
};

// What a PNG file is written of: its size, the colours it uses, and each
// row packed at the depth that tells them apart.
struct Rows {
  int width = 0;
  int height = 0;
  Used used{};
  std::function<void(int y, const Palette& palette, RowPacker& packer)> pack;
};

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
bool Encode(const host::Png& lib, const Rows& rows, const Palette& palette, std::vector<png_byte>& row,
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
  lib.png_set_IHDR(png, info, static_cast<png_uint_32>(rows.width), static_cast<png_uint_32>(rows.height), depth,
                   PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  lib.png_set_PLTE(png, info, palette.colours.data(), static_cast<int>(palette.colours.size()));
  lib.png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  lib.png_set_compression_level(png, kCompressionLevel);
  lib.png_set_compression_strategy(png, Z_DEFAULT_STRATEGY);
  lib.png_write_info(png, info);
  for (int y = 0; y < rows.height; ++y) {
    RowPacker packer(row, depth);
    rows.pack(y, palette, packer);
    packer.Finish();
    lib.png_write_row(png, row.data());
  }
  lib.png_write_end(png, nullptr);
  lib.png_destroy_write_struct(&png, &info);
  return true;
}

// The file of the rows.
std::optional<std::string> Encoded(const host::Png& png, const Rows& rows) {
  try {
    const Palette palette = PaletteOf(rows.used);
    const int depth = BitDepth(palette.colours.size());
    std::vector<png_byte> row((static_cast<std::size_t>(rows.width) * static_cast<std::size_t>(depth) + 7) / 8);
    std::string bytes;
    if (!Encode(png, rows, palette, row, bytes)) return std::nullopt;
    return bytes;
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

}  // namespace

std::optional<std::string> EncodePng(const host::Png& png, const Image& image) {
  Rows rows;
  rows.width = image.width;
  rows.height = image.height;
  for (const std::uint8_t p : image.pixels) rows.used[p] = true;
  rows.pack = [&image](int y, const Palette& palette, RowPacker& packer) {
    const std::uint8_t* pixels = image.pixels.data() + static_cast<std::size_t>(y) * image.width;
    for (int x = 0; x < image.width; ++x) packer.Put(palette.indexOf[pixels[x]]);
  };
  return Encoded(png, rows);
}

std::optional<std::string> EncodeScreensPng(const host::Png& png, std::span<const pc::VideoMemory> screens,
                                            const Font& font, int cellWidth) {
  // Whether a glyph's cell shows its foreground, and its background, on
  // any of its lines.
  std::array<bool, 256> showsSet{};
  std::array<bool, 256> showsClear{};
  const unsigned full = (1u << cellWidth) - 1;
  for (int ch = 0; ch < 256; ++ch) {
    for (int line = 0; line < kGlyphHeight; ++line) {
      const unsigned dots = CellRow(font, static_cast<std::uint8_t>(ch), line, cellWidth);
      showsSet[ch] = showsSet[ch] || dots != 0;
      showsClear[ch] = showsClear[ch] || dots != full;
    }
  }
  Rows rows;
  rows.width = pc::kScreenCols * cellWidth;
  rows.height = kScreenHeight * static_cast<int>(screens.size());
  for (const pc::VideoMemory& video : screens) {
    for (const pc::Cell& cell : video.cells) {
      if (showsSet[cell.ch]) rows.used[cell.attr & 0x0F] = true;
      if (showsClear[cell.ch]) rows.used[(cell.attr >> 4) & 0x07] = true;
    }
  }
  rows.pack = [&](int y, const Palette& palette, RowPacker& packer) {
    const pc::VideoMemory& video = screens[static_cast<std::size_t>(y / kScreenHeight)];
    const int row = y % kScreenHeight / kGlyphHeight;
    const int line = y % kGlyphHeight;
    for (int col = 0; col < pc::kScreenCols; ++col) {
      const pc::Cell cell = video.at(row, col);
      packer.Put(CellRow(font, cell.ch, line, cellWidth), cellWidth, palette.indexOf[cell.attr & 0x0F],
                 palette.indexOf[(cell.attr >> 4) & 0x07]);
    }
  };
  return Encoded(png, rows);
}

}  // namespace picture
