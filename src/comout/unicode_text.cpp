#include "comout/unicode_text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "comout/ansi_screen.h"
#include "comout/com_image.h"
#include "comout/host_paths.h"
#include "comout/line_scan.h"
#include "comout/program_file.h"
#include "comout/row_placer.h"
#include "comout/sauce.h"
#include "fileio/file_table.h"
#include "host/host_text.h"
#include "pc/ascii_case.h"
#include "pc/cp857.h"
#include "pc/utf8.h"
#include "shell/report.h"
#include "shell/result.h"

namespace comout {

namespace {

using pc::Utf8Status;
using shell::Argument;
using shell::Diagnostic;
using shell::N_;
using shell::Outcome;

constexpr int kTabWidth = 8;
// The character that ends a DOS text, Ctrl+Z.
constexpr std::size_t kChunk = 4096;
// The reads of what follows the pages.
constexpr std::size_t kRestChunk = 128 * 1024;

// The warning for what was lost after the pages' last row: the lines (from
// 1) first to last of the text, or of the screen it shows; none for 0.
std::optional<Diagnostic> LostWarning(std::int64_t first, std::int64_t last) {
  if (first == 0) return std::nullopt;
  if (last > first) {
    return Diagnostic{.text = N_("warning: lines %s to %s did not fit on the pages"),
                      .arguments = {Argument::Number(first), Argument::Number(last)}};
  }
  return Diagnostic{.text = N_("warning: line %s did not fit on the pages"), .arguments = {Argument::Number(first)}};
}

// The refusal of what stands at a line and column of the text at path, as
// compilers and grep name a place: FILE:LINE:COLUMN.
Diagnostic RefusalAt(std::string_view path, std::int64_t line, std::int64_t column, const char* text,
                     Argument what) {
  return Diagnostic{
      .text = text,
      .arguments = {Argument::Name(path), Argument::Number(line), Argument::Number(column), std::move(what)}};
}

// TRANSLATORS: the text's file, line and column, then a character.
constexpr const char* kLacking = N_("%s:%s:%s: %s is not in code page 857");
// TRANSLATORS: the text's file, line and column, then a byte.
constexpr const char* kUndecodable = N_("%s:%s:%s: byte %s is no character of the text's charset");

Argument Undecodable(unsigned char lead) { return Argument::Text("0x" + shell::Hexadecimal(lead, 2)); }

// Turns the characters of a text into lines for the placer: LF, CR LF and
// CR end a line, a tab goes on to the next multiple of 8 columns, a
// byte-order mark at the start is skipped. Counts lines and columns (from
// 1, tabs expanded) for the refusals, and the rows each line takes, and
// notes the lines of what was lost: what the placer dropped, once the pages
// were full, that is not blank.
class TextLines {
 public:
  // path names the text in the refusals and warnings.
  TextLines(RowPlacer& placer, std::string_view path) : placer_(placer), path_(path) {}

  // Whether the pages are full: what follows is lost, unless it is blank.
  bool Full() const { return placer_.Full(); }

  // Places one character; gives the refusal when it has no CP857 byte.
  std::optional<Diagnostic> Take(char32_t c) {
    const bool first = atStart_;
    atStart_ = false;
    if (first && c == U'\uFEFF') return std::nullopt;
    const bool lfAfterCr = afterCr_ && c == U'\n';
    afterCr_ = c == U'\r';
    if (lfAfterCr) return std::nullopt;
    if (c == U'\n' || c == U'\r') {
      EndLine();
      return std::nullopt;
    }
    lineOpen_ = true;
    if (c == U'\t') {
      do {
        Place(' ');
      } while (column_ % kTabWidth != 0);
      return std::nullopt;
    }
    const int byte = TextByte(c);
    if (byte >= 0) {
      Place(static_cast<char>(byte));
      return std::nullopt;
    }
    return Refuse(kLacking, Argument::Character(c));
  }

  // Refuses the bytes at the reading position, which are no character of
  // the charset; `lead` is the first of them.
  std::optional<Diagnostic> TakeUndecodable(unsigned char lead) {
    atStart_ = false;
    afterCr_ = false;
    lineOpen_ = true;
    return Refuse(kUndecodable, Undecodable(lead));
  }

