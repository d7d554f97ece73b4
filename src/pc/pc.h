// The model of the PC the program runs on: text video memory and the
// hardware cursor, the keyboard and its BIOS flag byte, the BIOS data bytes
// and video BIOS answers, the speaker, the clock, the I/O ports and the DOS
// file services. Every part of the program receives the machine it runs on;
// the terminal backend and the scripted machine of the tests implement it.
// What a Linux program has beyond the PC is the host's (host.h).
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>

#include "pc/dos.h"

namespace pc {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenCols = 80;

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// Hardware cursor as the video BIOS keeps it: position from 0, and the shape
// as start and end scan lines (bit 5 of the start line hides the cursor). A
// cursor placed off the 80 x 25 cells, as programs do to get rid of it, is
// not shown either.
struct Cursor {
  int row = 0;
  int col = 0;
  std::uint8_t startLine = 6;
  std::uint8_t endLine = 7;
  bool Hidden() const {
    return (startLine & 0x20) != 0 || startLine > endLine || row < 0 || row >= kScreenRows || col < 0 ||
           col >= kScreenCols;
  }
  int Lines() const { return Hidden() ? 0 : endLine - startLine + 1; }
  friend bool operator==(const Cursor&, const Cursor&) = default;
};

// Text video memory of display page 0: 80 x 25 cells, row-major, plus the
// hardware cursor. It is the single truth of what the user sees. A cell is
// addressed by row and column from 0; outside the screen a write is ignored
// and a read gives a blank cell, so a cursor placed off the screen never
// reaches past the cells.
struct VideoMemory {
  std::array<Cell, kScreenRows * kScreenCols> cells{};
  Cursor cursor{};
  static constexpr bool Inside(int row, int col) {
    return row >= 0 && row < kScreenRows && col >= 0 && col < kScreenCols;
  }
  const Cell& at(int row, int col) const {
    static constexpr Cell kBlank{};
    return Inside(row, col) ? cells[row * kScreenCols + col] : kBlank;
  }
  void Set(int row, int col, Cell cell) {
    if (Inside(row, col)) cells[row * kScreenCols + col] = cell;
  }
};

// The VGA's 16 text colours in attribute order, as 0xRRGGBB.
inline constexpr std::array<std::uint32_t, 16> kVgaColours = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// Text attribute byte of a colour pair: foreground 0..31 (16 and up blink)
// in bits 0-3 and 7, background 0..15 in bits 4-7.
constexpr std::uint8_t TextAttribute(int fg, int bg) {
  return static_cast<std::uint8_t>(((fg & 16) << 3) | (fg & 15) | ((bg & 15) << 4));
}

// The BIOS data area bytes the program reads and writes.
struct BiosData {
  std::uint8_t keyboardFlags = 0;     // 0040:0017, bit 7 = Insert state
  std::uint8_t videoMode = 3;         // 0040:0049
  std::uint16_t crtPort = 0x3D4;      // 0040:0063
  std::uint8_t charHeight = 16;       // 0040:0085
  std::uint8_t videoControl = 0x60;   // 0040:0087, bit 0 clear = cursor emulation
  std::uint8_t modelByte = 0xFC;      // F000:FFFE
};

inline constexpr std::uint8_t kInsertBit = 0x80;

// What the video BIOS answers to the adapter queries of interrupt 10h.
struct VideoBiosAnswers {
  bool hasDisplayCombination = true;  // AX=1A00h returns AL=1Ah
  std::uint8_t displayCode = 0x08;    // active display code in BL
  bool hasEga = true;                 // AH=12h BL=10h returns BL != 10h
  std::uint8_t egaMono = 0;           // BH of that call
};

// Scan codes of the extended keys the program knows.
namespace scan {
inline constexpr std::uint8_t kUp = 72, kDown = 80, kLeft = 75, kRight = 77;
inline constexpr std::uint8_t kHome = 71, kEnd = 79, kIns = 82, kDel = 83;
inline constexpr std::uint8_t kPgUp = 73, kPgDn = 81, kF1 = 59;  // F1..F10 = 59..68
// Alt with a letter gives the scan code of the letter's key.
inline constexpr std::uint8_t kAltE = 18, kAltU = 22;
}  // namespace scan

// A key string: "" for none, one byte, or 0 and the scan code.
inline std::string ExtendedKey(std::uint8_t scanCode) {
  return std::string{'\0', static_cast<char>(scanCode)};
}

// The scan code of an extended key; -1 for a one-byte key or none.
constexpr int ScanCodeOf(std::string_view key) {
  return key.size() == 2 && key[0] == '\0' ? static_cast<std::uint8_t>(key[1]) : -1;
}

constexpr bool IsExtendedKey(std::string_view key, std::uint8_t scanCode) { return ScanCodeOf(key) == scanCode; }

// What the keyboard gives for a character typed that code page 857 lacks:
// no key of the PC's, so the machine refuses it where it is read.
inline constexpr std::string_view kUnplaceableKey{"\0\0", 2};

// What the keyboard gives for a digit of the numeric keypad typed with Alt
// held: no key of the PC's, but a digit of the Alt code that the machine
// makes of such digits (PollKey).
inline std::string AltKeypadKey(int digit) { return {'\0', '\0', static_cast<char>('0' + digit)}; }

// The digit of such a key; -1 for any other key.
constexpr int AltKeypadDigit(std::string_view key) {
  return key.size() == 3 && key[0] == '\0' && key[1] == '\0' && key[2] >= '0' && key[2] <= '9' ? key[2] - '0' : -1;
}

// The keys the screens ask for by name.
inline constexpr std::string_view kUpKey{"\0H", 2};    // 0 and scan code 72
inline constexpr std::string_view kDownKey{"\0P", 2};  // 0 and scan code 80
inline constexpr std::string_view kEnterKey = "\r";
inline constexpr std::string_view kEscKey = "\x1b";
static_assert(ScanCodeOf(kUpKey) == scan::kUp && ScanCodeOf(kDownKey) == scan::kDown);

// One tick of the BIOS clock (0040:006C): 65536 periods of the timer's
// 1.193182 MHz, 18.2 a second.
inline constexpr std::int64_t kTickMicroseconds = 54925;

// The low tone with which the program refuses what the user typed.
inline constexpr int kRefusalHz = 50;
inline constexpr int kRefusalTicks = 5;

// Told of each read of the keyboard, as a resident program that chains the
// keyboard interrupt is: before the machine takes a key, whether a key was
// handed over since the last read (none when the last read gave nothing).
class KeyWatch {
 public:
  virtual void BeforeKeyRead(bool keyHandedOver) = 0;

