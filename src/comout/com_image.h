// The byte layout of a generated program: the viewer stub, the status line
// and four page images of 25 rows of 80 bytes, 8518 bytes in all, always.
// The stub addresses the status line and the pages at these fixed offsets.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "comout/page_set.h"
#include "comout/viewer_stub.h"

namespace comout {

inline constexpr std::size_t kRowWidth = 80;
inline constexpr std::size_t kPageRows = 25;
inline constexpr std::size_t kStatusLineOffset = kViewerStubSize;
inline constexpr std::size_t kPageImageSize = kRowWidth * kPageRows;
inline constexpr std::size_t kFirstPageOffset = kStatusLineOffset + kRowWidth;
inline constexpr std::size_t kComImageSize = kFirstPageOffset + kPageCount * kPageImageSize;
static_assert(kComImageSize == 8518);

// The viewer's two attributes: light grey on black for the page text and
// the blank screen it leaves at the end, black on light grey for the status
// row and the page label.
inline constexpr std::uint8_t kViewerTextAttr = 0x07;
inline constexpr std::uint8_t kViewerBarAttr = 0x70;

// File offset of page 1 to 4.
constexpr std::size_t PageOffset(int page) {
  return kFirstPageOffset + static_cast<std::size_t>(page - 1) * kPageImageSize;
}

using Row = std::array<char, kRowWidth>;
using StatusLine = std::array<char, kRowWidth>;
using PageImage = std::array<char, kPageImageSize>;
using ComImage = std::array<char, kComImageSize>;

template <std::size_t N>
std::string_view Bytes(const std::array<char, N>& bytes) {
  return {bytes.data(), N};
}

// The line followed by spaces up to 80 bytes. A line never holds more than
// 80 bytes; were it longer, only its first 80 would fit the row.
Row FillLine(std::string_view line);

// The bottom row of every page: arrows, " - Sayfa", the product name, the
// 14-character credit and "ESC - Çıkış ".
StatusLine BuildStatusLine(std::string_view credit);

// A blank row, lines 1 to 23 filled to 80 bytes, a blank row.
PageImage BuildPageImage(const PageLines& page);

// The whole program: stub, status line, pages 1 to 3 of the set and the
// working page as page 4.
ComImage BuildComImage(const PageSet& pages, const WorkPage& workPage, std::string_view credit);

}  // namespace comout