  // Takes bytes of the text that follow once the pages are full, in a
  // charset whose line ends and blanks are bytes of their own that no other
  // character's bytes contain, and none of them the end-of-file character:
  // their lines are counted, and those that show anything are lost.
  void TakeRest(std::string_view bytes) {
    if (!resting_) {
      resting_ = true;
      // The open line ends here as far as the pages go.
      if (lineOpen_ && column_ > kWidth) CountLong();
    }
    // An LF after a CR that ended the last bytes ends no line.
    if (afterCr_ && !bytes.empty() && bytes.front() == '\n') bytes.remove_prefix(1);
    afterCr_ = !bytes.empty() && bytes.back() == '\r';
    if (bytes.empty()) return;
    const std::size_t last = LastShowing(bytes);
    if (last == std::string_view::npos) {
      line_ += LineEnds(bytes);
      return;
    }
    if (firstLost_ == 0) firstLost_ = line_ + LineEnds(bytes.substr(0, FirstShowing(bytes)));
    line_ += LineEnds(bytes.substr(0, last));
    lastLost_ = line_;
    line_ += LineEnds(bytes.substr(last));
  }

  // Ends the text: a last line without a line end is placed too.
  void Finish() {
    if (lineOpen_ && !resting_) EndLine();
  }

  // The warnings for what did not fit: the lines of what was lost after
  // the pages' last row, and the lines longer than a row, which go on over
  // the next rows.
  std::vector<Diagnostic> Warnings() const {
    std::vector<Diagnostic> warnings;
    if (std::optional<Diagnostic> lost = LostWarning(firstLost_, lastLost_)) warnings.push_back(std::move(*lost));
    if (longLines_ != 0) {
      // TRANSLATORS: the text's file and the line, then how many lines.
      constexpr shell::PluralText kLong =
          shell::NP_("%s:%s: warning: %s line is longer than 80 columns and goes on over the next rows",
                     "%s:%s: warning: %s lines are longer than 80 columns and go on over the next rows, the first "
                     "here");
      warnings.push_back({.text = kLong.one,
                          .arguments = {Argument::Name(path_), Argument::Number(firstLong_),
                                        Argument::Number(longLines_)},
                          .plural = kLong.many,
                          .count = static_cast<unsigned long>(longLines_)});
    }
    return warnings;
  }

 private:
  // Ends the current line: its last row goes out, and the rows it took are
  // counted.
  void EndLine() {
    placer_.EndLine();
    if (column_ > kWidth) CountLong();
    rowsUsed_ += std::max<std::int64_t>(1, (column_ + kWidth - 1) / kWidth);
    ++line_;
    column_ = 0;
    lineOpen_ = false;
  }

  // The current line is longer than a row: counted when it was placed at
  // least in part.
  void CountLong() {
    if (rowsUsed_ < kTextRows && longLines_++ == 0) firstLong_ = line_;
  }

  // What the placer dropped, when it shows, is lost.
  void Place(char byte) {
    placer_.Add(std::string_view(&byte, 1));
    ++column_;
    if (placer_.Full() && !ShowsNothing(byte)) Lost();
  }

  void Lost() {
    if (firstLost_ == 0) firstLost_ = line_;
    lastLost_ = line_;
  }

  // Refuses what stands at the next column, unless it would not have been
  // placed: a blank put in its stead tells, the placer dropping it once the
  // pages are full. Then it is lost. The text names the line, the column
  // and then `what`.
  std::optional<Diagnostic> Refuse(const char* text, Argument what) {
    Place(' ');
    if (!placer_.Full()) return RefusalAt(path_, line_, column_, text, std::move(what));
    Lost();
    return std::nullopt;
  }

  // The text rows of the four pages, and the columns of one.
  static constexpr std::int64_t kTextRows = kPageCount * kLinesPerPage;
  static constexpr std::int64_t kWidth = kRowWidth;

