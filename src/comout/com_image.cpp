/*
 * Lays out the bytes of a generated program: the viewer stub, the status line, then the page
 * images in order. Text is cut or padded with blanks to fixed widths, so the pieces always have
 * the same sizes.
 */
#include "comout/com_image.h"

#include <algorithm>

#include "pc/cp857.h"
#include "shell/credit.h"

namespace comout {

namespace {

// Copies text into out at a 1-based column, at most `width` bytes.
template <std::size_t N>
void Put(std::array<char, N>& out, std::size_t column, std::string_view text, std::size_t width) {
  // Only the text's length is checked, so the caller must keep column - 1 + width within N.
  std::copy_n(text.begin(), std::min(width, text.size()), out.begin() + static_cast<std::ptrdiff_t>(column - 1));
}

}  // namespace

Row FillLine(std::string_view line) {
  Row row;
  row.fill(' ');
  std::copy_n(line.begin(), std::min(line.size(), kRowWidth), row.begin());
  return row;
}

StatusLine BuildStatusLine(std::string_view credit) {
  StatusLine row;
  row.fill(' ');
  Put(row, 2, "\x18\x19 - Sayfa", 10);
  Put(row, 21, shell::kProductName, 20);
  Put(row, 43, "(c) ", 4);
  Put(row, 47, credit, shell::kCreditLength);
  // This fills columns 61 to 80 and is written last, so it would cover a credit that ran past
  // column 60.
  Put(row, 61, "        ESC - Çıkış "_cp, 20);
  return row;
}

PageImage BuildPageImage(const PageLines& page) {
  PageImage image;
  image.fill(' ');
  for (int line = 1; line <= kLinesPerPage; ++line) {
    const Row row = FillLine(page.Line(line));
    std::copy(row.begin(), row.end(), image.begin() + static_cast<std::ptrdiff_t>(line * kRowWidth));
  }
  return image;
}

ComImage BuildComImage(const PageSet& pages, const WorkPage& workPage, std::string_view credit) {
  ComImage image;
  const std::string_view stub = ViewerStub();
  auto out = std::copy(stub.begin(), stub.end(), image.begin());
  const StatusLine status = BuildStatusLine(credit);
  out = std::copy(status.begin(), status.end(), out);
  for (int page = 1; page <= kPageCount; ++page) {
    // The last page comes from the work page; that page of the set is not read.
    const PageImage pageImage = BuildPageImage(page == kPageCount ? workPage : pages.Page(page));
    out = std::copy(pageImage.begin(), pageImage.end(), out);
  }
  return image;
}

}  // namespace comout
