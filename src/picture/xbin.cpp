/*
 * Joins header, palette, glyphs and cells into one byte string, and passes that builder to
 * WriteScreensFile as a callback. The font is read first, so a font that fails to load ends the
 * command before WriteScreensFile is called.
 */
#include "picture/xbin.h"

#include <cstdint>

#include "picture/binary_text.h"
#include "pc/pc.h"
#include "picture/drawing.h"

namespace picture {

namespace {

constexpr std::string_view kId = "XBIN\x1A";
constexpr std::uint8_t kPaletteFlag = 0x01;
constexpr std::uint8_t kFontFlag = 0x02;

// Low byte first, so 100 rows become 0x64 0x00; bits above the sixteenth are lost.
void AppendWord(std::string& out, int value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}

}  // namespace

std::string XbinScreens(const comout::ComImage& image, const Font& font) {
  std::string out(kId);
  AppendWord(out, pc::kScreenCols);
  AppendWord(out, comout::kPageCount * pc::kScreenRows);
  out += static_cast<char>(kGlyphHeight);
  out += static_cast<char>(kPaletteFlag | kFontFlag);
  // Each of red, green and blue in the VGA's 6 bits.
  for (const std::uint32_t rgb : pc::kVgaColours) {
    // Dropping the two low bits takes 0..255 to 0..63: 0xAA becomes 0x2A.
    for (const int shift : {16, 8, 0}) out += static_cast<char>((rgb >> shift & 0xFF) >> 2);
  }
  for (const auto& glyph : font.glyphs) out.append(glyph.begin(), glyph.end());
  return out + BinaryScreens(image);
}

shell::Outcome WriteXbin(host::Files& dos, const comout::TextCommand& command, const std::string& fontPath) {
  Font font;
  shell::Status read = ReadDrawingFont(fontPath, font);
  if (!read.ok()) return shell::Outcome::Failed(std::move(read.failure()));
  constexpr ScreensFile kXbin{".xb"};
  return WriteScreensFile(dos, command, kXbin, [&font](const comout::ComImage& image) -> shell::Result<std::string> {
    return XbinScreens(image, font);
  });
}

}  // namespace picture