  RowPlacer& placer_;
  std::string_view path_;
  std::int64_t line_ = 1;
  std::int64_t column_ = 0;    // columns of the current line so far
  std::int64_t rowsUsed_ = 0;  // the rows the lines before the current one take
  std::int64_t firstLost_ = 0;  // the first line of what was lost, or 0
  std::int64_t lastLost_ = 0;
  std::int64_t longLines_ = 0;  // lines longer than a row, placed at least in part
  std::int64_t firstLong_ = 0;
  bool lineOpen_ = false;  // something stands on the current line
  bool afterCr_ = false;
  bool atStart_ = true;
  bool resting_ = false;  // the bytes go to TakeRest
};

// Turns the characters of a text into the lines of the pages as a terminal
// shows it (AnsiScreen): its screen's first 92 rows. Counts the text's lines
// (ended by LF, CR LF or CR) and the characters on them for the refusals.
class ScreenLines {
 public:
  // path names the text in the refusals.
  ScreenLines(RowPlacer& placer, std::string_view path) : placer_(placer), path_(path) {}

  std::optional<Diagnostic> Take(char32_t c) {
    if (atStart_ && c == U'\uFEFF') {
      atStart_ = false;
      return std::nullopt;
    }
    Count(c);
    if (screen_.Take(c)) return std::nullopt;
    return RefusalAt(path_, line_, column_, kLacking, Argument::Character(c));
  }

  std::optional<Diagnostic> TakeUndecodable(unsigned char lead) {
    Count(0);
    if (screen_.Take(0, true)) return std::nullopt;
    return RefusalAt(path_, line_, column_, kUndecodable, Undecodable(lead));
  }

  // Places the screen's rows.
  void Finish() {
    for (const Row& row : screen_.Rows()) {
      placer_.Add(std::string_view(row.data(), row.size()));
      placer_.EndLine();
    }
  }

  // The warnings: the rows of what was lost after the pages' last row, and
  // the colours, which the pages do not have.
  std::vector<Diagnostic> Warnings() const {
    std::vector<Diagnostic> warnings;
    if (std::optional<Diagnostic> lost = LostWarning(screen_.FirstLost(), screen_.LastLost())) {
      warnings.push_back(std::move(*lost));
    }
    if (screen_.Coloured()) {
      warnings.push_back({.text = N_("warning: the text's colours are not kept: the pages of a program have none")});
    }
    return warnings;
  }

 private:
  // Where character c stands in the text.
  void Count(char32_t c) {
    atStart_ = false;
    const bool lfAfterCr = afterCr_ && c == U'\n';
    afterCr_ = c == U'\r';
    if (lfAfterCr) return;
    if (lineEnded_) {
      ++line_;
      column_ = 0;
    }
    lineEnded_ = c == U'\n' || c == U'\r';
    ++column_;
  }

  RowPlacer& placer_;
  std::string_view path_;
  AnsiScreen screen_;
  std::int64_t line_ = 1;
  std::int64_t column_ = 0;
  bool lineEnded_ = false;
  bool afterCr_ = false;
  bool atStart_ = true;
};

// Whether each of `bytes` is a character of its own in the charset, one
// that no other character's bytes contain, so that the text can be searched
// for it without decoding: so in UTF-8 and in every charset that decodes
// each of them alone as itself.
bool BytesOfTheirOwn(const std::string& charset, std::string_view bytes) {
  if (host::IsUtf8(charset)) return true;
  host::CharsetDecoder decoder(charset);
  for (const char b : bytes) {
    const pc::Utf8Decoded d = decoder.Decode(std::string_view(&b, 1));
    if (d.status != Utf8Status::kOk || d.code != static_cast<unsigned char>(b) || d.length != 1) return false;
  }
  return true;
}

// Decodes a text one character at a time: code page 857 by the program's
// own table, in which every byte is a character, those below 20h and 7Fh
// the control characters (iconv's table lacks three bytes the PC shows);
// any other charset as host::CharsetDecoder does.
class TextDecoder {
 public:
  explicit TextDecoder(const std::string& charset)
      : cp857_(!host::IsUtf8(charset) && SauceFont(charset) == kCp857SauceFont), decoder_(charset) {}

