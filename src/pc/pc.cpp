/*
 * Turns the machine's raw keys into the keys the program reads, and carries out video BIOS calls
 * on the cells and cursor in memory. Both ways of reading a key meet in NextKey, which takes
 * stored keys before asking ReadKey and passes either through Typed. Alt digits add up across
 * reads, so a read can give "" while a code is unfinished.
 */
#include "pc/pc.h"

#include <algorithm>

namespace pc {

namespace {

// An Alt code has at most this many digits.
constexpr int kAltCodeDigits = 3;

}  // namespace

std::string Pc::PollKey() { return NextKey(-1); }

std::string Pc::KeyWithin(int milliseconds) { return NextKey(milliseconds); }

void Pc::StoreKey(std::string key) { buffer_.push_back(std::move(key)); }

std::string Pc::NextKey(int waitMs) {
  if (watch_ != nullptr) watch_->BeforeKeyRead(handedOver_);
  std::string key;
  if (buffer_.empty()) {
    key = ReadKey(waitMs);
  } else {
    key = std::move(buffer_.front());
    buffer_.pop_front();
  }
  key = Typed(std::move(key));
  // Set after Typed, so a refused key or a pending Alt digit counts as no key when the watcher is
  // next told.
  handedOver_ = !key.empty();
  return key;
}

std::string Pc::Typed(std::string key) {
  if (key.empty()) return key;
  if (const int digit = AltKeypadDigit(key); digit >= 0) {
    altCode_ = altCode_ * 10 + digit;
    return ++altDigits_ == kAltCodeDigits ? EndAltCode() : "";
  }
  // After Alt digits 6 and 5, Enter goes back ahead of the stored keys and this read gives "A".
  // Returning before the Ins test keeps an Ins that ends a code from toggling the bit twice.
  if (altDigits_ > 0) {
    // The key that ends a shorter code is read next, as itself.
    buffer_.push_front(std::move(key));
    return EndAltCode();
  }
  if (IsExtendedKey(key, scan::kIns)) {
    bios.keyboardFlags ^= kInsertBit;
  }
  if (key == kUnplaceableKey) {
    Tone(kRefusalHz, kRefusalTicks);
    return "";
  }
  return key;
}

std::string Pc::EndAltCode() {
  const int code = altCode_;
  // Cleared before the range test, so a refused code such as 300 leaves no digits to the next one.
  altCode_ = 0;
  altDigits_ = 0;
  if (code < ' ' || code > 0xFF) {
    Tone(kRefusalHz, kRefusalTicks);
    return "";
  }
  return std::string(1, static_cast<char>(code));
}

void Pc::SetVideoMode(int mode) {
  bios.videoMode = static_cast<std::uint8_t>(mode);
  video.cells.fill(Cell{});
  video.cursor = Cursor{};
}

void Pc::SetCursorType(std::uint8_t start, std::uint8_t end) {
  video.cursor.startLine = start;
  video.cursor.endLine = end;
}

void Pc::SetCursorPosition(int row, int col) {
  video.cursor.row = row;
  video.cursor.col = col;
}

void Pc::Teletype(std::uint8_t ch) {
  Cursor& c = video.cursor;
  const auto lineFeed = [&] {
    if (c.row < kScreenRows - 1) {
      ++c.row;
      return;
    }
    // Scroll the whole screen up; the new row takes the attribute found at
    // the cursor, as the BIOS does.
    const std::uint8_t attr = video.at(c.row, std::clamp(c.col, 0, kScreenCols - 1)).attr;
    // Copying forwards is right for this overlap, as each row moves to a lower address.
    std::copy(video.cells.begin() + kScreenCols, video.cells.end(), video.cells.begin());
    std::fill(video.cells.end() - kScreenCols, video.cells.end(), Cell{' ', attr});
  };
  switch (ch) {
    case 7: Beep(); return;
    case 8: if (c.col > 0) --c.col; return;
    case 10: lineFeed(); return;
    case 13: c.col = 0; return;
    default:
      video.Set(c.row, c.col, Cell{ch, video.at(c.row, c.col).attr});
      // After column 79 the column is reset first, so a scroll here takes its attribute from
      // column 0.
      if (++c.col == kScreenCols) {
        c.col = 0;
        lineFeed();
      }
  }
}

}  // namespace pc
