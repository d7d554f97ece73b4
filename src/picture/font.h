// The PC's text-mode glyphs: a PSF font of 256 glyphs of 8 x 16 dots whose
// glyph n is the one the video card shows for character byte n.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "host/libraries.h"

namespace picture {

inline constexpr int kGlyphWidth = 8;
inline constexpr int kGlyphHeight = 16;

// The code page 857 font of Debian's console-data package: the glyphs of a
// Turkish VGA.
inline constexpr char kFontPath[] = "/usr/share/consolefonts/cp857-8x16.psf.gz";

// Row r of glyph n is glyphs[n][r]; its bit 7 is the leftmost dot.
struct Font {
  std::array<std::array<std::uint8_t, kGlyphHeight>, 256> glyphs{};
};

// Reads a PSF (version 1) font of 8 x 16 glyphs from the file at path,
// gzip-compressed or not. False when the file cannot be read or holds no
// such font.
bool ReadFont(const host::Zlib& zlib, const std::string& path, Font& font);

}  // namespace picture