  pc::Utf8Decoded Decode(std::string_view bytes) {
    if (!cp857_) return decoder_.Decode(bytes);
    const auto b = static_cast<unsigned char>(bytes.front());
    return {Utf8Status::kOk, b < 0x20 || b == 0x7F ? b : pc::kCp857TextCharacters[b], 1};
  }

 private:
  const bool cp857_;
  host::CharsetDecoder decoder_;
};

// The line ends, blanks and end-of-file character, which TextLines::TakeRest
// counts without decoding.
constexpr std::string_view kLineBytes("\n\r \t\0\x1A", 6);
// What begins a control sequence, which the scan for one looks for.
constexpr std::string_view kSequenceBytes = "\x1B[";

// The text of an open file, from its reading position on, up to
// TextBeforeSauce's end, and the SAUCE record after it. A file that can be
// sought is measured first, its last bytes read at its end; any other input
// (a pipe, a terminal) is read whole first, as what ends it can be told
// from text only once it ends, and the record tells how to read it.
class TextInput {
 public:
  TextInput(host::Files& dos, int handle) : dos_(dos), handle_(handle) {}

  // Finds the end of the text and the record; 0 or the code.
  int Start() {
    if (Seek(0, pc::SeekFrom::kCurrent, start_) != 0) {
      stream_ = true;
      return ReadWhole();
    }
    std::uint64_t size = 0;
    if (const int error = Seek(0, pc::SeekFrom::kEnd, size)) return error;
    const std::uint64_t rest = size > start_ ? size - start_ : 0;
    std::string last(static_cast<std::size_t>(std::min<std::uint64_t>(rest, kMostAfterText)), '\0');
    std::uint64_t at = 0;
    if (const int error = Seek(static_cast<std::int64_t>(size - last.size()), pc::SeekFrom::kStart, at)) {
      return error;
    }
    int done = 0;
    if (const int error = ReadFile(last.data(), static_cast<int>(last.size()), done)) return error;
    last.resize(static_cast<std::size_t>(done));
    const std::size_t text = TextBeforeSauce(last);
    size_ = rest - last.size() + text;
    Found(last, text);
    return Rewind();
  }

  // The SAUCE record after the text, if any.
  const std::optional<Sauce>& Record() const { return record_; }

  // Reads up to count bytes of the text; done is 0 at its end. 0 or the
  // code.
  int Read(char* into, int count, int& done) {
    if (stream_) {
      done = static_cast<int>(std::min<std::size_t>(whole_.size() - at_, static_cast<std::size_t>(count)));
      std::memcpy(into, whole_.data() + at_, static_cast<std::size_t>(done));
      at_ += static_cast<std::size_t>(done);
      return 0;
    }
    const int error = ReadFile(into, static_cast<int>(std::min<std::uint64_t>(count, left_)), done);
    left_ -= static_cast<std::uint64_t>(done);
    return error;
  }

  // Goes back to the start of the text; 0 or the code.
  int Rewind() {
    at_ = 0;
    left_ = size_;
    std::uint64_t at = 0;
    return stream_ ? 0 : Seek(static_cast<std::int64_t>(start_), pc::SeekFrom::kStart, at);
  }

 private:
  // Reads a stream up to its end. Fewer bytes than asked come only at the
  // end: a terminal's Ctrl+D would not come again.
  int ReadWhole() {
    for (;;) {
      const std::size_t held = whole_.size();
      whole_.resize(held + kRestChunk);
      int got = 0;
      const int error = ReadFile(whole_.data() + held, static_cast<int>(kRestChunk), got);
      whole_.resize(held + static_cast<std::size_t>(got));
      if (error != 0) return error;
      if (static_cast<std::size_t>(got) < kRestChunk) break;
    }
    const std::size_t text = TextBeforeSauce(whole_);
    Found(whole_, text);
    whole_.resize(text);
    return 0;
  }

  // The record at the end of `last`, the last bytes of the input, of which
  // the first `text` are text.
  void Found(std::string_view last, std::size_t text) {
    if (text < last.size()) record_ = ReadSauce(last.substr(last.size() - kSauceSize));
  }

