/*
 * Cuts text into 80-byte rows and hands them to the sink, adding each page's blank first and last
 * row.
 */
#include "comout/row_placer.h"

#include <algorithm>

namespace comout {

RowPlacer::RowPlacer(Sink sink) : sink_(std::move(sink)) { pending_.reserve(kRowWidth); }

int RowPlacer::Add(std::string_view bytes) {
  for (const char c : bytes) {
    if (Full()) return 0;
    if (pending_.size() == kRowWidth) {
      if (const int error = Place(); error != 0) return error;
      // The row just placed may have been the 92nd; the byte in hand is then dropped.
      if (Full()) return 0;
    }
    pending_ += c;
  }
  return 0;
}

int RowPlacer::EndLine() { return Full() ? 0 : Place(); }

int RowPlacer::Place() {
  ++line_;
  std::size_t size = 0;
  const auto append = [&](const Row& row) {
    std::copy(row.begin(), row.end(), rowText_.begin() + static_cast<std::ptrdiff_t>(size));
    size += kRowWidth;
  };
  if (line_ == 1) append(kBlankRow);
  append(FillLine(pending_));
  if (line_ == kLinesPerPage) {
    line_ = 0;
    ++page_;
    append(kBlankRow);
  }
  pending_.clear();
  return sink_(std::string_view(rowText_.data(), size));
}

}  // namespace comout
