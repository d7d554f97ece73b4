#include "picture/web_page.h"

#include <array>
#include <span>
#include <string_view>

#include "comout/host_paths.h"
#include "comout/program_file.h"
#include "comout/unicode_text.h"
#include "host/host_text.h"
#include "host/libraries.h"
#include "pc/dos_names.h"
#include "picture/render.h"
#include "preview/preview.h"
#include "web_page_files.h"

namespace picture {

namespace {

using shell::Outcome;

constexpr std::string_view kExtension = ".html";

// The page's own texts, in its language.
constexpr std::string_view kPageHeading = "Sayfa ";
constexpr std::string_view kListName = "Programlar";

// Where the template takes the title, the screen's size, the script, the
// markup of the programs' names and text and their data, in this order.
constexpr std::array<std::string_view, 5> kMarkers = {"@TITLE@", "@SIZE@", "@SCRIPT@", "@BODY@", "@DATA@"};
static_assert([] {
  std::size_t at = 0;
  for (const std::string_view marker : kMarkers) {
    at = kPageTemplate.find(marker, at);
    if (at == std::string_view::npos) return false;
  }
  return true;
}());

// A program on the page, and its name as the page shows it.
struct Shown {
  std::string name;  // UTF-8
  comout::ComImage image{};
};

std::string Base64(const host::Sodium& sodium, std::string_view bytes) {
  constexpr int kVariant = sodium_base64_VARIANT_ORIGINAL;
  std::string text(sodium_base64_ENCODED_LEN(bytes.size(), kVariant), '\0');
  sodium.sodium_bin2base64(text.data(), text.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                           bytes.size(), kVariant);
  text.pop_back();  // the terminating NUL
  return text;
}

// Text as HTML text or as an attribute's value in quotes: every character
// that markup gives a meaning written as its reference.
std::string Escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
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
  return host::LocaleToUtf8(pc::LastComponent(path, pc::kHostSeparators));
}

// A program's data as JSON: its name in base64, and its four screens as the
// viewer shows them, their character bytes one after another in base64 and
// their attribute bytes as pairs of an attribute and the number of cells in
// a row that have it.
std::string ProgramData(const host::Sodium& sodium, const Shown& program) {
  std::string characters;
  std::string attributes;
  int run = 0;
  std::uint8_t attribute = 0;
  const auto endRun = [&] {
    if (run == 0) return;
    attributes += (attributes.empty() ? "" : ",") + std::to_string(attribute) + "," + std::to_string(run);
  };
  for (int page = 1; page <= comout::kPageCount; ++page) {
    for (const pc::Cell& cell : preview::PageScreen(program.image, page).cells) {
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
  return "{\"name\":\"" + Base64(sodium, program.name) + "\",\"characters\":\"" + Base64(sodium, characters) +
         "\",\"attributes\":[" + attributes + "]}";
}

// The page's data as JSON: what every program shares (the cell width, the
// 16 colours as 0xRRGGBB, the glyph sheet in base64, the attribute of the
// screen the viewer leaves), then each program's.
std::string PageData(const host::Sodium& sodium, std::span<const Shown> programs, const Font& font,
                     int cellWidth) {
  std::string colours;
  for (const std::uint32_t rgb : pc::kVgaColours) colours += (colours.empty() ? "" : ",") + std::to_string(rgb);
  std::string data = "{\"cellWidth\":" + std::to_string(cellWidth) + ",\"colours\":[" + colours +
                     "],\"glyphs\":\"" + Base64(sodium, GlyphSheet(font, cellWidth)) +
                     "\",\"textAttribute\":" + std::to_string(comout::kViewerTextAttr) + ",\"programs\":[";
  for (std::size_t i = 0; i < programs.size(); ++i) data += (i == 0 ? "" : ",") + ProgramData(sodium, programs[i]);
  return data + "]}";
}

// Program n's text as markup: its name as a heading of the level given, and
// each page in a section of its own under a heading one level below.
std::string TextMarkup(const Shown& program, std::size_t n, int level) {
  const std::string id = "p" + std::to_string(n);
  const std::string nameTag = "h" + std::to_string(level);
  const std::string pageTag = "h" + std::to_string(level + 1);
  std::string markup = "<article id=\"program-" + std::to_string(n) + "\" aria-labelledby=\"" + id + "\"><" +
                       nameTag + " id=\"" + id + "\">" + Escaped(program.name) + "</" + nameTag + ">\n";
  for (int page = 1; page <= comout::kPageCount; ++page) {
    const std::string pageId = id + "-" + std::to_string(page);
    // The line break after <pre> is the one a parser drops, so that a
    // page's first line stays even when it is empty.
    markup += "<section aria-labelledby=\"" + pageId + "\"><" + pageTag + " id=\"" + pageId + "\">" +
              std::string(kPageHeading) + std::to_string(page) + "</" + pageTag + ">\n<pre>\n" +
              Escaped(comout::PageText(program.image, page)) + "</pre></section>\n";
  }
  return markup + "</article>\n";
}

// The attributes that give a canvas the size of a screen in cells of
// cellWidth dots, one pixel a dot: in the markup, so that the page has
// the canvas's place before its script has drawn anything.
std::string ScreenSize(int cellWidth) {
  return "width=\"" + std::to_string(pc::kScreenCols * cellWidth) + "\" height=\"" +
         std::to_string(kScreenHeight) + "\"";
}

// The template with its markers filled in; the texts filled in are not
// searched for markers.
std::string Filled(const std::array<std::string, kMarkers.size()>& with) {
  std::string page;
  std::size_t from = 0;
  for (std::size_t i = 0; i < kMarkers.size(); ++i) {
    const std::size_t at = kPageTemplate.find(kMarkers[i], from);
    page.append(kPageTemplate.substr(from, at - from)).append(with[i]);
    from = at + kMarkers[i].size();
  }
  return page.append(kPageTemplate.substr(from));
}

// The page of one program, or of several with the list that chooses one.
std::string Page(const host::Sodium& sodium, std::span<const Shown> programs, const Font& font, int cellWidth,
                 bool gallery) {
  std::string title;
  std::string body;
  if (gallery) {
    // Each name's small picture, which the script draws.
    const std::string picture = "<canvas " + ScreenSize(cellWidth) + " aria-hidden=\"true\"></canvas>";
    body = "<nav aria-label=\"" + std::string(kListName) + "\"><ul id=\"picker\">\n";
    for (std::size_t i = 0; i < programs.size(); ++i) {
      title += (i == 0 ? "" : ", ") + programs[i].name;
      body += "<li><a href=\"#program-" + std::to_string(i + 1) + "\">" + picture + Escaped(programs[i].name) +
              "</a></li>\n";
    }
    body += "</ul></nav>\n";
  } else {
    title = programs.front().name;
  }
  body += "<main>\n";
  for (std::size_t i = 0; i < programs.size(); ++i) body += TextMarkup(programs[i], i + 1, gallery ? 2 : 1);
  body += "</main>";
  return Filled({Escaped(title), ScreenSize(cellWidth), std::string(kPageScript), std::move(body),
                 PageData(sodium, programs, font, cellWidth)});
}

// The page of the programs at the request's output (or beside the one program
// where it is ""): its path is made and the programs and the font are read
// before the page is built.
Outcome WritePage(host::Files& dos, const GalleryRequest& request, const std::string& fontPath, bool gallery) {
  // The page is none of the programs.
  std::string output;
  for (const std::string& input : request.inputs) {
    shell::Result<std::string> path = comout::OutputPath(dos, input, request.output, kExtension);
    if (!path.ok()) return Outcome::Failed(std::move(path.failure()));
    output = std::move(path.value());
  }
  std::vector<Shown> programs(request.inputs.size());
  for (std::size_t i = 0; i < programs.size(); ++i) {
    const std::string& input = request.inputs[i];
    shell::Result<comout::ComImage> program = comout::ReadProgram(dos, input);
    if (!program.ok()) return Outcome::Failed(std::move(program.failure()));
    programs[i] = {FileName(input), program.value()};
  }
  Font font;
  shell::Status fontRead = ReadDrawingFont(fontPath, font);
  if (!fontRead.ok()) return Outcome::Failed(std::move(fontRead.failure()));
  const host::Sodium* sodium = host::LoadSodium();
  if (sodium == nullptr) return Outcome::Failed(shell::CannotLoad(host::kSodiumLibrary));
  return comout::WriteCommandOutput(dos, std::move(output), Page(*sodium, programs, font, request.cellWidth, gallery));
}

}  // namespace

Outcome WriteWebPage(host::Files& dos, const DrawingRequest& request, const std::string& fontPath) {
  return WritePage(dos, {request.output, {request.input}, request.cellWidth}, fontPath, false);
}

Outcome WriteGallery(host::Files& dos, const GalleryRequest& request, const std::string& fontPath) {
  return WritePage(dos, request, fontPath, true);
}

}  // namespace picture
