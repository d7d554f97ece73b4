// The page grid of a generated program filled from text lines: 23 text rows
// to a page between a blank first and last row, four pages, 100 rows of 80
// bytes in all. /C and /U place their lines through it, so that the same
// lines give the same program.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "comout/com_image.h"

namespace comout {

inline constexpr int kGridRows = kPageCount * static_cast<int>(kPageRows);

// Places the bytes of text lines row by row. A line longer than 80 bytes
// goes on over the following rows; the 92nd text row is the last, later
// bytes are dropped. Each row text (a text row, with the page's blank first
// or last row beside it when it starts or ends a page) goes to the sink as
// soon as it is complete.
class RowPlacer {
 public:
  // Takes one row text; gives 0, or the code that stops the placing.
  using Sink = std::function<int(std::string_view rowText)>;

  explicit RowPlacer(Sink sink);

  // Whether all 92 text rows are placed.
  bool Full() const { return page_ == kPageCount; }

  // Adds bytes of the current text line. A full row goes out as soon as
  // another byte follows it. Gives 0 or the sink's code.
  int Add(std::string_view bytes);

  // Ends the current text line: its last row (an empty line gives a blank
  // row) goes out.
  int EndLine();

  // The rows given to the sink so far.
  int RowsPlaced() const { return page_ * static_cast<int>(kPageRows) + (line_ == 0 ? 0 : line_ + 1); }

 private:
  int Place();

  Sink sink_;
  int page_ = 0;  // completed pages
  int line_ = 0;  // text rows on the current page
  std::string pending_;  // the current text line's row not yet placed
  std::array<char, 3 * kRowWidth> rowText_{};
};

// A row of 80 spaces.
inline constexpr Row kBlankRow = [] {
  Row row{};
  row.fill(' ');
  return row;
}();

}  // namespace comout
