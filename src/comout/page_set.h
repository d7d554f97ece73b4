// The four-page document and the working copy of the page being edited.
#pragma once

#include <array>
#include <string>

namespace comout {

inline constexpr int kPageCount = 4;
inline constexpr int kLinesPerPage = 23;

// Text lines 1 to 23 of one page; each holds 0 to 80 bytes, copied into
// the generated program as they are.
struct PageLines {
  std::array<std::string, kLinesPerPage> lines;

  std::string& Line(int line) { return lines.at(static_cast<std::size_t>(line - 1)); }
  const std::string& Line(int line) const { return lines.at(static_cast<std::size_t>(line - 1)); }
};

// Pages 1 to 4. While the editor shows page p, page p's lines here are out
// of date: the WorkPage holds them.
struct PageSet {
  std::array<PageLines, kPageCount> pages;

  PageLines& Page(int page) { return pages.at(static_cast<std::size_t>(page - 1)); }
  const PageLines& Page(int page) const { return pages.at(static_cast<std::size_t>(page - 1)); }
};

// The working copy of the page on screen.
struct WorkPage : PageLines {};

}  // namespace comout
