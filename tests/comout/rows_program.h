// The program the image builder makes of text rows: what /C and /U must
// write for the same lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "comout/com_image.h"

namespace comout::testing {

// Rows 1 to 92 on pages 1 to 4, 23 a page; later rows are left out.
inline std::string ProgramOfRows(const std::vector<std::string>& rows, std::string_view credit) {
  PageSet pages;
  WorkPage work;
  for (std::size_t i = 0; i < rows.size() && i < 92; ++i) {
    const int page = static_cast<int>(i / 23) + 1;
    const int line = static_cast<int>(i % 23) + 1;
    (page == 4 ? static_cast<PageLines&>(work) : pages.Page(page)).Line(line) = rows[i];
  }
  return std::string(Bytes(BuildComImage(pages, work, credit)));
}

}  // namespace comout::testing
