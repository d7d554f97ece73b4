/*
 * Plays a text's characters onto a fixed grid of rows as a small state machine. Take deals with
 * line ends and tabs first, then hands the characters of an open sequence to TakeInSequence, and
 * prints what is left. The final byte of a well-formed ESC [ sequence reaches Run, which moves the
 * cursor, erases or notes colour. The column stays from 0 to kColumns - 1 and the row never falls
 * below 0, but the row may pass kRows, where printing stores no character and can only widen the
 * lost range.
 */
#include "comout/ansi_screen.h"

#include <algorithm>

#include "comout/line_scan.h"
#include "comout/row_placer.h"
#include "pc/cp857.h"

namespace comout {

namespace {

constexpr char32_t kEscape = 0x1B;
constexpr int kTabWidth = 8;

// The bytes of a sequence (ECMA-48): parameters, intermediates, the final
// byte that ends it.
bool IsParameter(char32_t c) { return c >= 0x30 && c <= 0x3F; }
bool IsIntermediate(char32_t c) { return c >= 0x20 && c <= 0x2F; }
bool IsFinal(char32_t c) { return c >= 0x40 && c <= 0x7E; }

// The line ends and the tab, which act wherever they stand, inside a
// sequence too.
bool IsLayout(char32_t c) { return c == U'\r' || c == U'\n' || c == U'\t'; }

}  // namespace

int TextByte(char32_t c) {
  if (c < 0x20 || c == 0x7F) return static_cast<int>(c);
  return pc::Cp857ByteOfTextCharacter(c);
}

AnsiScreen::AnsiScreen() { rows_.fill(kBlankRow); }

bool AnsiScreen::Take(char32_t c, bool undecodable) {
  if (!undecodable && IsLayout(c)) {
    if (c == U'\r') {
      column_ = 0;
    } else if (c == U'\n') {
      ++row_;
      column_ = 0;
    } else {
      // Printing before testing moves a tab at a stop on to the next one: column 3 takes 5 blanks,
      // column 8 takes 8. From column 72 the wrap to column 0 ends the loop.
      do {
        Print(' ');
      } while (column_ % kTabWidth != 0);
    }
    return true;
  }
  if (state_ != State::kText) {
    if (undecodable || c == kEscape || c < 0x20 || c > 0x7E) {
      // ESC starts a new sequence; any other byte that cannot stand in one
      // makes a sequence malformed, and ends ESC's.
      if (c == kEscape && !undecodable) {
        state_ = State::kEscape;
        return true;
      }
      if (state_ == State::kSequence || state_ == State::kMalformed) {
        state_ = State::kMalformed;
        return true;
      }
      // Only the ESC is dropped here. The character goes on to be printed below, so ESC and then
      // 0x01 prints byte 1.
      state_ = State::kText;
    } else {
      TakeInSequence(c);
      return true;
    }
  } else if (c == kEscape && !undecodable) {
    state_ = State::kEscape;
    return true;
  }
  const int byte = undecodable ? -1 : TextByte(c);
  if (byte >= 0) {
    Print(static_cast<std::uint8_t>(byte));
    return true;
  }
  // A character that cannot be printed shows, lost or not.
  const std::int64_t row = row_;
  // Print may wrap to the next row, so the row is noted before it. Below the kept rows the loss is
  // recorded here, because Print sees only the blank.
  Print(' ');
  if (row < kRows) return false;
  Lost(row);
  return true;
}

void AnsiScreen::TakeInSequence(char32_t c) {
  switch (state_) {
    case State::kEscape:
      if (c == U'[') {
        state_ = State::kSequence;
        parameters_.fill(0);
        parameterCount_ = 0;
        privateOrIntermediate_ = false;
      } else if (IsIntermediate(c)) {
        // In ESC ( B the bracket leads here and the B ends the sequence, so neither is printed.
        state_ = State::kEscapeIntermediate;
      } else {
        if (c == U'7') {
          savedRow_ = row_;
          savedColumn_ = column_;
        } else if (c == U'8') {
          row_ = savedRow_;
          column_ = savedColumn_;
        }
        state_ = State::kText;
      }
      break;
    case State::kEscapeIntermediate:
      if (!IsIntermediate(c)) state_ = State::kText;
      break;
    case State::kSequence:
      if (c >= U'0' && c <= U'9') {
        parameterCount_ = std::max<std::size_t>(parameterCount_, 1);
        // Digits of a parameter past the 16th are dropped. Clamping after each digit keeps the
        // product within an int: 99999 stays at 9999.
        if (parameterCount_ <= kMostParameters) {
          int& p = parameters_[parameterCount_ - 1];
          p = std::min(p * 10 + static_cast<int>(c - U'0'), kMostParameter);
        }
      } else if (c == U';' || c == U':') {
        // A separator also counts the empty parameter before it, so ";5" gives two, 0 and 5. The
        // count rests at 17 once there are too many.
        parameterCount_ = std::min(std::max<std::size_t>(parameterCount_, 1) + 1, kMostParameters + 1);
      } else if (IsParameter(c)) {
        // One of < = > ? begins a private sequence; anywhere else it is
        // malformed.
        if (parameterCount_ != 0 || privateOrIntermediate_) {
          state_ = State::kMalformed;
        } else {
          privateOrIntermediate_ = true;
        }
      } else if (IsIntermediate(c)) {
        privateOrIntermediate_ = true;
      } else {
        state_ = State::kText;
        if (!privateOrIntermediate_) Run(c);
      }
      break;
    case State::kMalformed:
      if (IsFinal(c)) state_ = State::kText;
      break;
    case State::kText:
      break;
  }
}

int AnsiScreen::Parameter(std::size_t n, int missing) const {
  // The count can be one more than the array holds, so it is capped before it guards the index.
  const int p = n < std::min(parameterCount_, kMostParameters) ? parameters_[n] : 0;
  return p == 0 ? missing : p;
}

void AnsiScreen::Run(char32_t final) {
  const int count = Parameter(0, 1);
  switch (final) {
    case U'A': row_ = std::max<std::int64_t>(0, row_ - count); break;
    case U'B': row_ += count; break;
    case U'C': column_ = std::min(kColumns - 1, column_ + count); break;
    case U'D': column_ = std::max(0, column_ - count); break;
    case U'H':
    case U'f':
      // Parameter turned 0 into 1, so the row cannot become negative; ESC [ H goes to row 0,
      // column 0.
      row_ = count - 1;
      column_ = std::min(Parameter(1, 1), kColumns) - 1;
      break;
    case U'G': column_ = std::min(count, kColumns) - 1; break;
    case U'd': row_ = count - 1; break;
    case U's':
      savedRow_ = row_;
      savedColumn_ = column_;
      break;
    case U'u':
      row_ = savedRow_;
      column_ = savedColumn_;
      break;
    case U'K':
    case U'J': {
      const int part = Parameter(0, 0);
      // K and J share the work on the cursor's own row; J then goes on to the other rows. Part 1
      // includes the cursor's cell, hence the + 1.
      if (part == 0) Erase(row_, column_, kColumns);
      if (part == 1) Erase(row_, 0, column_ + 1);
      if (part == 2) Erase(row_, 0, kColumns);
      if (final == U'K') break;
      if (part == 0) {
        for (std::int64_t r = row_ + 1; r < kRows; ++r) Erase(r, 0, kColumns);
      } else if (part == 1) {
        for (std::int64_t r = 0; r < std::min<std::int64_t>(row_, kRows); ++r) Erase(r, 0, kColumns);
      } else if (part == 2) {
        rows_.fill(kBlankRow);
        row_ = 0;
        column_ = 0;
        // A cleared screen also forgets what was lost, so only later printing counts.
        firstLost_ = 0;
        lastLost_ = 0;
      }
      break;
    }
    case U'm':
      // ESC [ m and ESC [ 0 m leave the flag alone, while ESC [ 0 ; 1 m sets it. No later reset or
      // erasure takes it back.
      for (std::size_t n = 0; n < std::min(parameterCount_, kMostParameters); ++n) {
        coloured_ = coloured_ || parameters_[n] != 0;
      }
      break;
    default:
      break;
  }
}

void AnsiScreen::Print(std::uint8_t byte) {
  if (row_ < kRows) {
    rows_[static_cast<std::size_t>(row_)][static_cast<std::size_t>(column_)] = static_cast<char>(byte);
  } else if (!ShowsNothing(static_cast<char>(byte))) {
    Lost(row_);
  }
  // The wrap comes at once, so column_ is a valid index for the next character. An LF after a full
  // 80 columns therefore leaves an empty row between.
  if (++column_ == kColumns) {
    column_ = 0;
    ++row_;
  }
}

void AnsiScreen::Lost(std::int64_t row) {
  // Rows are stored from 1 so that 0 can mean none. The cursor can move back up, so a later loss
  // may be the first row.
  firstLost_ = firstLost_ == 0 ? row + 1 : std::min(firstLost_, row + 1);
  lastLost_ = std::max(lastLost_, row + 1);
}

void AnsiScreen::Erase(std::int64_t row, int from, int to) {
  if (row >= kRows) return;
  Row& cells = rows_[static_cast<std::size_t>(row)];
  std::fill(cells.begin() + from, cells.begin() + to, ' ');
}

}  // namespace comout
