/*
 * Turns a program's screens into one stream of renditions and characters, walking page, row and
 * column once. AnsiScreens returns that string, or a Diagnostic at the first byte it refuses, and
 * WriteAnsiText passes it as a callback to WriteScreensFile, which does the reading, the SAUCE
 * record and the writing. The command's charset picks the layout: an unbroken run of cells, or
 * rows that each close themselves.
 */
#include "picture/ansi_text.h"

#include <cstdint>

#include "comout/sauce.h"
#include "host/host_text.h"
#include "pc/cp857.h"
#include "pc/utf8.h"
#include "picture/binary_text.h"
#include "preview/preview.h"
#include "shell/report.h"
#include "terminal/terminal_render.h"

namespace picture {

namespace {

using shell::Argument;

constexpr char kReset[] = "\x1B[0m";

// The rendition of an attribute: foreground bits 0-3, background 4-6,
// blink 7, as ANSI.SYS takes them.
void AppendRendition(std::string& out, std::uint8_t attr) {
  // The leading 0 clears a bold or blink left by the cell before, so each sequence is complete in
  // itself. For 0x9E, bit 3 adds ;1, bit 7 adds ;5, and the digits come from AnsiColor(6) and
  // AnsiColor(1).
  out += "\x1B[0";
  if (attr & 0x08) out += ";1";
  if (attr & 0x80) out += ";5";
  out += ";3";
  out += static_cast<char>('0' + terminal::AnsiColor(attr & 0x07));
  out += ";4";
  out += static_cast<char>('0' + terminal::AnsiColor((attr >> 4) & 0x07));
  out += 'm';
}

}  // namespace

shell::Result<std::string> AnsiScreens(const comout::ComImage& image, bool utf8) {
  std::string out;
  for (int page = 1; page <= comout::kPageCount; ++page) {
    const pc::VideoMemory screen = preview::PageScreen(image, page);
    // An int, so that -1 equals no attribute byte and the first cell of a page always writes its
    // rendition.
    int attr = -1;  // the rendition in force, -1 for the reset
    for (int row = 0; row < pc::kScreenRows; ++row) {
      for (int col = 0; col < pc::kScreenCols; ++col) {
        const pc::Cell cell = screen.at(row, col);
        if (cell.attr != attr) AppendRendition(out, cell.attr);
        attr = cell.attr;
        if (utf8) {
          pc::AppendUtf8(out, pc::kCp857Glyphs[cell.ch]);
          continue;
        }
        const char byte = static_cast<char>(cell.ch);
        // NUL is let through here because it is written as a blank below.
        if (byte != '\0' && comout::ViewersActOn(byte)) {
          return shell::Diagnostic{
              .text = shell::N_("page %s, row %s, column %s: byte %s is a control that viewers act on, not a glyph; "
                                "--format bin and --format xb keep every byte"),
              .arguments = {Argument::Number(page), Argument::Number(row + 1), Argument::Number(col + 1),
                            Argument::Text("0x" + shell::Hexadecimal(cell.ch, 2))}};
        }
        out += byte == '\0' ? ' ' : byte;
      }
      if (utf8) {
        out += kReset;
        out += '\n';
        // The reset has just undone the rendition, so the next row must state its own even when
        // the attribute is the same.
        attr = -1;
      }
    }
  }
  if (!utf8) out += kReset;
  return out;
}

shell::Outcome WriteAnsiText(host::Files& dos, const comout::TextCommand& command) {
  const bool utf8 = host::IsUtf8(command.charset);
  // ANSI art (FileType 1) of 80 columns and the screens' 100 rows.
  constexpr ScreensFile kAns{".ans", comout::kSauceCharacter, 1,
                             {pc::kScreenCols, comout::kPageCount * pc::kScreenRows, 0, 0}, true};
  return WriteScreensFile(dos, command, kAns, [utf8](const comout::ComImage& image) {
    return AnsiScreens(image, utf8);
  });
}

}  // namespace picture
