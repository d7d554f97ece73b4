#include "comout/unicode_text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <variant>
#include <vector>

#include "comout/com_image.h"
#include "comout/file_messages.h"
#include "comout/host_paths.h"
#include "comout/line_scan.h"
#include "comout/program_file.h"
#include "comout/row_placer.h"
#include "fileio/file_table.h"
#include "platform/cp857.h"
#include "platform/host_text.h"
#include "platform/utf8.h"
#include "shell/report.h"

namespace comout {

namespace {

using platform::Utf8Status;
using shell::Message;
using shell::MessageForm;
using shell::Outcome;

constexpr std::string_view kConvertUsage = "Komut:  DORVEKAP /U Metin_Dosyası[.ext] Com_Adı[.COM]"_cp;
constexpr std::string_view kExtractUsage = "Komut:  DORVEKAP /X Program.COM Metin_Dosyası[.TXT]"_cp;

// The pieces of "Satır 3, sütun 17: U+03B1 karakteri CP857'de yok!" and of
// "Satır 3, sütun 17: geçersiz bayt 0xFF!".
constexpr std::string_view kLine = "Satır "_cp;
constexpr std::string_view kColumn = ", sütun "_cp;
constexpr std::string_view kNotInCp857 = " karakteri CP857'de yok!"_cp;
// The pieces of "Sayfa 2, satır 3, sütun 17: U+2554 (╔) karakteri CP1254
// karakter kümesinde yok!".
constexpr std::string_view kPage = "Sayfa "_cp;
constexpr std::string_view kLineOfPage = ", satır "_cp;
constexpr std::string_view kCharacterOf = " karakteri "_cp;
constexpr std::string_view kNotInCharset = " karakter kümesinde yok!"_cp;
constexpr std::string_view kCannotEncode = "Metin bu karakter kümesine çevrilemiyor!"_cp;
constexpr std::string_view kBadByte = "geçersiz bayt 0x"_cp;

constexpr std::string_view kWarning = "Uyarı: "_cp;
constexpr std::string_view kLineLeftOut = " satır sayfalara sığmadı."_cp;
constexpr std::string_view kLinesLeftOut = " satırlar sayfalara sığmadı."_cp;
constexpr std::string_view kLongLines = " satır 80 sütundan uzun, sonraki satırlara sürdü (ilki "_cp;
constexpr std::string_view kFirstLong = ". satır)."_cp;

constexpr int kTabWidth = 8;
// The character that ends a DOS text, Ctrl+Z.
constexpr char32_t kEndOfText = 0x1A;
constexpr std::size_t kChunk = 4096;
// The reads of what follows the pages.
constexpr std::size_t kRestChunk = 128 * 1024;

Outcome Usage(std::string_view text) { return Outcome::With(Outcome::Kind::kUsage, {MessageForm::kRefusal, text}); }

// "Satır 3, sütun 17: " and what stands there.
Message RefusedAt(std::int64_t line, std::int64_t column, std::string_view what) {
  std::string text(kLine);
  text += std::to_string(line);
  text += kColumn;
  text += std::to_string(column);
  text += ": ";
  text += what;
  return {MessageForm::kRefusal, text};
}

// The byte a character of the text stands for: the one whose character it
// is, or for a control character its own code, as /C places control bytes;
// -1 when there is none.
int ByteOf(char32_t c) {
  if (c < 0x20 || c == 0x7F) return static_cast<int>(c);
  return platform::Cp857ByteOfTextCharacter(c);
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
  std::optional<Message> Take(char32_t c) {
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
    std::string what = "U+" + shell::Hexadecimal(static_cast<unsigned>(c), 4);
    what += kNotInCp857;
    return Refuse(what);
  }

  // Refuses the bytes at the reading position, which are no character of
  // the charset; `lead` is the first of them.
  std::optional<Message> TakeUndecodable(unsigned char lead) {
    atStart_ = false;
    afterCr_ = false;
    lineOpen_ = true;
    std::string what(kBadByte);
    what += shell::Hexadecimal(lead, 2);
    what += "!";
    return Refuse(what);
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

  // The warnings for what did not fit, each a line of CP857 text: the lines
  // of what was lost after the pages' last row, and the lines longer than a
  // row, which go on over the next rows.
  std::vector<std::string> Warnings() const {
    std::vector<std::string> warnings;
    if (firstLost_ != 0) {
      std::string text(kWarning);
      text += std::to_string(firstLost_);
      text += ".";
      if (lastLost_ > firstLost_) text += "-" + std::to_string(lastLost_) + ".";
      text += lastLost_ > firstLost_ ? kLinesLeftOut : kLineLeftOut;
      warnings.push_back(std::move(text));
    }
    if (longLines_ != 0) {
      std::string text(kWarning);
      text += std::to_string(longLines_);
      text += kLongLines;
      text += std::to_string(firstLong_);
      text += kFirstLong;
      warnings.push_back(std::move(text));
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
  // pages are full. Then it is lost.
  std::optional<Message> Refuse(std::string_view what) {
    Place(' ');
    if (!placer_.Full()) return RefusedAt(line_, column_, what);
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
  if (platform::IsUtf8(charset)) return true;
  platform::CharsetDecoder decoder(charset);
  for (const char b : {'\n', '\r', ' ', '\t', '\0', '\x1A'}) {
    const platform::Utf8Decoded d = decoder.Decode(std::string_view(&b, 1));
    if (d.status != Utf8Status::kOk || d.code != static_cast<unsigned char>(b) || d.length != 1) return false;
  }
  return true;
}

// Where the text of the open file ends: before a SAUCE record at its end
// (its last 128 bytes begin with "SAUCE00"), and before the comment block
// ("COMNT" and 64 bytes a line) that the record counts. The file is read
// from its start again afterwards.
int TextLength(platform::Dos& dos, int handle, std::uint64_t& length) {
  constexpr std::size_t kRecord = 128;
  constexpr std::size_t kCommentCount = 104;  // the record's byte of comment lines
  constexpr std::uint64_t kCommentLine = 64;
  constexpr std::string_view kSauce = "SAUCE00";
  constexpr std::string_view kComments = "COMNT";
  // Reads `count` bytes at `at` into `bytes`; 0 or the code.
  const auto readAt = [&](std::uint64_t at, char* bytes, int count) {
    std::uint64_t position = 0;
    int done = 0;
    if (const int error = fileio::SystemCall(dos, [&] {
          return dos.Seek(handle, static_cast<std::int64_t>(at), platform::SeekFrom::kStart, position);
        })) {
      return error;
    }
    return fileio::SystemCall(dos, [&] { return dos.Read(handle, bytes, count, done); });
  };
  std::uint64_t size = 0;
  if (const int error = fileio::SystemCall(dos, [&] { return dos.Seek(handle, 0, platform::SeekFrom::kEnd, size); })) {
    return error;
  }
  length = size;
  std::array<char, kRecord> record{};
  if (size >= kRecord) {
    if (const int error = readAt(size - kRecord, record.data(), kRecord)) return error;
    if (std::string_view(record.data(), kSauce.size()) == kSauce) {
      length = size - kRecord;
      const std::uint64_t block = kComments.size() + kCommentLine * static_cast<unsigned char>(record[kCommentCount]);
      std::array<char, kComments.size()> head{};
      if (record[kCommentCount] != 0 && length >= block) {
        if (const int error = readAt(length - block, head.data(), head.size())) return error;
        if (std::string_view(head.data(), head.size()) == kComments) length -= block;
      }
    }
  }
  std::uint64_t start = 0;
  return fileio::SystemCall(dos, [&] { return dos.Seek(handle, 0, platform::SeekFrom::kStart, start); });
}

// Reads the open text file in chunks into the placer, up to its end, the
// end-of-file character (Ctrl+Z, 1Ah) that ends a DOS text, or a SAUCE
// record; gives the warnings for what did not fit, or the refusal or read
// failure that stopped it. Once the pages are full, what is left goes to
// TextLines::TakeRest in large blocks where the charset allows, at the
// speed of the reads.
std::variant<std::vector<std::string>, Message> ReadText(platform::Dos& dos, int handle, const std::string& charset,
                                                          RowPlacer& placer) {
  std::uint64_t left = 0;  // the bytes of text not yet read
  if (const int error = TextLength(dos, handle, left)) return Message{MessageForm::kHexCode, kCannotRead, error};
  platform::CharsetDecoder decoder(charset);
  TextLines lines(placer);
  const bool linesAreBytes = LinesAreBytes(charset);
  std::vector<char> buffer(kChunk);
  std::size_t kept = 0;  // the start of a character that the last chunk cut off
  bool atEnd = false;
  // Gives the rest of the text to TakeRest up to an end-of-file character.
  const auto takeRest = [&](std::string_view bytes) {
    const std::size_t end = bytes.find(static_cast<char>(kEndOfText));
    atEnd = atEnd || end != std::string_view::npos;
    lines.TakeRest(bytes.substr(0, end));
  };
  while (!atEnd) {
    int done = 0;
    const int count = static_cast<int>(std::min<std::uint64_t>(buffer.size() - kept, left));
    const int error = fileio::SystemCall(dos, [&] { return dos.Read(handle, buffer.data() + kept, count, done); });
    if (error != 0) return Message{MessageForm::kHexCode, kCannotRead, error};
    left -= static_cast<std::uint64_t>(done);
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
      const platform::Utf8Decoded d = decoder.Decode(bytes.substr(i));
      if (d.status == Utf8Status::kIncomplete && !atEnd) break;
      if (d.status == Utf8Status::kOk && d.code == kEndOfText) {
        atEnd = true;
        break;
      }
      const std::optional<Message> refusal = d.status == Utf8Status::kOk
                                                 ? lines.Take(d.code)
                                                 : lines.TakeUndecodable(static_cast<unsigned char>(bytes[i]));
      if (refusal) return *refusal;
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
std::optional<Message> FirstLacking(const ComImage& image, const std::string& charset) {
  enum class Held : std::uint8_t { kUnknown, kYes, kNo };
  std::array<Held, 256> held{};  // for each byte, whether charset has its character
  for (int page = 1; page <= kPageCount; ++page) {
    for (int line = 1; line <= kLinesPerPage; ++line) {
      const std::string_view text = TextOfLine(image, page, line);
      for (std::size_t column = 0; column < text.size(); ++column) {
        const auto byte = static_cast<unsigned char>(text[column]);
        const char32_t c = platform::kCp857TextCharacters[byte];
        if (held[byte] == Held::kUnknown) {
          std::string utf8;
          platform::AppendUtf8(utf8, c);
          held[byte] = platform::Utf8ToCharset(utf8, charset) ? Held::kYes : Held::kNo;
        }
        if (held[byte] == Held::kYes) continue;
        std::string what(kPage);
        what += std::to_string(page);
        what += kLineOfPage;
        what += std::to_string(line);
        what += kColumn;
        what += std::to_string(column + 1);
        what += ": U+" + shell::Hexadecimal(static_cast<unsigned>(c), 4) + " (";
        what += static_cast<char>(byte);
        what += ")";
        what += kCharacterOf;
        what += platform::LocaleToCp857(charset);
        what += kNotInCharset;
        return Message{MessageForm::kRefusal, what};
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

Outcome ConvertUnicodeText(platform::Dos& dos, const TextCommand& command, std::string_view credit) {
  const std::string& input = command.input;
  if (input.empty()) return Usage(kConvertUsage);
  std::string output;
  if (auto refusal = OutputPath(dos, input, command.output, ".COM", kBadProgramName, output)) {
    return Outcome::Failed(std::move(*refusal));
  }

  int handle = -1;
  const int error = fileio::SystemCall(dos, [&] { return dos.OpenPath(input, platform::Access::kRead, handle); });
  if (error != 0) return Outcome::Failed({MessageForm::kHexCode, kCannotRead, error});
  ComImage image = BlankProgram(credit);
  std::size_t offset = kFirstPageOffset;
  RowPlacer placer([&](std::string_view rowText) {
    std::copy(rowText.begin(), rowText.end(), image.begin() + static_cast<std::ptrdiff_t>(offset));
    offset += rowText.size();
    return 0;
  });
  auto read = ReadText(dos, handle, command.charset, placer);
  dos.Close(handle);
  if (Message* refusal = std::get_if<Message>(&read)) return Outcome::Failed(std::move(*refusal));
  if (auto failure = WritePathFile(dos, output, Bytes(image))) return Outcome::Failed(std::move(*failure));
  Outcome wrote = Outcome::Wrote(std::move(output));
  wrote.warnings = std::get<std::vector<std::string>>(std::move(read));
  return wrote;
}

std::string ProgramText(const ComImage& image) {
  std::string text;
  text.reserve(kPageCount * kLinesPerPage * (kRowWidth * 3 + 1));
  for (int page = 1; page <= kPageCount; ++page) {
    for (int line = 1; line <= kLinesPerPage; ++line) {
      for (const char b : TextOfLine(image, page, line)) {
        platform::AppendUtf8(text, platform::kCp857TextCharacters[static_cast<unsigned char>(b)]);
      }
      text += '\n';
    }
  }
  return text;
}

Outcome ExtractUnicodeText(platform::Dos& dos, const TextCommand& command) {
  const std::string& input = command.input;
  if (input.empty()) return Usage(kExtractUsage);
  std::string output;
  if (auto refusal = OutputPath(dos, input, command.output, ".TXT", kBadTextName, output)) {
    return Outcome::Failed(std::move(*refusal));
  }

  ComImage image{};
  if (auto failure = ReadProgram(dos, input, image)) return Outcome::Failed(std::move(*failure));
  std::string text = ProgramText(image);
  if (!platform::IsUtf8(command.charset)) {
    if (auto refusal = FirstLacking(image, command.charset)) return Outcome::Failed(std::move(*refusal));
    std::optional<std::string> encoded = platform::Utf8ToCharset(text, command.charset);
    if (!encoded) return Outcome::Failed({MessageForm::kRefusal, kCannotEncode});
    text = std::move(*encoded);
  }
  if (auto failure = WritePathFile(dos, output, text)) return Outcome::Failed(std::move(*failure));
  return Outcome::Wrote(std::move(output));
}

}  // namespace comout
