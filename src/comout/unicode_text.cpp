#include "comout/unicode_text.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "comout/com_image.h"
#include "comout/file_messages.h"
#include "comout/host_paths.h"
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
constexpr std::string_view kBadByte = "geçersiz bayt 0x"_cp;

constexpr int kTabWidth = 8;
constexpr std::size_t kChunk = 4096;

Outcome Usage(std::string_view text) { return Outcome::With(Outcome::Kind::kUsage, {MessageForm::kRefusal, text}); }

// "Satır 3, sütun 17: " and what stands there.
Message RefusedAt(int line, int column, std::string_view what) {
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
// 1, tabs expanded) for the refusals.
class TextLines {
 public:
  explicit TextLines(RowPlacer& placer) : placer_(placer) {}

  // Places one character; gives the refusal when it has no CP857 byte.
  std::optional<Message> Take(char32_t c) {
    const bool first = atStart_;
    atStart_ = false;
    if (first && c == U'\uFEFF') return std::nullopt;
    const bool lfAfterCr = afterCr_ && c == U'\n';
    afterCr_ = c == U'\r';
    if (lfAfterCr) return std::nullopt;
    if (c == U'\n' || c == U'\r') {
      placer_.EndLine();
      ++line_;
      column_ = 0;
      lineOpen_ = false;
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

  // Ends the text: a last line without a line end is placed too.
  void Finish() {
    if (lineOpen_) placer_.EndLine();
  }

 private:
  void Place(char byte) {
    placer_.Add(std::string_view(&byte, 1));
    ++column_;
  }

  // Refuses what stands at the next column, unless it would not have been
  // placed: a blank put in its stead tells, the placer dropping it once the
  // pages are full.
  std::optional<Message> Refuse(std::string_view what) {
    Place(' ');
    if (placer_.Full()) return std::nullopt;
    return RefusedAt(line_, column_, what);
  }

  RowPlacer& placer_;
  int line_ = 1;
  int column_ = 0;  // columns of the current line so far
  bool lineOpen_ = false;  // something stands on the current line
  bool afterCr_ = false;
  bool atStart_ = true;
};

// Reads the open text file in chunks into the placer, until the pages are
// full or the file ends. Gives the refusal or read failure that stopped it.
std::optional<Message> ReadText(platform::Dos& dos, int handle, const std::string& charset, RowPlacer& placer) {
  platform::CharsetDecoder decoder(charset);
  TextLines lines(placer);
  std::array<char, kChunk> buffer{};
  std::size_t kept = 0;  // the start of a character that the last chunk cut off
  bool atEnd = false;
  while (!atEnd && !placer.Full()) {
    int done = 0;
    const int error = fileio::SystemCall(dos, [&] {
      return dos.Read(handle, buffer.data() + kept, static_cast<int>(buffer.size() - kept), done);
    });
    if (error != 0) return Message{MessageForm::kHexCode, kCannotRead, error};
    atEnd = done == 0;
    const std::string_view bytes(buffer.data(), kept + static_cast<std::size_t>(done));
    std::size_t i = 0;
    while (i < bytes.size() && !placer.Full()) {
      const platform::Utf8Decoded d = decoder.Decode(bytes.substr(i));
      if (d.status == Utf8Status::kIncomplete && !atEnd) break;
      const std::optional<Message> refusal = d.status == Utf8Status::kOk
                                                 ? lines.Take(d.code)
                                                 : lines.TakeUndecodable(static_cast<unsigned char>(bytes[i]));
      if (refusal) return refusal;
      i += d.length;
    }
    kept = bytes.size() - i;
    std::memmove(buffer.data(), buffer.data() + i, kept);
  }
  lines.Finish();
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
  std::optional<Message> failure = ReadText(dos, handle, command.charset, placer);
  dos.Close(handle);
  if (!failure) failure = WritePathFile(dos, output, Bytes(image));
  if (failure) return Outcome::Failed(std::move(*failure));
  return Outcome::Wrote(std::move(output));
}

std::string ProgramText(const ComImage& image) {
  std::string text;
  text.reserve(kPageCount * kLinesPerPage * (kRowWidth * 3 + 1));
  for (int page = 1; page <= kPageCount; ++page) {
    for (int line = 1; line <= kLinesPerPage; ++line) {
      const std::string_view row = ProgramLine(image, page, line);
      const std::size_t end = row.find_last_not_of(std::string_view(" \0", 2)) + 1;  // NUL shows as a blank
      for (const char b : row.substr(0, end)) {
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
  std::optional<Message> failure = ReadProgram(dos, input, image);
  if (!failure) failure = WritePathFile(dos, output, ProgramText(image));
  if (failure) return Outcome::Failed(std::move(*failure));
  return Outcome::Wrote(std::move(output));
}

}  // namespace comout