 protected:
  ~KeyWatch() = default;
};

class Pc {
 public:
  virtual ~Pc() = default;
  Pc(const Pc&) = delete;
  Pc& operator=(const Pc&) = delete;

  VideoMemory video;
  BiosData bios;
  VideoBiosAnswers videoBios;

  // Keyboard: the next waiting key, removed from the queue, or "" when none
  // waits. A machine with nothing else to do may wait for a key first. The
  // Ins key toggles the Insert bit of the flag byte, as the BIOS keyboard
  // handler did; a character that code page 857 lacks is refused with the
  // low tone, and no key comes of it. Alt held with one to three decimal
  // digits types the byte of that code, as the BIOS did with Alt and the
  // keypad: the code ends with its third digit, or with the next key that
  // is no Alt digit, which then counts as itself; a code below 32 or above
  // 255 is refused with the low tone.
  std::string PollKey();
  // The same, for a program that has something to do after a while, such
  // as the next step of an animation: a key that comes within that many
  // milliseconds, or "" at the latest once they have passed (sooner where
  // the terminal sends what is no key, such as a resize).
  std::string KeyWithin(int milliseconds);
  // Puts a key at the end of the keyboard's buffer, as interrupt 16h
  // AH=05h does: it is read after the keys before it, as if typed.
  void StoreKey(std::string key);
  // From now on `watch` (nullptr: nobody) is told of every key read.
  void WatchKeys(KeyWatch* watch) { watch_ = watch; }

  // Speaker. Tone sounds hz for a number of 18.2 Hz clock ticks and returns
  // when it has ended; Beep sends the bell character to the console.
  virtual void Tone(int hz, int ticks) = 0;
  virtual void Beep() = 0;

  // Clock: the BIOS tick counter (0040:006C, 18.2 per second), and a pause
  // that shows the screen first.
  virtual std::uint32_t Ticks() = 0;
  virtual void Wait(int milliseconds) = 0;

  // I/O port read; the program reads only the CRT status port.
  virtual std::uint8_t InPort(std::uint16_t port) = 0;

  // Video BIOS services (interrupt 10h).
  void SetVideoMode(int mode);                            // AH=00h
  void SetCursorType(std::uint8_t start, std::uint8_t end);  // AH=01h
  void SetCursorPosition(int row, int col);               // AH=02h, from 0
  void Teletype(std::uint8_t ch);                         // AH=0Eh

  // DOS services for files, in the machine's current directory.
  virtual Dos& dos() = 0;

  // Starts this program's own executable afresh in place of the running
  // program. On a real machine it returns only when that failed (false); a
  // machine that only records the request returns true, and the caller then
  // ends as if it had been replaced.
  virtual bool RunSelf() = 0;

  // The command tail as DOS hands it over: the text typed after the program
  // name, in CP857.
  std::string commandTail;

 protected:
  Pc() = default;
  // The raw key, before the Ins toggle: waiting for one no longer than
  // waitMs, or as long as the machine likes when it is negative.
  virtual std::string ReadKey(int waitMs) = 0;

 private:
  std::string NextKey(int waitMs);
  std::string Typed(std::string key);
  std::string EndAltCode();

  std::deque<std::string> buffer_;  // stored keys, and a key that ended an Alt code
  KeyWatch* watch_ = nullptr;
  bool handedOver_ = false;  // the last read gave a key
  int altCode_ = 0;          // the Alt code typed so far, of altDigits_ digits
  int altDigits_ = 0;
};

}  // namespace pc
