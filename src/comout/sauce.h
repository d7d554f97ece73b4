// SAUCE: the 128-byte record that text-art tools read at the end of a file,
// after the end-of-file character (Ctrl+Z), saying what the file holds and
// how to show it: title, author, group and date, the kind of data, the size
// of a screen, the width of a letter's cell and the font. The record's
// layout, writing it and reading it back; and the record that /X writes,
// made from what its command line asks for.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include "pc/dos.h"
#include "shell/result.h"

namespace comout {

inline constexpr std::size_t kSauceSize = 128;
// The comment lines a record counts stand right before it: "COMNT", then 64
// bytes a line.
inline constexpr std::string_view kSauceCommentId = "COMNT";
inline constexpr std::size_t kSauceCommentLine = 64;
// The most bytes at the end of a file that can be no text: a record and
// the comment block of the most lines it can count.
inline constexpr std::size_t kMostAfterText =
    kSauceSize + kSauceCommentId.size() + std::numeric_limits<std::uint8_t>::max() * kSauceCommentLine;
// The DOS end-of-file character (Ctrl+Z): it ends a text, and stands
// between the data and a record.
inline constexpr char kEndOfFile = 0x1A;

// Data types and file types of the records /X writes.
inline constexpr std::uint8_t kSauceCharacter = 1;   // text, FileType 0: plain ASCII-style text
inline constexpr std::uint8_t kSauceBinaryText = 5;  // cells of character and attribute, FileType: columns / 2

// The font of code page 857, the program's own.
inline constexpr std::string_view kCp857SauceFont = "IBM VGA 857";

// Whether a byte is one that the viewers of text-art files and DOS act on
// rather than show: NUL, BS, TAB, LF, CR, Ctrl+Z or ESC.
constexpr bool ViewersActOn(char byte) {
  return byte == '\0' || byte == '\b' || byte == '\t' || byte == '\n' || byte == '\r' || byte == kEndOfFile ||
         byte == '\x1B';
}

struct Sauce {
  std::string title;            // up to 35 bytes, in the file's charset
  std::string author;           // up to 20
  std::string group;            // up to 20
  std::string date;             // CCYYMMDD, or empty
  std::uint32_t fileSize = 0;   // the bytes before the end-of-file character
  std::uint8_t dataType = 0;    // 0 to 8
  std::uint8_t fileType = 0;
  std::array<std::uint16_t, 4> info{};  // TInfo1 to TInfo4
  std::uint8_t comments = 0;    // lines of the comment block before the record
  std::uint8_t flags = 0;       // TFlags
  std::string font;             // TInfoS, up to 22 bytes
  friend bool operator==(const Sauce&, const Sauce&) = default;
};

// The record's 128 bytes: "SAUCE00", the texts cut to their fields and
// padded with blanks (the font with NUL bytes), the numbers little-endian.
std::string SauceBytes(const Sauce& sauce);

// Ends the data with the end-of-file character and the record, whose file
// size becomes the data's.
void AppendSauce(std::string& data, Sauce sauce);

// The record in 128 bytes, when they are one: "SAUCE00" first, a DataType
// of 0 to 8 and a date of 8 digits or blank. The texts come back without
// their padding.
std::optional<Sauce> ReadSauce(std::string_view record);

// The size of the comment block the record counts, 0 for none.
std::size_t CommentBlockSize(const Sauce& sauce);

// How many of the last bytes of a file (all of them, or at least its last
// kMostAfterText) are text: all but a record at the end and the comment
// block that the record counts, which must stand right before it; without
// both, every byte is text.
std::size_t TextBeforeSauce(std::string_view last);

// What a command is asked to put into a record, as the shell passed it (the
// locale's charset): the title (none given: the program's name), author and
// group, the date (CCYYMMDD), and the width of a letter's cell in dots.
struct SauceRequest {
  std::optional<std::string> title;
  std::string author;
  std::string group;
  std::string date;
  int cellWidth = 9;
};

// The date for a record: that of SOURCE_DATE_EPOCH (seconds since 1970, a
// date in UTC) when it is given, else today's as DOS gives it. A value that
// is no such number is refused.
shell::Result<std::string> SauceDate(const char* sourceDateEpoch, const pc::Dos& dos);

// The font that SAUCE names for a charset that is one of the DOS code pages
// it knows, by any of iconv's names for it ("IBM VGA 857"); nothing for
// any other charset.
std::optional<std::string> SauceFont(const std::string& charset);

// The charset of a record's font: code page 437 for an IBM font named
// alone ("IBM VGA", "IBM EGA43"), the code page named after one ("IBM VGA
// 857", "IBM EGA 850") where iconv knows it; nothing for any other font.
std::optional<std::string> SauceFontCharset(std::string_view font);

// A record of the request for a file in charset of the program at
// programPath: its texts in charset, the letter spacing of its cells
// (TFlags bits 1-2: 01 for 8 dots, 10 for 9) and the font of charset. A
// charset that SAUCE names no font for is a usage error, a character that
// charset lacks a failure. The data type, file type, sizes and screen size
// are the caller's.
shell::Result<Sauce> RequestedSauce(const SauceRequest& request, std::string_view programPath,
                                    const std::string& charset);

}  // namespace comout
