// Runs a generated .COM program on an emulated x86 CPU the way DOS would
// load it: a program segment prefix whose offset 0 holds int 20h, the file
// at offset 0x100, the BIOS video and keyboard services, the speaker ports
// and text video memory. Anything else the program touches (another
// interrupt or port, memory outside its segment, its stack and its two
// variables, or video memory past the 2000 cells) and running out of its
// instruction budget end the run with a fault.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace comout {

// Text video memory: 2000 cells of character and attribute.
struct Screen {
  std::array<std::uint8_t, 4000> bytes{};

  // Row and column from 1.
  std::uint8_t Char(int row, int col) const { return bytes[Cell(row, col) * 2]; }
  std::uint8_t Attr(int row, int col) const { return bytes[Cell(row, col) * 2 + 1]; }
  std::string Row(int row) const;
  friend bool operator==(const Screen&, const Screen&) = default;

 private:
  static std::size_t Cell(int row, int col) { return static_cast<std::size_t>((row - 1) * 80 + col - 1); }
};

// A key as int 16h gives it. idlePolls is how many key-status requests find
// no key waiting before this one is pressed.
struct ViewerKey {
  std::uint8_t ch = 0;
  std::uint8_t scan = 0;
  int idlePolls = 0;
};

inline constexpr ViewerKey kDownKey{0x00, 0x50};
inline constexpr ViewerKey kUpKey{0x00, 0x48};
inline constexpr ViewerKey kEscKey{0x1B, 0x01};

// What the program showed while it waited for one key.
struct KeyWait {
  Screen screen;
  int beeps = 0;  // tones started before the key was read
  int cursorRow = -1;  // from 0
  int cursorCol = -1;
};

struct ViewerRun {
  std::vector<KeyWait> waits;  // one per key read, in order
  Screen finalScreen;
  int cursorRow = -1;  // last cursor set through int 10h, from 0
  int cursorCol = -1;
  int beeps = 0;
  std::uint16_t divisor = 0;  // last count loaded into timer channel 2
  bool speakerOn = false;     // at the end
  bool endedThroughPrefix = false;
  std::string fault;  // what went wrong; empty when nothing did
};

// Runs program (a whole .COM file) with the given keys, in video mode 3
// (colour, video memory at B800h) or 7 (monochrome, B000h).
ViewerRun RunViewer(std::string_view program, const std::vector<ViewerKey>& keys, int videoMode = 3);

}  // namespace comout
