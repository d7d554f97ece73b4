#include "picture/web_page.h"

#include <string_view>

#include "comout/host_paths.h"
#include "comout/unicode_text.h"
#include "picture/drawing.h"
#include "picture/render.h"
#include "platform/dos_names.h"
#include "platform/host_text.h"
#include "platform/libraries.h"
#include "preview/preview.h"
#include "web_page_files.h"

namespace picture {

namespace {

// Where the template takes the program's data and the script.
constexpr std::string_view kProgramMarker = "@PROGRAM@";
constexpr std::string_view kScriptMarker = "@SCRIPT@";
static_assert(kPageTemplate.find(kProgramMarker) < kPageTemplate.find(kScriptMarker) &&
              kPageTemplate.find(kScriptMarker) != std::string_view::npos);

std::string Base64(const platform::Sodium& sodium, std::string_view bytes) {
  constexpr int kVariant = sodium_base64_VARIANT_ORIGINAL;
  std::string text(sodium_base64_ENCODED_LEN(bytes.size(), kVariant), '\0');
  sodium.sodium_bin2base64(text.data(), text.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                    kVariant);
  text.pop_back();  // the terminating NUL
  return text;
}

// Every glyph's 16 lines of cellWidth dots, as CellRow gives them, one bit a
// dot from the top bit of the first byte on: dot x of line l of the glyph of
// byte n is bit (n * 16 + l) * cellWidth + x.
std::string GlyphSheet(const Font& font, int cellWidth) {
  std::string sheet((font.glyphs.size() * kGlyphHeight * static_cast<std::size_t>(cellWidth) + 7) / 8, '\0');
  std::size_t bit = 0;
  for (std::size_t ch = 0; ch < font.glyphs.size(); ++ch) {
    for (int line = 0; line < kGlyphHeight; ++line) {
      const std::uint16_t dots = CellRow(font, static_cast<std::uint8_t>(ch), line, cellWidth);
      for (int x = cellWidth - 1; x >= 0; --x, ++bit) {
        if ((dots >> x & 1) != 0) sheet[bit / 8] = static_cast<char>(sheet[bit / 8] | 0x80 >> bit % 8);
      }
    }
  }
  return sheet;
}

// The last component of a path, as UTF-8 text.
std::string FileName(const std::string& path) {
  return platform::LocaleToUtf8(platform::LastComponent(path, platform::kHostSeparators));
}

// The page's data as JSON, texts and bytes in base64: the title, the pages'
// text, the cell width, the 16 colours as 0xRRGGBB, the glyph sheet, and the
// four screens as the viewer shows them, their character bytes one after
// another and their attribute bytes as pairs of an attribute and the number
// of cells in a row that have it.
std::string ProgramData(const platform::Sodium& sodium, const Drawing& drawing) {
  std::string characters;
  std::string attributes;
  int run = 0;
  std::uint8_t attribute = 0;
  const auto endRun = [&] {
    if (run == 0) return;
    attributes += (attributes.empty() ? "" : ",") + std::to_string(attribute) + "," + std::to_string(run);
  };
  for (int page = 1; page <= comout::kPageCount; ++page) {
    for (const platform::Cell& cell : preview::PageScreen(drawing.program, page).cells) {
      characters += static_cast<char>(cell.ch);
      if (cell.attr != attribute) {
        endRun();
        attribute = cell.attr;
        run = 0;
      }
      ++run;
    }
  }
  endRun();
  std::string colours;
  for (const std::uint32_t rgb : platform::kVgaColours) colours += (colours.empty() ? "" : ",") + std::to_string(rgb);
  const int cellWidth = drawing.request.cellWidth;
  return "{\"name\":\"" + Base64(sodium, FileName(drawing.request.input)) + "\",\"text\":\"" +
         Base64(sodium, comout::ProgramText(drawing.program)) + "\",\"cellWidth\":" + std::to_string(cellWidth) +
         ",\"colours\":[" + colours + "],\"glyphs\":\"" + Base64(sodium, GlyphSheet(drawing.font, cellWidth)) +
         "\",\"characters\":\"" + Base64(sodium, characters) + "\",\"attributes\":[" + attributes + "]}";
}

// The text with its first `marker` replaced; the marker is in it.
std::string Replaced(std::string_view text, std::string_view marker, std::string_view with) {
  const std::size_t at = text.find(marker);
  return std::string(text.substr(0, at)) + std::string(with) + std::string(text.substr(at + marker.size()));
}

}  // namespace

shell::Outcome WriteWebPage(platform::Dos& dos, const DrawingRequest& request, const std::string& fontPath) {
  shell::Result<Drawing> read = ReadDrawing(dos, request, ".html", fontPath);
  if (!read.ok()) return shell::Outcome::Failed(std::move(read.failure()));
  Drawing& drawing = read.value();
  const platform::Sodium* sodium = platform::LoadSodium();
  if (sodium == nullptr) return shell::Outcome::Failed(shell::CannotLoad(platform::kSodiumLibrary));
  const std::string page =
      Replaced(Replaced(kPageTemplate, kProgramMarker, ProgramData(*sodium, drawing)), kScriptMarker, kPageScript);
  shell::Status written = comout::WritePathFile(dos, drawing.output, page);
  if (!written.ok()) return shell::Outcome::Failed(std::move(written.failure()));
  return shell::Outcome::Wrote(std::move(drawing.output));
}

}  // namespace picture