  int Seek(std::int64_t offset, pc::SeekFrom from, std::uint64_t& position) {
    return fileio::SystemCall(dos_, [&] { return dos_.Seek(handle_, offset, from, position); });
  }
  int ReadFile(char* into, int count, int& done) {
    return fileio::SystemCall(dos_, [&] { return dos_.Read(handle_, into, count, done); });
  }

  host::Files& dos_;
  const int handle_;
  bool stream_ = false;
  std::optional<Sauce> record_;
  // A file sought: where the text starts, its size and the bytes of it not
  // yet read.
  std::uint64_t start_ = 0;
  std::uint64_t size_ = 0;
  std::uint64_t left_ = 0;
  // A stream: its text, and how much of it was given.
  std::string whole_;
  std::size_t at_ = 0;
};

// The failure of reading the text at path, or standard input for "-",
// which the message names in words.
Diagnostic CannotReadText(host::Files& dos, const std::string& path, int code) {
  if (path != kStandardStream) return CannotRead(dos, path, code);
  Diagnostic failure = shell::FileFailure(N_("cannot read standard input"), path, code, dos.LastSystemError());
  failure.arguments.clear();  // the text has no name to fill in
  return failure;
}

// Finds a control sequence (ESC [, parameter and intermediate bytes, a
// final byte) in characters or bytes given one by one.
class SequenceFinder {
 public:
  // Whether c ends a sequence.
  bool Take(char32_t c) {
    if (c == 0x1B) {
      state_ = State::kEscape;
    } else if (state_ == State::kEscape) {
      state_ = c == U'[' ? State::kSequence : State::kText;
    } else if (state_ == State::kSequence) {
      if (c >= 0x40 && c <= 0x7E) return true;
      if (c < 0x20 || c > 0x3F) state_ = State::kText;
    }
    return false;
  }

  // Whether bytes hold the end of a sequence.
  bool TakeBytes(std::string_view bytes) {
    while (!bytes.empty()) {
      if (state_ == State::kText) {
        const std::size_t escape = bytes.find('\x1B');
        if (escape == std::string_view::npos) return false;
        bytes.remove_prefix(escape);
      }
      if (Take(static_cast<unsigned char>(bytes.front()))) return true;
      bytes.remove_prefix(1);
    }
    return false;
  }

