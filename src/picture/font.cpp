#include "picture/font.h"

namespace picture {

namespace {

// A PSF 1 header: the magic bytes 36h 04h, a mode byte (bit 0: 512 glyphs
// instead of 256) and the bytes per glyph, one a row of 8 dots. The glyphs
// follow, then perhaps a Unicode table, which the byte-indexed PC has no use
// for.
constexpr unsigned char kMagic0 = 0x36;
constexpr unsigned char kMagic1 = 0x04;
constexpr int kHeaderSize = 4;

}  // namespace

bool ReadFont(const host::Zlib& zlib, const std::string& path, Font& font) {
  gzFile file = zlib.gzopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  unsigned char header[kHeaderSize] = {};
  bool ok = zlib.gzread(file, header, kHeaderSize) == kHeaderSize && header[0] == kMagic0 && header[1] == kMagic1 &&
            header[3] == kGlyphHeight;
  // The first 256 glyphs are the character bytes' in either mode.
  constexpr unsigned kGlyphBytes = sizeof font.glyphs;
  ok = ok && zlib.gzread(file, font.glyphs.data(), kGlyphBytes) == static_cast<int>(kGlyphBytes);
  zlib.gzclose(file);
  return ok;
}

}  // namespace picture
