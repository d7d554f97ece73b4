// Conversions between CP857 byte strings and the host's encodings: UTF-8 for
// the terminal, the locale's charset for command-line arguments and names on
// disk.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "pc/utf8.h"

namespace host {

// The charset of the locale (LC_CTYPE) as iconv names it; a plain C or
// POSIX locale counts as UTF-8.
std::string LocaleCharset();

// Whether a charset name names UTF-8, in any spelling the C library takes:
// case and punctuation aside (UTF-8, utf8, Utf-8).
bool IsUtf8(std::string_view charset);

// Whether iconv can read text in a charset of that name and write text in
// it: 0, EINVAL where it knows no such charset, or the errno value of
// another failure (no memory, too many open files).
int CharsetError(std::string_view charset);

// Whether iconv knows a charset of that name, to read text in and to write
// text in: CharsetError gives 0.
bool KnownCharset(std::string_view charset);

// UTF-8 text in a charset iconv knows; nothing when a character of it has
// no form there.
std::optional<std::string> Utf8ToCharset(std::string_view text, const std::string& charset);

// CP857 text to UTF-8. Bytes below 0x20 and 0x7F stay control characters;
// the unassigned slots become U+FFFD.
std::string Cp857TextToUtf8(std::string_view text);

// Decodes text of a charset one character at a time, for a reader that
// tells where each character stood: UTF-8 by the program's own codec, any
// other charset through iconv (one that iconv does not know is read as
// UTF-8), which is asked only once there is a character to decode.
class CharsetDecoder {
 public:
  explicit CharsetDecoder(const std::string& charset);
  ~CharsetDecoder();
  CharsetDecoder(const CharsetDecoder&) = delete;
  CharsetDecoder& operator=(const CharsetDecoder&) = delete;

  // The character at the start of bytes (not empty), in the form DecodeUtf8
  // gives it: kIncomplete when the bytes end inside it, kInvalid with the
  // bytes to skip when they are no character. Bytes that only change the
  // decoder's state (a byte-order mark of UTF-16) go with the character
  // after them, or read as U+FEFF where none follows.
  pc::Utf8Decoded Decode(std::string_view bytes);

 private:
  std::string charset_;    // empty for UTF-8
  void* iconv_ = nullptr;  // the iconv descriptor, once opened
};

// Text in a charset iconv knows (UTF-8 decoded by the program itself) to
// CP857. Each character CP857 lacks, and each byte that is no character,
// becomes kUnreadableCharacter.
std::string CharsetToCp857(std::string_view text, const std::string& charset);

// CharsetToCp857 in the locale's charset.
std::string LocaleToCp857(std::string_view text);

// The command line as DOS would hand it over: the arguments joined with
// single blanks after a leading blank, in CP857.
std::string CommandTailFromArguments(int argc, char** argv);

// CP857 to the locale's charset; empty when a character has no form there.
std::optional<std::string> Cp857ToLocale(std::string_view text);

// CP857 text for standard output or error: in the locale's charset where it
// can hold the text, else in UTF-8.
std::string Cp857ToOutput(std::string_view text);

// Text in the locale's charset to UTF-8, each byte that is no character
// there as U+FFFD.
std::string LocaleToUtf8(std::string_view text);

// A name (a path or an argument as the shell passed it) as the core
// utilities quote names, shell-escape style: as it is when a shell would
// take it as it is (unless `always`), else in quotes, with each control
// character or byte that is no character of the locale as $'\n' or $'\377'
// between them. The result is one line of printable text, to be pasted back
// into a shell.
std::string QuoteName(std::string_view name, bool always);

// A character for a message: "U+03B1", followed by " (α)" when the locale's
// charset has it and it prints, taking room on the terminal.
std::string CharacterText(char32_t c);

// The columns a text in the locale's charset takes on a terminal.
std::size_t DisplayWidth(std::string_view text);

}  // namespace host
