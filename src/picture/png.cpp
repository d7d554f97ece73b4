#include "picture/png.h"

#include <png.h>

#include <new>

namespace picture {

namespace {

// libpng's write callback: appends to the string given as its I/O pointer.
// A failure goes back into libpng as its error, which unwinds the write.
void Append(png_structp png, png_bytep data, std::size_t length) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  bool appended = true;
  try {
    out->append(reinterpret_cast<const char*>(data), length);
  } catch (const std::bad_alloc&) {
    appended = false;
  }
  if (!appended) png_error(png, "out of memory");
}

void Flush(png_structp) {}

// libpng reports its errors by a long jump back here, so no object with a
// destructor lives in this function's frame.
bool Encode(const Image& image, std::string& out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &out, Append, Flush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  constexpr auto& kColours = platform::kVgaColours;
  png_color palette[kColours.size()];
  for (std::size_t i = 0; i < kColours.size(); ++i) {
    palette[i] = {static_cast<png_byte>(kColours[i] >> 16), static_cast<png_byte>(kColours[i] >> 8),
                  static_cast<png_byte>(kColours[i])};
  }
  png_set_PLTE(png, info, palette, static_cast<int>(kColours.size()));
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y) {
    // libpng takes the row as writable, though it only reads it.
    png_write_row(png, const_cast<png_bytep>(image.pixels.data() + static_cast<std::size_t>(y) * image.width));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::optional<std::string> EncodePng(const Image& image) {
  std::string bytes;
  if (!Encode(image, bytes)) return std::nullopt;
  return bytes;
}

}  // namespace picture