 private:
  enum class State : std::uint8_t { kText, kEscape, kSequence };
  State state_ = State::kText;
};

// Whether the text is one to be read as a terminal shows it (ScreenLines):
// one with a SAUCE record of character data (plain, ANSI or ANSI animation)
// that its viewers show so, or one named .ans.
bool ShownAsOnATerminal(std::string_view path, const std::optional<Sauce>& record) {
  constexpr std::uint8_t kAnsiAnimation = 2;
  if (record && record->dataType == kSauceCharacter && record->fileType <= kAnsiAnimation) return true;
  constexpr std::string_view kExtension = ".ans";
  return path.size() > kExtension.size() && pc::AsciiLower(path.substr(path.size() - kExtension.size())) == kExtension;
}

// Reads the text from the input in chunks into `lines` (TextLines or
// ScreenLines), up to its end or the end-of-file character (Ctrl+Z, 1Ah)
// that ends a DOS text; gives the warnings for what did not fit, or the
// refusal or read failure that stopped it. Once TextLines's pages are full,
// what is left goes to TextLines::TakeRest in large blocks where the
// charset allows, at the speed of the reads. With a finder, the reading
// stops where a control sequence ends, and `found` says so.
template <typename Lines>
shell::Result<std::vector<Diagnostic>> ReadText(host::Files& dos, TextInput& input, const std::string& path,
                                                const std::string& charset, Lines& lines, SequenceFinder* finder,
                                                bool& found) {
  TextDecoder decoder(charset);
  constexpr bool kRests = std::is_same_v<Lines, TextLines>;
  const bool linesAreBytes = kRests && BytesOfTheirOwn(charset, kLineBytes) &&
                             (finder == nullptr || BytesOfTheirOwn(charset, kSequenceBytes));
  // The chunk grows to kRestChunk for the rest; not filled beforehand, a
  // short text touches only the pages it is read into.
  const std::unique_ptr<char[]> buffer = std::make_unique_for_overwrite<char[]>(kRestChunk);
  std::size_t chunk = kChunk;
  std::size_t kept = 0;  // the start of a character that the last chunk cut off
  bool atEnd = false;
  while (!atEnd) {
    int done = 0;
    const int error = input.Read(buffer.get() + kept, static_cast<int>(chunk - kept), done);
    if (error != 0) return CannotReadText(dos, path, error);
    atEnd = done == 0;
    const std::string_view bytes(buffer.get(), kept + static_cast<std::size_t>(done));
    std::size_t i = 0;
    while (i < bytes.size()) {
      if constexpr (kRests) {
        if (linesAreBytes && lines.Full()) {
          // The rest up to an end-of-file character.
          const std::string_view rest = bytes.substr(i);
          const std::size_t end = rest.find(kEndOfFile);
          atEnd = atEnd || end != std::string_view::npos;
          if (finder != nullptr && finder->TakeBytes(rest.substr(0, end))) {
            found = true;
            return std::vector<Diagnostic>{};
          }
          lines.TakeRest(rest.substr(0, end));
          i = bytes.size();
          chunk = kRestChunk;
          break;
        }
      }
      const pc::Utf8Decoded d = decoder.Decode(bytes.substr(i));
      if (d.status == Utf8Status::kIncomplete && !atEnd) break;
      if (d.status == Utf8Status::kOk && d.code == static_cast<char32_t>(kEndOfFile)) {
        atEnd = true;
        break;
      }
      if (finder != nullptr && d.status == Utf8Status::kOk && finder->Take(d.code)) {
        found = true;
        return std::vector<Diagnostic>{};
      }
      std::optional<Diagnostic> refusal = d.status == Utf8Status::kOk
                                              ? lines.Take(d.code)
                                              : lines.TakeUndecodable(static_cast<unsigned char>(bytes[i]));
      if (refusal) return std::move(*refusal);
      i += d.length;
    }
    kept = bytes.size() - i;
    std::memmove(buffer.get(), buffer.get() + i, kept);
  }
  lines.Finish();
  return lines.Warnings();
}

// Reads the open text file at path (standard input for "-") into rows for
// the sink, in the charset given, or else the one its SAUCE record's font
// names, or the locale's: as a terminal shows it where ShownAsOnATerminal
// says so or the text holds a control sequence, else as text lines. The
// text is read once as lines; one that turns out to hold a sequence is
// read again from its start, after `restart` has taken back the rows that
// went to the sink.
shell::Result<std::vector<Diagnostic>> ReadTextAsItShows(host::Files& dos, int handle, const std::string& path,
                                                         const std::string& given, const RowPlacer::Sink& sink,
                                                         const std::function<void()>& restart) {
  TextInput input(dos, handle);
  if (const int error = input.Start()) return CannotReadText(dos, path, error);
  const std::optional<Sauce>& record = input.Record();
  std::string charset = given;
  if (charset.empty() && record && record->dataType == kSauceCharacter) {
    charset = SauceFontCharset(record->font).value_or("");
  }
  if (charset.empty()) charset = host::LocaleCharset();
  bool found = false;
  if (!ShownAsOnATerminal(path, record)) {
    RowPlacer placer(sink);
    TextLines lines(placer, path);
    SequenceFinder finder;
    shell::Result<std::vector<Diagnostic>> read = ReadText(dos, input, path, charset, lines, &finder, found);
    if (!found) return read;
    if (const int error = input.Rewind()) return CannotReadText(dos, path, error);
    restart();
  }
  RowPlacer placer(sink);
  ScreenLines lines(placer, path);
  return ReadText(dos, input, path, charset, lines, nullptr, found);
}

// The bytes of line 1 to 23 of page 1 to 4 that its text holds: the blanks
// at its end cut, and the NUL bytes there, which show as blanks too.
std::string_view TextOfLine(const ComImage& image, int page, int line) {
  const std::string_view row = ProgramLine(image, page, line);
  return row.substr(0, row.find_last_not_of(std::string_view(" \0", 2)) + 1);
}

// The first character of the pages' text that charset lacks, as the
// refusal that names its page, line and column.
std::optional<Diagnostic> FirstLacking(const ComImage& image, const std::string& charset) {
  enum class Held : std::uint8_t { kUnknown, kYes, kNo };
  std::array<Held, 256> held{};  // for each byte, whether charset has its character
  for (int page = 1; page <= kPageCount; ++page) {
    for (int line = 1; line <= kLinesPerPage; ++line) {
      const std::string_view text = TextOfLine(image, page, line);
      for (std::size_t column = 0; column < text.size(); ++column) {
        const auto byte = static_cast<unsigned char>(text[column]);
        const char32_t c = pc::kCp857TextCharacters[byte];
        if (held[byte] == Held::kUnknown) {
          std::string utf8;
          pc::AppendUtf8(utf8, c);
          held[byte] = host::Utf8ToCharset(utf8, charset) ? Held::kYes : Held::kNo;
        }
        if (held[byte] == Held::kYes) continue;
        return Diagnostic{.text = N_("page %s, line %s, column %s: %s is not in the charset %s"),
                          .arguments = {Argument::Number(page), Argument::Number(line),
                                        Argument::Number(static_cast<long long>(column) + 1), Argument::Character(c),
                                        Argument::Quoted(charset)}};
      }
    }
  }
  return std::nullopt;
}

// The first byte of the pages' text that viewers act on rather than show,
// as the refusal that names its page, line and column.
std::optional<Diagnostic> FirstControl(const ComImage& image) {
  for (int page = 1; page <= kPageCount; ++page) {
    for (int line = 1; line <= kLinesPerPage; ++line) {
      const std::string_view text = TextOfLine(image, page, line);
      const auto control = std::find_if(text.begin(), text.end(), ViewersActOn);
      if (control == text.end()) continue;
      return Diagnostic{
          .text = N_("page %s, line %s, column %s: byte %s is a control that viewers act on, not a glyph; "
                     "--format bin keeps every byte"),
          .arguments = {Argument::Number(page), Argument::Number(line), Argument::Number(control - text.begin() + 1),
                        Undecodable(static_cast<unsigned char>(*control))}};
    }
  }
  return std::nullopt;
}

// The pages' text for a SAUCE file: each line ended by CR LF but one that
// fills its row, which the viewers go on from at the next row by
// themselves; in UTF-8, or as the pages' own bytes.
std::string SauceText(const ComImage& image, bool ownBytes) {
  std::string text;
  for (int page = 1; page <= kPageCount; ++page) {
    for (int line = 1; line <= kLinesPerPage; ++line) {
      const std::string_view bytes = TextOfLine(image, page, line);
      if (ownBytes) {
        text += bytes;
      } else {
        for (const char b : bytes) pc::AppendUtf8(text, pc::kCp857TextCharacters[static_cast<unsigned char>(b)]);
      }
      if (bytes.size() < kRowWidth) text += "\r\n";
    }
  }
  return text;
}

// The stub, the status line and blank pages.
ComImage BlankProgram(std::string_view credit) {
  ComImage image;
  image.fill(' ');
  const std::string_view stub = ViewerStub();
  const StatusLine status = BuildStatusLine(credit);
  std::copy(status.begin(), status.end(), std::copy(stub.begin(), stub.end(), image.begin()));
  return image;
}

}  // namespace

Outcome ConvertUnicodeText(host::Files& dos, const TextCommand& command, std::string_view credit) {
  const std::string& input = command.input;
  // "-" is standard input, which stays open.
  const bool standardInput = input == kStandardStream;
  shell::Result<std::string> output = OutputPath(dos, input, command.output, ".com");
  if (!output.ok()) {
    // A program's own name for it is the input's: say what the input is.
    if (!standardInput && ReadProgram(dos, input).ok()) {
      return Outcome::Failed(
          Diagnostic{.text = N_("%s is a program made by dorvekap, not a text; dorvekap /X %s writes its pages as text"),
                     .arguments = {Argument::Quoted(input), Argument::Name(input)}});
    }
    return Outcome::Failed(std::move(output.failure()));
  }

  int handle = pc::kStandardInput;
  const int error = standardInput ? 0 : fileio::SystemCall(dos, [&] {
    return dos.OpenPath(input, pc::Access::kRead, handle);
  });
  if (error != 0) return Outcome::Failed(CannotRead(dos, input, error));
  ComImage image = BlankProgram(credit);
  std::size_t offset = kFirstPageOffset;
  const auto sink = [&](std::string_view rowText) {
    std::copy(rowText.begin(), rowText.end(), image.begin() + static_cast<std::ptrdiff_t>(offset));
    offset += rowText.size();
    return 0;
  };
  const auto restart = [&] {
    image = BlankProgram(credit);
    offset = kFirstPageOffset;
  };
  shell::Result<std::vector<Diagnostic>> read =
      ReadTextAsItShows(dos, handle, input, command.charset, sink, restart);
  if (!standardInput) dos.Close(handle);
  if (!read.ok()) return Outcome::Failed(std::move(read.failure()));
  Outcome wrote = WriteCommandOutput(dos, std::move(output.value()), std::string(Bytes(image)));
  if (wrote.kind != Outcome::Kind::kFailed) wrote.warnings = std::move(read.value());
  return wrote;
}

std::string PageText(const ComImage& image, int page) {
  std::string text;
  text.reserve(kLinesPerPage * (kRowWidth * 3 + 1));
  for (int line = 1; line <= kLinesPerPage; ++line) {
    for (const char b : TextOfLine(image, page, line)) {
      pc::AppendUtf8(text, pc::kCp857TextCharacters[static_cast<unsigned char>(b)]);
    }
    text += '\n';
  }
  return text;
}

std::string ProgramText(const ComImage& image) {
  std::string text;
  for (int page = 1; page <= kPageCount; ++page) text += PageText(image, page);
  return text;
}

Outcome ExtractUnicodeText(host::Files& dos, const TextCommand& command) {
  const std::string& input = command.input;
  // The record's refusals come before anything is read.
  std::optional<Sauce> sauce;
  if (command.sauce) {
    shell::Result<Sauce> record = RequestedSauce(*command.sauce, input, command.charset);
    if (!record.ok()) return Outcome::Failed(std::move(record.failure()));
    sauce = std::move(record.value());
  }
  // What the input is comes first: a text's own name for its text is its
  // name.
  shell::Result<ComImage> program = ReadProgram(dos, input);
  if (!program.ok()) return Outcome::Failed(std::move(program.failure()));
  shell::Result<std::string> output = OutputPath(dos, input, command.output, ".txt");
  if (!output.ok()) return Outcome::Failed(std::move(output.failure()));

  const ComImage& image = program.value();
  // Code page 857 is the pages' own bytes, as they are.
  const bool ownBytes = sauce && sauce->font == kCp857SauceFont;
  if (ownBytes) {
    if (auto refusal = FirstControl(image)) return Outcome::Failed(std::move(*refusal));
  }
  std::string text = sauce ? SauceText(image, ownBytes) : ProgramText(image);
  if (!ownBytes && !host::IsUtf8(command.charset)) {
    if (auto refusal = FirstLacking(image, command.charset)) return Outcome::Failed(std::move(*refusal));
    std::optional<std::string> encoded = host::Utf8ToCharset(text, command.charset);
    if (!encoded) {
      return Outcome::Failed(Diagnostic{.text = N_("the text cannot be written in the charset %s"),
                                        .arguments = {Argument::Quoted(command.charset)}});
    }
    text = std::move(*encoded);
  }
  if (sauce) {
    sauce->dataType = kSauceCharacter;
    // 80 columns, and the text's 23 lines a page.
    sauce->info = {static_cast<std::uint16_t>(kRowWidth), kPageCount * kLinesPerPage, 0, 0};
    AppendSauce(text, std::move(*sauce));
  }
  return WriteCommandOutput(dos, std::move(output.value()), std::move(text));
}

}  // namespace comout
