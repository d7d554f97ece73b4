// The colours of the console screens (the command summary, /C, /V, the
// display gate's hardware error and the failure lines), each named for what
// it is used for; the interactive mode's screens name theirs in
// editor/styles.h with the same type.
#pragma once

namespace shell::style {

// A foreground (0 to 31; 16 and up blink) on a background.
struct Colors {
  int fg;
  int bg;
};

// The console's own text and the failure lines: light grey on black.
inline constexpr Colors kPlain{7, 0};
// What must not be missed: the hardware error's title, the "!" of a changed
// executable; blinking light grey.
inline constexpr Colors kAlarm{23, 0};
// A virus signature found: blinking white.
inline constexpr Colors kFound{31, 0};
// The self-check's credit line: light red.
inline constexpr Colors kCredit{12, 0};

}  // namespace shell::style
