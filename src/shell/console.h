// The console services of the plain screens: colours, cursor, text and
// number output with the PC's scrolling rule, beep, tone and key poll, all
// over the machine's video memory.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "pc/pc.h"
#include "shell/styles.h"

namespace shell {

// n copies of the character c, made at compile time: a rule or an indent to
// print.
template <std::size_t n, char c>
inline constexpr std::array<char, n> kRepeatedChars = [] {
  std::array<char, n> chars{};
  chars.fill(c);
  return chars;
}();
template <std::size_t n, char c>
inline constexpr std::string_view kRepeated{kRepeatedChars<n, c>.data(), n};

class Console {
 public:
  // Starts at the machine's hardware cursor in light grey on black.
  explicit Console(pc::Pc& pc);

  void Clear();                        // all 25 rows blank, cursor at 1,1
  void SetColors(int fg, int bg);      // fg 0..31, bg 0..7
  void SetColors(style::Colors colors) { SetColors(colors.fg, colors.bg); }
  void Locate(int row, int col);       // from 1
  void Print(std::string_view text);   // every byte is shown as its glyph
  void PrintLine(std::string_view text = {});
  void PrintNumber(long value);        // sign position, digits, one blank
  void PrintNumberLine(long value);
  // The number as PrintNumber writes it.
  static std::string NumberText(long value);
  void Beep();
  void Tone(int hz, int ticks);
  std::string PollKey();

  int row() const { return row_; }
  int col() const { return col_; }

 private:
  void Put(std::uint8_t ch);
  void LineEnd();
  void NextRow();
  void SyncCursor();

  pc::Pc& pc_;
  std::uint8_t attr_ = 0x07;
  int row_ = 1;
  int col_ = 1;
  bool justWrapped_ = false;  // a line end right after a wrap adds no row
};

}  // namespace shell
