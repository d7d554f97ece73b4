// The files of the text-art tools against peers no one here wrote: ansilove
// draws what /X writes as /P draws the program, pixel for pixel, and pyte, a
// terminal, shows ANSI art as /U reads it and the screens of /X --format ans
// --charset UTF-8 as the program shows them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "comout/com_image.h"
#include "pc/cp857.h"
#include "pc/utf8.h"
#include "picture_fixture.h"
#include "preview/preview.h"
#include "shell/credit.h"
#include "support/binary_run.h"
#include "support/files.h"

namespace picture {
namespace {

namespace fs = std::filesystem;

using testing::Png;

// Debian's python3, which python3-pyte goes with.
constexpr char kPython[] = "/usr/bin/python3";

bool Installed(const std::string& program) {
  return support::RunBinary({.args = {"-c", "command -v " + program}, .program = "/bin/sh", .argv0 = "sh"}).status ==
         0;
}

bool HasPyte() {
  return fs::exists(kPython) &&
         support::RunBinary({.args = {"-c", "import pyte"}, .program = kPython, .argv0 = "python3"}).status == 0;
}

// A program of full rows and short ones, box drawings, Turkish letters and
// the glyphs of control bytes (☺ ♥ ♦ ↑), and blank cells where page 4's ring
// turns blank while it waits.
comout::ComImage ArtProgram() {
  const std::u32string glyphs = U"─│┌┐└┘├┤┬┴┼═║╔╗╚╝░▒▓█▄▀ğüşıöçĞÜŞİÖÇ☺♥♦↑azAZ09";
  comout::PageSet pages;
  comout::WorkPage page4;
  for (int page = 1; page <= comout::kPageCount; ++page) {
    for (int line = 1; line <= comout::kLinesPerPage; ++line) {
      const int length = line % 3 == 0 ? 80 : (line * 17 + page * 5) % 81;
      std::string text;
      for (int col = 0; col < length; ++col) {
        const bool ring = page == 4 && line >= 10 && line <= 14 && col >= 36 && col <= 44;
        const char32_t glyph = glyphs[static_cast<std::size_t>(line * 13 + col * 7 + page) % glyphs.size()];
        text += ring ? ' ' : static_cast<char>(pc::Cp857ByteOfTextCharacter(glyph));
      }
      (page == 4 ? static_cast<comout::PageLines&>(page4) : pages.Page(page)).Line(line) = text;
    }
  }
  return comout::BuildComImage(pages, page4, shell::BuildCreditText());
}

class ArtPeers : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Installed("ansilove")) GTEST_SKIP() << "ansilove is not installed (Debian: ansilove)";
    ASSERT_TRUE(support::WriteFile(dir_ / "art.com", comout::Bytes(ArtProgram())));
  }

  // dorvekap with these arguments, which must succeed.
  void Run(const std::vector<std::string>& args) {
    const support::Ended run = support::RunBinary({.args = args, .dir = dir_.path()});
    ASSERT_EQ(run.status, 0) << run.err;
  }
  // ansilove's picture of a file, with these options.
  Png Ansilove(const std::string& file, std::vector<std::string> options) {
    options.insert(options.end(), {"-q", "-o", file + ".png", file});
    const support::Ended run =
        support::RunBinary({.args = options, .dir = dir_.path(), .program = "ansilove", .argv0 = "ansilove"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    return Decoded(file + ".png");
  }
  Png Decoded(const std::string& name) {
    Png png;
    EXPECT_TRUE(testing::DecodePng(support::ReadFile(dir_ / name), png)) << name;
    return png;
  }

  support::TempDir dir_;
};

// The pixels of rows [from, to) of 16 dots each, as VGA colour indices.
std::vector<std::uint8_t> Rows(const Png& png, int from, int to) {
  const auto begin = png.pixels.begin() + static_cast<std::ptrdiff_t>(from) * 16 * png.width;
  return {begin, begin + static_cast<std::ptrdiff_t>(to - from) * 16 * png.width};
}

// The ANSI art of the screens, with the letter spacing of its record, and
// the XBin, told no code page, are drawn as /P draws the program.
TEST_F(ArtPeers, AnsiloveDrawsTheScreensAsPDoes) {
  for (const int cell : {9, 8}) {
    SCOPED_TRACE(cell);
    const std::string width = std::to_string(cell);
    Run({"/X", "art.com", "art.ans", "--format", "ans", "--cell", width});
    Run({"/P", "art.com", "art.png", "--cell", width});
    const Png ansi = Ansilove("art.ans", {"-S"});
    const Png drawn = Decoded("art.png");
    ASSERT_EQ(ansi.width, drawn.width);
    ASSERT_EQ(ansi.height, drawn.height);
    EXPECT_EQ(ansi.pixels, drawn.pixels);
    EXPECT_EQ(std::count(drawn.pixels.begin(), drawn.pixels.end(), testing::kNotVga), 0);
  }
  Run({"/X", "art.com", "--format", "xb"});
  const Png xbin = Ansilove("art.xb", {});
  const Png drawn = Decoded("art.png");  // 8 dots wide, the last drawn
  ASSERT_EQ(xbin.width, drawn.width);
  ASSERT_EQ(xbin.height, drawn.height);
  EXPECT_EQ(xbin.pixels, drawn.pixels);
}

// The SAUCE text's rows, full ones among them, are the pages' lines as /P
// draws them: line l of page p is row l of its screen.
TEST_F(ArtPeers, AnsiloveDrawsTheSauceTextsRowsAsThePagesLines) {
  Run({"/X", "art.com", "art.asc", "--sauce"});
  Run({"/P", "art.com", "art.png", "--cell", "9"});
  const Png text = Ansilove("art.asc", {"-S", "-t", "ans"});
  const Png drawn = Decoded("art.png");
  ASSERT_EQ(text.width, drawn.width);
  // The last line holds text, so every line is drawn.
  ASSERT_EQ(text.height, 92u * 16);
  for (int page = 0; page < comout::kPageCount; ++page) {
    SCOPED_TRACE(page + 1);
    EXPECT_EQ(Rows(text, page * 23, page * 23 + 23), Rows(drawn, page * 25 + 1, page * 25 + 24));
  }
}

// pyte reads the file named and prints its screen: each row's characters,
// then each cell's foreground and background as ANSI colour numbers, with
// 8 added for a bold one, after a tab.
constexpr char kScreenScript[] = R"(import sys, pyte
names = ["black", "red", "green", "brown", "blue", "magenta", "cyan", "white"]
rows, codec = int(sys.argv[2]), sys.argv[3]
# ANSI.SYS saves and restores the cursor with CSI s and CSI u too.
class Screen(pyte.Screen):
    def save_ansi(self, *_):
        self.save_cursor()
    def restore_ansi(self, *_):
        self.restore_cursor()
screen = Screen(80, rows)
# A file shown on a Linux terminal: each LF a new line.
screen.set_mode(pyte.modes.LNM)
stream = pyte.Stream()
stream.csi = dict(stream.csi, s="save_ansi", u="restore_ansi")
stream.attach(screen)
data = open(sys.argv[1], "rb").read().split(b"\x1a")[0]
stream.feed(data.decode(codec))
for y in range(rows):
    line = screen.buffer[y]
    cells = [line[x] for x in range(80)]
    colours = " ".join("%d/%d" % (names.index(c.fg) + 8 * c.bold if c.fg in names else -1,
                                  names.index(c.bg) if c.bg in names else -1) for c in cells)
    print("".join(c.data for c in cells).rstrip() + "\t" + colours)
)";

