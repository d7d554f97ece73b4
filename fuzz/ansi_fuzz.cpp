// Arbitrary bytes as ANSI art, decoded as UTF-8 one character at a time
// into the screen /U reads art through (AnsiScreen), checked against what
// holds for every text:
// - a text with no ESC, CR, LF or tab prints each character after the last,
//   80 to a row: the kept rows hold the characters' bytes in order (a blank
//   for one without a byte), and what is lost begins at row 93;
// - colours change no cell: the screen is the same with a graphic rendition
//   put before any character of the text outside a sequence;
// - the lost rows, when there are any, lie below the kept ones.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "comout/ansi_screen.h"
#include "pc/utf8.h"

namespace {

using comout::AnsiScreen;

// The screen of the text, with `rendition` put before its character
// number `at` (none past its end).
AnsiScreen Shown(std::string_view text, std::size_t at, std::string_view rendition) {
  AnsiScreen screen;
  std::size_t n = 0;
  while (!text.empty()) {
    if (n++ == at) {
      for (const char c : rendition) screen.Take(static_cast<unsigned char>(c));
    }
    const pc::Utf8Decoded d = pc::DecodeUtf8(text);
    screen.Take(d.code, d.status != pc::Utf8Status::kOk);
    text.remove_prefix(d.length);
  }
  return screen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const AnsiScreen plain = Shown(text, SIZE_MAX, "");
  if (plain.FirstLost() != 0 && (plain.FirstLost() <= AnsiScreen::kRows || plain.LastLost() < plain.FirstLost())) {
    std::abort();
  }

  if (text.find_first_of("\x1B\r\n\t") == std::string_view::npos) {
    // Each character in turn, 80 a row.
    std::size_t cell = 0;
    bool lost = false;
    for (std::string_view rest = text; !rest.empty(); ++cell) {
      const pc::Utf8Decoded d = pc::DecodeUtf8(rest);
      rest.remove_prefix(d.length);
      const int byte = d.status == pc::Utf8Status::kOk ? comout::TextByte(d.code) : -1;
      const std::size_t row = cell / AnsiScreen::kColumns;
      if (row >= static_cast<std::size_t>(AnsiScreen::kRows)) {
        lost = lost || (byte != ' ' && byte != 0);
        continue;
      }
      const char shown = plain.Rows()[row][cell % AnsiScreen::kColumns];
      if (shown != static_cast<char>(byte < 0 ? ' ' : byte)) std::abort();
    }
    if (lost != (plain.FirstLost() != 0)) std::abort();
    // A rendition before a character, chosen by the text's first byte.
    const std::size_t at = size == 0 ? 0 : data[0] % (cell + 1);
    const AnsiScreen coloured = Shown(text, at, "\x1B[0;1;5;33;44m");
    if (coloured.Rows() != plain.Rows() || coloured.FirstLost() != plain.FirstLost() ||
        coloured.LastLost() != plain.LastLost() || (at < cell && !coloured.Coloured())) {
      std::abort();
    }
  }
  return 0;
}
