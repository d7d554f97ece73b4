#include "comout/unicode_text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "comout/com_image.h"
#include "comout/host_paths.h"
#include "comout/line_scan.h"
#include "comout/program_file.h"
#include "comout/row_placer.h"
#include "comout/sauce.h"
#include "fileio/file_table.h"
#include "host/host_text.h"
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

// The byte a character of the text stands for: the one whose character it
// is, or for a control character its own code, as /C places control bytes;
// -1 when there is none.
int ByteOf(char32_t c) {
  if (c < 0x20 || c == 0x7F) return static_cast<int>(c);
  return pc::Cp857ByteOfTextCharacter(c);
}

// Turns the characters of a text into lines for the placer: LF, CR LF and
// CR end a line, a tab goes on to the next multiple of 8 columns, a
// byte-order mark at the start is skipped. Counts lines and columns (from
// 1, tabs expanded) for the refusals, and the rows each line takes, and
// notes the lines of what was lost: what the placer dropped, once the pages
// were full, that is not blank.
class TextLines {
 public:
  explicit TextLines(RowPlacer& placer) : placer_(placer) {}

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
    const int byte = ByteOf(c);
    if (byte >= 0) {
      Place(static_cast<char>(byte));
      return std::nullopt;
    }
    return Refuse(N_("line %s, column %s: %s is not in code page 857"), Argument::Character(c));
  }

  // Refuses the bytes at the reading position, which are no character of
  // the charset; `lead` is the first of them.
  std::optional<Diagnostic> TakeUndecodable(unsigned char lead) {
    atStart_ = false;
    afterCr_ = false;
    lineOpen_ = true;
    return Refuse(N_("line %s, column %s: byte %s is no character of the text's charset"),
                  Argument::Text("0x" + shell::Hexadecimal(lead, 2)));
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
    if (firstLost_ != 0 && lastLost_ > firstLost_) {
      warnings.push_back({.text = N_("warning: lines %s to %s did not fit on the pages"),
                          .arguments = {Argument::Number(firstLost_), Argument::Number(lastLost_)}});
    } else if (firstLost_ != 0) {
      warnings.push_back({.text = N_("warning: line %s did not fit on the pages"),
                          .arguments = {Argument::Number(firstLost_)}});
    }
    if (longLines_ != 0) {
      constexpr shell::PluralText kLong =
          shell::NP_("warning: %s line is longer than 80 columns and goes on over the next rows (line %s)",
                     "warning: %s lines are longer than 80 columns and go on over the next rows (the first is "
                     "line %s)");
      warnings.push_back({.text = kLong.one,
                          .arguments = {Argument::Number(longLines_), Argument::Number(firstLong_)},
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
    if (!placer_.Full()) {
      return Diagnostic{.text = text, .arguments = {Argument::Number(line_), Argument::Number(column_), std::move(what)}};
    }
    Lost();
    return std::nullopt;
  }

  // The text rows of the four pages, and the columns of one.
  static constexpr std::int64_t kTextRows = kPageCount * kLinesPerPage;
  static constexpr std::int64_t kWidth = kRowWidth;

  RowPlacer& placer_;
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

// Whether the text's line ends, blanks and end-of-file character are bytes
// of their own, which TextLines::TakeRest can count without decoding: so in
// UTF-8 and in every charset that decodes each of them alone as itself.
bool LinesAreBytes(const std::string& charset) {
  if (host::IsUtf8(charset)) return true;
  host::CharsetDecoder decoder(charset);
  for (const char b : {'\n', '\r', ' ', '\t', '\0', kEndOfFile}) {
    const pc::Utf8Decoded d = decoder.Decode(std::string_view(&b, 1));
    if (d.status != Utf8Status::kOk || d.code != static_cast<unsigned char>(b) || d.length != 1) return false;
  }
  return true;
}

// The text of an open file, from its reading position on, read in order up
// to TextBeforeSauce's end. A file that can be sought is measured first, its last
// bytes read at its end; any other input (a pipe, a terminal) is read
// kMostAfterText bytes ahead of what is given, so that what ends it can
// be told from text once it ends.
class TextInput {
 public:
  TextInput(pc::Dos& dos, int handle) : dos_(dos), handle_(handle) {}

  // Finds the end of the text where the file can be sought; 0 or the code.
  int Start() {
    std::uint64_t start = 0;
    if (Seek(0, pc::SeekFrom::kCurrent, start) != 0) {
      stream_ = true;
      return 0;
    }
    std::uint64_t size = 0;
    if (const int error = Seek(0, pc::SeekFrom::kEnd, size)) return error;
    const std::uint64_t rest = size > start ? size - start : 0;
    std::string last(static_cast<std::size_t>(std::min<std::uint64_t>(rest, kMostAfterText)), '\0');
    std::uint64_t at = 0;
    if (const int error = Seek(static_cast<std::int64_t>(size - last.size()), pc::SeekFrom::kStart, at)) {
      return error;
    }
    int done = 0;
    if (const int error = ReadFile(last.data(), static_cast<int>(last.size()), done)) return error;
    last.resize(static_cast<std::size_t>(done));
    left_ = rest - last.size() + TextBeforeSauce(last);
    return Seek(static_cast<std::int64_t>(start), pc::SeekFrom::kStart, at);
  }

  // Reads up to count bytes of the text; done is 0 at its end. 0 or the
  // code.
  int Read(char* into, int count, int& done) {
    done = 0;
    if (!stream_) {
      const int error = ReadFile(into, static_cast<int>(std::min<std::uint64_t>(count, left_)), done);
      left_ -= static_cast<std::uint64_t>(done);
      return error;
    }
    const std::size_t wanted = kMostAfterText + static_cast<std::size_t>(count);
    if (!ended_ && ahead_.size() - at_ < wanted) {
      ahead_.erase(0, at_);
      at_ = 0;
      const std::size_t held = ahead_.size();
      const int asked = static_cast<int>(wanted - held);
      ahead_.resize(wanted);
      int got = 0;
      const int error = ReadFile(ahead_.data() + held, asked, got);
      ahead_.resize(held + static_cast<std::size_t>(got));
      if (error != 0) return error;
      // Fewer bytes than asked come only at the end: a terminal's Ctrl+D
      // would not come again.
      if (got < asked) {
        ended_ = true;
        ahead_.resize(TextBeforeSauce(ahead_));
      }
    }
    const std::size_t ready = ahead_.size() - at_ - (ended_ ? 0 : kMostAfterText);
    done = static_cast<int>(std::min<std::size_t>(ready, static_cast<std::size_t>(count)));
    std::memcpy(into, ahead_.data() + at_, static_cast<std::size_t>(done));
    at_ += static_cast<std::size_t>(done);
    return 0;
  }

 private:
  int Seek(std::int64_t offset, pc::SeekFrom from, std::uint64_t& position) {
    return fileio::SystemCall(dos_, [&] { return dos_.Seek(handle_, offset, from, position); });
  }
  int ReadFile(char* into, int count, int& done) {
    return fileio::SystemCall(dos_, [&] { return dos_.Read(handle_, into, count, done); });
  }

  pc::Dos& dos_;
  const int handle_;
  bool stream_ = false;
  std::uint64_t left_ = 0;  // a file sought: the bytes of text not yet read
  // A stream: the bytes read and not yet given from at_ on, and whether it
  // has ended.
  std::string ahead_;
  std::size_t at_ = 0;
  bool ended_ = false;
};

// The failure of reading the text at path, or standard input for "-",
// which the message names in words.
Diagnostic CannotReadText(host::Files& dos, const std::string& path, int code) {
  if (path != kStandardStream) return CannotRead(dos, path, code);
  Diagnostic failure = shell::FileFailure(N_("cannot read standard input"), path, code, dos.LastSystemError());
  failure.arguments.clear();  // the text has no name to fill in
  return failure;
}

// Reads the open text file at path (standard input for "-") in chunks into
// the placer, up to its end, the end-of-file character (Ctrl+Z, 1Ah) that
// ends a DOS text, or a SAUCE record; gives the warnings for what did not
// fit, or the refusal or read failure that stopped it. Once the pages are
// full, what is left goes to TextLines::TakeRest in large blocks where the
// charset allows, at the speed of the reads.
shell::Result<std::vector<Diagnostic>> ReadText(host::Files& dos, int handle, const std::string& path,
                                                const std::string& charset, RowPlacer& placer) {
  TextInput input(dos, handle);
  if (const int error = input.Start()) return CannotReadText(dos, path, error);
  host::CharsetDecoder decoder(charset);
  TextLines lines(placer);
  const bool linesAreBytes = LinesAreBytes(charset);
  std::vector<char> buffer(kChunk);
  std::size_t kept = 0;  // the start of a character that the last chunk cut off
  bool atEnd = false;
  // Gives the rest of the text to TakeRest up to an end-of-file character.
  const auto takeRest = [&](std::string_view bytes) {
    const std::size_t end = bytes.find(kEndOfFile);
    atEnd = atEnd || end != std::string_view::npos;
    lines.TakeRest(bytes.substr(0, end));
  };
  while (!atEnd) {
    int done = 0;
    const int error = input.Read(buffer.data() + kept, static_cast<int>(buffer.size() - kept), done);
    if (error != 0) return CannotReadText(dos, path, error);
    atEnd = done == 0;
    const std::string_view bytes(buffer.data(), kept + static_cast<std::size_t>(done));
    std::size_t i = 0;
    while (i < bytes.size()) {
      if (linesAreBytes && lines.Full()) {
        takeRest(bytes.substr(i));
        i = bytes.size();
        if (buffer.size() < kRestChunk) buffer.resize(kRestChunk);
        break;
      }
      const pc::Utf8Decoded d = decoder.Decode(bytes.substr(i));
      if (d.status == Utf8Status::kIncomplete && !atEnd) break;
      if (d.status == Utf8Status::kOk && d.code == static_cast<char32_t>(kEndOfFile)) {
        atEnd = true;
        break;
      }
      std::optional<Diagnostic> refusal = d.status == Utf8Status::kOk
                                              ? lines.Take(d.code)
                                              : lines.TakeUndecodable(static_cast<unsigned char>(bytes[i]));
      if (refusal) return std::move(*refusal);
      i += d.length;
    }
    kept = bytes.size() - i;
    std::memmove(buffer.data(), buffer.data() + i, kept);
  }
  lines.Finish();
  return lines.Warnings();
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
  shell::Result<std::string> output = OutputPath(dos, input, command.output, ".com");
  if (!output.ok()) return Outcome::Failed(std::move(output.failure()));

  // "-" is standard input, which stays open.
  const bool standardInput = input == kStandardStream;
  int handle = pc::kStandardInput;
  const int error = standardInput ? 0 : fileio::SystemCall(dos, [&] {
    return dos.OpenPath(input, pc::Access::kRead, handle);
  });
  if (error != 0) return Outcome::Failed(CannotRead(dos, input, error));
  ComImage image = BlankProgram(credit);
  std::size_t offset = kFirstPageOffset;
  RowPlacer placer([&](std::string_view rowText) {
    std::copy(rowText.begin(), rowText.end(), image.begin() + static_cast<std::ptrdiff_t>(offset));
    offset += rowText.size();
    return 0;
  });
  shell::Result<std::vector<Diagnostic>> read = ReadText(dos, handle, input, command.charset, placer);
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
  shell::Result<std::string> output = OutputPath(dos, input, command.output, ".txt");
  if (!output.ok()) return Outcome::Failed(std::move(output.failure()));

  shell::Result<ComImage> program = ReadProgram(dos, input);
  if (!program.ok()) return Outcome::Failed(std::move(program.failure()));
  const ComImage& image = program.value();
  std::string text = ProgramText(image);
  if (!host::IsUtf8(command.charset)) {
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