struct ShownRow {
  std::string text;
  std::vector<std::string> colours;
};

std::vector<ShownRow> Pyte(const fs::path& dir, const std::string& file, int rows, const std::string& codec) {
  EXPECT_TRUE(support::WriteFile(dir / "screen.py", kScreenScript));
  const support::Ended run = support::RunBinary(
      {.args = {"screen.py", file, std::to_string(rows), codec}, .dir = dir, .program = kPython, .argv0 = "python3"});
  EXPECT_EQ(run.status, 0) << run.err;
  std::vector<ShownRow> shown;
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) {
    ShownRow row;
    row.text = line.substr(0, line.find('\t'));
    std::istringstream colours(line.substr(line.find('\t') + 1));
    for (std::string c; colours >> c;) row.colours.push_back(c);
    shown.push_back(row);
  }
  return shown;
}

// The ANSI colour number of each VGA colour: red and blue change places.
constexpr int kAnsiOfVga[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The terminal's form of --format ans shows each cell of the screens with
// its glyph and its colours.
TEST_F(ArtPeers, ATerminalShowsTheScreensInTheirColours) {
  if (!HasPyte()) GTEST_SKIP() << "pyte is not installed (Debian: python3-pyte)";
  Run({"/X", "art.com", "term.ans", "--format", "ans", "--charset", "UTF-8"});
  // One row more, for the last row's line end.
  const std::vector<ShownRow> shown = Pyte(dir_.path(), "term.ans", 101, "utf-8");
  ASSERT_EQ(shown.size(), 101u);
  const comout::ComImage image = ArtProgram();
  for (int page = 1; page <= comout::kPageCount; ++page) {
    const pc::VideoMemory screen = preview::PageScreen(image, page);
    for (int row = 0; row < pc::kScreenRows; ++row) {
      const ShownRow& got = shown[static_cast<std::size_t>((page - 1) * pc::kScreenRows + row)];
      std::string text;
      std::vector<std::string> colours;
      for (int col = 0; col < pc::kScreenCols; ++col) {
        const pc::Cell cell = screen.at(row, col);
        pc::AppendUtf8(text, pc::kCp857Glyphs[cell.ch]);
        colours.push_back(std::to_string(kAnsiOfVga[cell.attr & 7] + (cell.attr & 8)) + "/" +
                          std::to_string(kAnsiOfVga[(cell.attr >> 4) & 7]));
      }
      SCOPED_TRACE("page " + std::to_string(page) + " row " + std::to_string(row + 1));
      EXPECT_EQ(got.text, text.substr(0, text.find_last_not_of(' ') + 1));
      EXPECT_EQ(got.colours, colours);
    }
  }
}

// Files as ANSI editors write them: colours, the cursor moved right over
// blanks, positions back into earlier rows between save and restore, erase
// to the end of a row, full rows without line ends, in code page 437 or 857
// as a SAUCE record's font says, or without one, read with --charset CP437.
// /U makes of each the program whose text is what a terminal shows of it.
// (After a full row a terminal waits at its last column until something is
// printed, where ANSI.SYS is at the next row's start already: the files
// print before they move the cursor there, as editors do.)
TEST_F(ArtPeers, AnsiArtBecomesWhatATerminalShows) {
  if (!HasPyte()) GTEST_SKIP() << "pyte is not installed (Debian: python3-pyte)";
  const auto sauce = [](const std::string& font) {
    std::string record = "SAUCE00" + std::string(121, ' ');
    record.replace(82, 8, "20261224");
    record.replace(90, 38, std::string(38, '\0'));
    record[94] = 1;  // character data
    record[95] = 1;  // ANSI art
    record.replace(106, font.size(), font);
    return "\x1A" + record;
  };
  std::string full;
  for (int i = 0; i < 40; ++i) full += "\x1B[1;33;44m\xDB\x1B[0;37m\xB1";
  const std::string frame = "\x1B[0m\x1B[2J\x1B[1;37;40m\xC9\xCD\xCD\xCD\xBB\x1B[10C\x1B[0;36mk\xF6\x1B[5Cx\r\n" +
                            full + full + "\xBA\x1B[s\x1B[1;3H\x1B[31m\xB2\xB2\x1B[u\x1B[3C\xBA\r\n" +
                            "\x1B[32mline with a tail\x1B[6D\x1B[K\r\n\x1B[5;70Hend\r\n";
  const struct {
    const char* name;
    std::string bytes;
    std::vector<std::string> options;
    const char* codec;
  } cases[] = {
      {"vga.ans", frame + sauce("IBM VGA"), {}, "cp437"},
      {"turkish.ans", frame + "\x9E\x9F\xA6\xA7\x98\x8D" + sauce("IBM VGA 857"), {}, "cp857"},
      {"plain.txt", frame, {"--charset", "CP437"}, "cp437"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(support::WriteFile(dir_ / c.name, c.bytes));
    std::vector<std::string> args = {"/U", c.name, "shown"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const support::Ended made = support::RunBinary({.args = args, .dir = dir_.path()});
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(made.err, "dorvekap: warning: the text's colours are not kept: the pages of a program have none\n");
    Run({"/X", "shown.com", "shown.txt"});
    std::vector<std::string> expected;
    for (const ShownRow& row : Pyte(dir_.path(), c.name, 92, c.codec)) expected.push_back(row.text);
    std::vector<std::string> lines;
    std::istringstream text(support::ReadFile(dir_ / "shown.txt"));
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    EXPECT_EQ(lines, expected);
    fs::remove(dir_ / "shown.com");
  }
}

}  // namespace
}  // namespace picture
