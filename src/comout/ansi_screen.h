// ANSI art as a terminal shows it: the screen that ANSI.SYS, 80 columns wide
// and as many rows deep as the text takes, shows of a text's characters.
// /U reads the files of the text-art tools so, for the rows of the pages.
#pragma once

#include <array>
#include <cstdint>

#include "comout/com_image.h"
#include "comout/page_set.h"

namespace comout {

// The CP857 byte that a character of a text stands for: the one whose
// character it is, or for a control character its own code, as /C places
// control bytes; -1 when there is none.
int TextByte(char32_t c);

// The screen, fed the text's characters one by one. A character is printed
// at the cursor, which goes on to the next row after the 80th column by
// itself. CR goes to the row's start, LF to the next row's start (as a Linux
// terminal shows a file), a tab prints blanks up to the next multiple of 8
// columns. ESC [ sequences move the cursor (A, B, C, D, where up, left and
// right stop at the screen's edges; H and f, G, d), save and restore it (s and u, as ESC 7 and ESC 8
// do), erase in the row (K: 0 to its end, 1 from its start, 2 all of it) and
// in the screen (J likewise, and 2 also takes the cursor home). Every other
// sequence is taken whole and dropped, colours (m) among them; a malformed
// one too, up to its final byte; and ESC before a character that ends no
// sequence. Every other control character prints its glyph, as art editors
// use them. The first 92 rows are kept; what shows in a row below them is
// lost.
class AnsiScreen {
 public:
  static constexpr int kRows = kPageCount * kLinesPerPage;
  static constexpr int kColumns = static_cast<int>(kRowWidth);

  AnsiScreen();

  // Takes the next character of the text. False, with a blank printed in
  // its stead, for one that would print in a kept row and has no CP857
  // byte; `undecodable` stands for bytes that are no character.
  bool Take(char32_t c, bool undecodable = false);

  // The kept rows, blanks where nothing was printed.
  const std::array<Row, kRows>& Rows() const { return rows_; }

  // The first and the last row (from 1) below the kept ones where
  // something that shows was printed since the screen was last cleared; 0
  // for none.
  std::int64_t FirstLost() const { return firstLost_; }
  std::int64_t LastLost() const { return lastLost_; }

  // Whether the text asked for colours or other attributes of its letters
  // (a graphic rendition other than the reset).
  bool Coloured() const { return coloured_; }

 private:
  enum class State : std::uint8_t { kText, kEscape, kEscapeIntermediate, kSequence, kMalformed };

  // Takes a character of a sequence; false where it is none and ends it
  // as malformed.
  void TakeInSequence(char32_t c);
  // Acts on the sequence that the final byte `final` ends.
  void Run(char32_t final);
  void Print(std::uint8_t byte);
  // Something that shows is printed in row `row` (from 0), below the kept
  // ones.
  void Lost(std::int64_t row);
  // Blanks the cells of row `row` from column `from` up to `to`.
  void Erase(std::int64_t row, int from, int to);
  // The n-th parameter of the sequence (from 0), with 0 and a missing one
  // as `missing`.
  int Parameter(std::size_t n, int missing) const;

  // The parameters a sequence keeps, and the most each holds: more, or
  // larger ones, act as these.
  static constexpr std::size_t kMostParameters = 16;
  static constexpr int kMostParameter = 9999;

  std::array<Row, kRows> rows_;
  std::int64_t row_ = 0;
  int column_ = 0;
  std::int64_t savedRow_ = 0;
  int savedColumn_ = 0;
  std::int64_t firstLost_ = 0;
  std::int64_t lastLost_ = 0;
  bool coloured_ = false;

  State state_ = State::kText;
  // The sequence so far: its parameters (parameterCount_ of them, one more
  // than kMostParameters for more), and whether it is private (begins with
  // one of < = > ?) or has intermediate bytes, as none that acts has.
  std::array<int, kMostParameters> parameters_{};
  std::size_t parameterCount_ = 0;
  bool privateOrIntermediate_ = false;
};

}  // namespace comout
