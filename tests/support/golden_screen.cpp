/*
 * Renders video memory as text and compares that text byte for byte with a fixture. RenderScreen
 * builds the whole text in one pass per block, and MatchesGoldenFile calls it once and uses the
 * result for the comparison, the optional .new file and the row report. The picture is an extra
 * for the person reading the failure and has no say in the result.
 */
#include "support/golden_screen.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "pc/cp857.h"
#include "pc/utf8.h"
#include "picture/font.h"
#include "picture/png_encoder.h"
#include "picture/render.h"

namespace support {

namespace {

constexpr char kLegendLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Gives two digits for the low byte; higher bits are masked off. 0x3F gives 3 from the shift and F
// from the mask, so "3F".
std::string Hex(unsigned v) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  return {kDigits[(v >> 4) & 15], kDigits[v & 15]};
}

// Pads to four characters, " 9 |" or "10 |", the width of the blanks that open the column ruler in
// RenderScreen. Change both together or the ruler shifts.
std::string RowLabel(int row) { return (row < 10 ? " " : "") + std::to_string(row) + " |"; }

std::vector<std::string> Lines(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// Writes the screen as the PNG file at path, drawn with the PC font when it
// is installed; false when it is not or the file cannot be written.
bool WritePicture(const pc::VideoMemory& video, const std::string& path) {
  picture::Font font;
  if (!picture::ReadFont(*host::LoadZlib(), picture::kFontPath, font)) return false;
  const std::optional<std::string> png = picture::EncodePng(*host::LoadPng(), picture::RenderScreens({&video, 1}, font));
  // When encoding gave nothing, the && stops before the file is opened, so no empty picture is
  // left behind.
  return png && static_cast<bool>(std::ofstream(path, std::ios::binary) << *png);
}

}  // namespace

std::string RenderScreen(const pc::VideoMemory& video) {
  std::string out = "text\n    ";
  // Puts the tens digit above each tenth column: 1 above column 10, 8 above column 80.
  for (int c = 1; c <= pc::kScreenCols; ++c) out += c % 10 == 0 ? char('0' + c / 10 % 10) : ' ';
  out += "\n";
  for (int r = 0; r < pc::kScreenRows; ++r) {
    out += RowLabel(r + 1);
    for (int c = 0; c < pc::kScreenCols; ++c) {
      pc::AppendUtf8(out, pc::kCp857Glyphs[video.at(r, c).ch]);
    }
    out += "|\n";
  }

  // Maps an attribute byte to its place in legend; -1 means not met yet.
  std::vector<int> letterOf(256, -1);
  std::vector<unsigned> legend;
  out += "attributes\n";
  for (int r = 0; r < pc::kScreenRows; ++r) {
    out += RowLabel(r + 1);
    for (int c = 0; c < pc::kScreenCols; ++c) {
      const unsigned a = video.at(r, c).attr;
      // Letters go out in reading order of first appearance, so the first cell's attribute is
      // always 'a'. A new colour near the top can therefore reletter the rows below it.
      if (letterOf[a] < 0) {
        letterOf[a] = static_cast<int>(legend.size());
        legend.push_back(a);
      }
      // There are 52 letters; attributes met after those share '?', here and in the legend.
      out += letterOf[a] < 52 ? kLegendLetters[letterOf[a]] : '?';
    }
    out += "|\n";
  }
  out += "legend";
  for (std::size_t i = 0; i < legend.size(); ++i) {
    out += ' ';
    out += i < 52 ? kLegendLetters[i] : '?';
    out += '=' + Hex(legend[i]);
  }
  const pc::Cursor& cur = video.cursor;
  if (cur.Hidden()) {
    out += "\ncursor hidden\n";
  } else {
    // The cursor is stored from 0 and printed from 1: row 3, col 10 reads "row 4 col 11".
    out += "\ncursor row " + std::to_string(cur.row + 1) + " col " + std::to_string(cur.col + 1) +
           " lines " + Hex(cur.startLine) + "-" + Hex(cur.endLine) + "\n";
  }
  return out;
}

::testing::AssertionResult MatchesGoldenFile(const pc::VideoMemory& video, const std::string& path) {
  const std::string actual = RenderScreen(video);
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  // Reading through the buffer leaves the state of `in` alone, so `in` still tells whether the
  // file could be opened.
  s << in.rdbuf();
  const std::string expected = s.str();
  if (in && expected == actual) return ::testing::AssertionSuccess();

  auto failure = ::testing::AssertionFailure();
  if (WritePicture(video, path + ".png")) failure << "wrote " << path << ".png, a picture of the actual screen\n";
  const char* update = std::getenv("DORVEKAP_UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    std::ofstream(path + ".new", std::ios::binary) << actual;
    failure << "wrote " << path << ".new to be compared by eye\n";
  }
  // Comes after the .new file is written, so a screen that has no fixture yet gets one to rename.
  if (!in) return failure << "missing golden screen " << path;

  const auto want = Lines(expected);
  const auto got = Lines(actual);
  failure << "screen differs from " << path << "\n";
  for (std::size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
    const std::string w = i < want.size() ? want[i] : "<none>";
    const std::string g = i < got.size() ? got[i] : "<none>";
    if (w != g) failure << "  expected: " << w << "\n  actual:   " << g << "\n";
  }
  return failure;
}

}  // namespace support
