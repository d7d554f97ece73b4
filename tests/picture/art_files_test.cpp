// /X --format ans and xb: the bytes of ANSI art and of an XBin of the four
// screens, their names, and what they refuse.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "comout/sauce.h"
#include "picture/ansi_text.h"
#include "picture/binary_text.h"
#include "picture/drawing.h"
#include "picture/xbin.h"
#include "picture_fixture.h"
#include "support/files.h"

namespace picture {
namespace {

using shell::Outcome;
using testing::CommandFiles;
using testing::TestImage;

comout::TextCommand Command(const std::string& input, const std::string& output, const std::string& charset,
                            int cellWidth = 9) {
  comout::TextCommand command{input, output, charset};
  if (charset != "UTF-8") command.sauce = comout::SauceRequest{"Ekran", "Ayşe", "", "20261224", cellWidth};
  return command;
}

// ANSI.SYS needs no line end after a full row, and gets none; the
// renditions stand where the attribute changes, and the record says what
// the file is.
TEST(AnsiText, HoldsTheScreensWithoutLineEndsThenTheRecord) {
  for (const int cellWidth : {8, 9}) {
    SCOPED_TRACE(cellWidth);
    CommandFiles files;
    ASSERT_EQ(WriteAnsiText(files.disk, Command("show.com", "", "CP857", cellWidth)), Outcome::Wrote("show.ans"));
    const std::string file = support::ReadFile(files.dir / "show.ans");
    const std::size_t end = file.size() - 129;
    const std::string art = file.substr(0, end);
    EXPECT_EQ(art.find_first_of("\r\n"), std::string::npos);
    // Page 1 begins with its label in black on grey, then the page in grey
    // on black, whose first line begins "ğ─┐".
    EXPECT_TRUE(art.starts_with("\x1B[0;30;47m1. Syf\x1B[0;37;40m" + std::string(74, ' ') + "\xA7\xC4\xBF"));
    EXPECT_TRUE(art.ends_with("\x1B[0m"));
    EXPECT_EQ(file[end], '\x1A');
    const std::optional<comout::Sauce> sauce = comout::ReadSauce(std::string_view(file).substr(end + 1));
    ASSERT_TRUE(sauce);
    // ANSI art of 80 columns and 100 rows.
    EXPECT_EQ(*sauce, (comout::Sauce{"Ekran", "Ay\x9F" "e", "", "20261224", static_cast<std::uint32_t>(end), 1, 1,
                                     {80, 100, 0, 0}, 0, static_cast<std::uint8_t>(cellWidth == 8 ? 0x02 : 0x04),
                                     "IBM VGA 857"}));
  }
}

// For a terminal, each of the 100 rows ends in the reset and a line end,
// the characters are the glyphs' in UTF-8, and no record follows.
TEST(AnsiText, ForATerminalEachRowEnds) {
  CommandFiles files;
  ASSERT_EQ(WriteAnsiText(files.disk, Command("show.com", "term", "UTF-8")), Outcome::Wrote("term.ans"));
  const std::string file = support::ReadFile(files.dir / "term.ans");
  std::size_t rows = 0;
  for (std::size_t at = 0; (at = file.find("\x1B[0m\n", at)) != std::string::npos; at += 5) ++rows;
  EXPECT_EQ(rows, 100u);
  EXPECT_TRUE(file.ends_with("\x1B[0m\n"));
  EXPECT_TRUE(file.starts_with("\x1B[0;30;47m1. Syf\x1B[0;37;40m" + std::string(74, ' ') +
                               "\x1B[0m\n\x1B[0;37;40mğ─┐"));
  EXPECT_EQ(file.find('\x1A'), std::string::npos);
}

// A cell whose byte the viewers act on is refused with where it stands,
// and nothing is written; NUL shows as a blank does and is written so.
TEST(AnsiText, RefusesTheBytesViewersActOn) {
  const struct {
    std::size_t offset;  // in page 1's image
    char byte;
    std::string says;  // "" where it is written
  } cases[] = {
      {80 * 3 + 4, '\x1B', "page 1, row 4, column 5: byte 0x1B"},
      {80 * 1 + 0, '\t', "page 1, row 2, column 1: byte 0x09"},
      {80 * 0 + 10, '\r', "page 1, row 1, column 11: byte 0x0D"},
      {80 * 24 - 1, '\x1A', "page 1, row 24, column 80: byte 0x1A"},
      {80 * 5 + 7, '\0', ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    CommandFiles files;
    comout::ComImage image = TestImage();
    image[comout::PageOffset(1) + c.offset] = c.byte;
    ASSERT_TRUE(support::WriteFile(files.dir / "show.com", comout::Bytes(image)));
    const Outcome outcome = WriteAnsiText(files.disk, Command("show.com", "", "CP857"));
    if (c.says.empty()) {
      EXPECT_EQ(outcome, Outcome::Wrote("show.ans"));
      image[comout::PageOffset(1) + c.offset] = ' ';
      const std::string file = support::ReadFile(files.dir / "show.ans");
      EXPECT_EQ(file.substr(0, file.size() - 129), AnsiScreens(image, false).value());
      continue;
    }
    ASSERT_EQ(outcome.kind, Outcome::Kind::kFailed);
    EXPECT_EQ(shell::DiagnosticLine(*outcome.diagnostic),
              "dorvekap: " + c.says +
                  " is a control that viewers act on, not a glyph; --format bin and --format xb keep every byte");
    EXPECT_EQ(files.Files(), (std::set<std::string>{"show.com", "notes.txt"}));
  }
}

// The XBin's header, palette and font are typed from the format: 80 x 100
// cells of 16 dots, a palette and a font; the VGA's colours in 6 bits.
TEST(Xbin, HoldsThePaletteTheFontAndTheCells) {
  CommandFiles files;
  ASSERT_EQ(WriteXbin(files.disk, {"show.com", "", "CP857"}, kFontPath), Outcome::Wrote("show.xb"));
  const std::string file = support::ReadFile(files.dir / "show.xb");
  EXPECT_EQ(file.substr(0, 11), std::string("XBIN\x1A\x50\x00\x64\x00\x10\x03", 11));
  const std::string palette = file.substr(11, 48);
  // Black, blue, brown, light grey, dark grey, yellow and white.
  EXPECT_EQ(palette.substr(0, 3), std::string("\0\0\0", 3));
  EXPECT_EQ(palette.substr(3, 3), std::string("\0\0\x2A", 3));
  EXPECT_EQ(palette.substr(18, 3), std::string("\x2A\x15\0", 3));
  EXPECT_EQ(palette.substr(21, 3), "\x2A\x2A\x2A");
  EXPECT_EQ(palette.substr(24, 3), "\x15\x15\x15");
  EXPECT_EQ(palette.substr(42, 3), "\x3F\x3F\x15");
  EXPECT_EQ(palette.substr(45, 3), "\x3F\x3F\x3F");
  Font font;
  ASSERT_TRUE(ReadDrawingFont(kFontPath, font).ok());
  EXPECT_EQ(file.substr(59, 4096), std::string(reinterpret_cast<const char*>(font.glyphs.data()), 4096));
  EXPECT_EQ(file.substr(59 + 4096), BinaryScreens(TestImage()));
}

TEST(Xbin, NamesAndRefusals) {
  const struct {
    const char* input;
    const char* output;
    Outcome outcome;
  } cases[] = {
      {"show.com", "screens", Outcome::Wrote("screens.xb")},
      {"show.com", "SCREENS", Outcome::Wrote("SCREENS.XB")},
      {"show.com", "art.bin", Outcome::Wrote("art.bin")},
      {"notes.txt", "",
       Outcome::Failed(shell::Diagnostic{.text = "%s is no program made by dorvekap",
                                         .arguments = {shell::Argument::Quoted("notes.txt")}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.input) + " " + c.output);
    CommandFiles files;
    EXPECT_EQ(WriteXbin(files.disk, {c.input, c.output, "CP857"}, kFontPath), c.outcome);
  }
  // A font that cannot be read is said, and nothing is written.
  CommandFiles files;
  const Outcome outcome = WriteXbin(files.disk, {"show.com", "", "CP857"}, "/nonexistent/font.psf.gz");
  EXPECT_EQ(outcome.kind, Outcome::Kind::kFailed);
  EXPECT_EQ(files.Files(), (std::set<std::string>{"show.com", "notes.txt"}));
}

}  // namespace
}  // namespace picture
