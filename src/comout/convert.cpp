#include "comout/convert.h"

#include "comout/com_image.h"
#include "comout/file_messages.h"
#include "comout/row_placer.h"
#include "fileio/FILEQ.h"
#include "host/host_text.h"
#include "pc/cp857.h"
#include "pc/dos_names.h"
#include "pc/utf8.h"

namespace comout {

namespace {

using fileio::FileHandle;
using fileio::FileTable;

constexpr std::string_view kUsage = "Komut:  DORVEKAP /C Metin_Dosyası[.ext] Com_Adı[.COM]"_cp;
constexpr std::string_view kCreating = "Yaratılan dosya: "_cp;

constexpr Row kRule = [] {
  Row row{};
  row.fill('\xC4');
  return row;
}();

// At most 8 bytes before the extension's dot (or in the whole name without
// one), the folders in front counted, and no character that the command
// line could not give in CP857.
bool NameFits(std::string_view name) {
  if (name.find(pc::kUnreadableCharacter) != std::string_view::npos) return false;
  const std::size_t dot = pc::ExtensionDot(name, pc::kDosSeparators);
  return (dot == std::string_view::npos ? name.size() : dot) <= pc::kDosBaseLength;
}

shell::Outcome Refused(std::string_view message) {
  return shell::Outcome::Failed({shell::MessageForm::kRefusal, message, 0});
}

// A failed file operation; the message gives its code in hexadecimal.
shell::Outcome FileFailed(std::string_view message, int code) {
  return shell::Outcome::Failed({shell::MessageForm::kHexCode, message, code});
}

// Shows a row text in the progress box: the output name, then the row text
// between two rules.
void ShowProgress(shell::Console& console, std::string_view outputName, std::string_view rowText) {
  console.Locate(12, 1);
  console.Print(kCreating);
  console.PrintLine(outputName);
  console.Locate(13, 1);
  console.Print(Bytes(kRule));
  console.Locate(16, 1);
  console.Print(Bytes(kRule));
  console.Locate(14, 1);
  console.Print(rowText);
}

struct Failure {
  std::string_view message;
  int code = 0;
};

// Whether the bytes of a text, taken in pieces, are UTF-8 with characters
// outside ASCII: almost surely no code page 857 text then, whose letters
// and box drawings seldom make a UTF-8 sequence. A character cut off where
// the reading stops counts as one.
class Utf8Sniff {
 public:
  void Take(std::string_view bytes) {
    if (!valid_) return;
    pending_ += bytes;
    std::size_t at = 0;
    while (at < pending_.size()) {
      const pc::Utf8Decoded d = pc::DecodeUtf8(std::string_view(pending_).substr(at));
      if (d.status == pc::Utf8Status::kIncomplete) break;
      if (d.status == pc::Utf8Status::kInvalid) {
        valid_ = false;
        return;
      }
      beyondAscii_ = beyondAscii_ || d.code >= 0x80;
      at += d.length;
    }
    pending_.erase(0, at);
  }
  bool Utf8BeyondAscii() const { return valid_ && beyondAscii_; }

 private:
  std::string pending_;  // the start of a character the last piece cut off
  bool valid_ = true;
  bool beyondAscii_ = false;
};

// Writes the stub, the status line and four pages: the first 92 text rows,
// each page between blank rows, then blank rows up to the end. The lines
// read go to `sniff` too, each with its line end.
Failure WriteProgram(shell::Console& console, FileTable& files, FileHandle in, FileHandle out,
                     std::string_view outputName, std::string_view credit, Utf8Sniff& sniff) {
  if (const int error = fileio::FileWriteText(files, out, ViewerStub()); error != 0) {
    return {kCannotWrite, error};
  }
  if (const int error = fileio::FileWriteText(files, out, Bytes(BuildStatusLine(credit))); error != 0) {
    return {kCannotWrite, error};
  }
  RowPlacer placer([&](std::string_view rowText) {
    ShowProgress(console, outputName, rowText);
    return fileio::FileWriteText(files, out, rowText);
  });
  while (!placer.Full() && fileio::FileAtEnd(files, in) == 0) {
    // A piece of 255 bytes is not the whole line: the next read goes on
    // with it.
    bool lineGoesOn = true;
    while (lineGoesOn && !placer.Full()) {
      const std::string piece = fileio::FileReadLine(files, in);
      if (const int error = fileio::FileGetError(files, in); error != 0) return {kCannotRead, error};
      if (const int error = placer.Add(piece); error != 0) return {kCannotWrite, error};
      sniff.Take(piece);
      lineGoesOn = piece.size() == fileio::kMaxLine && fileio::FileAtEnd(files, in) == 0;
    }
    if (!lineGoesOn) sniff.Take("\n");
    if (const int error = placer.EndLine(); error != 0) return {kCannotWrite, error};
  }
  if (const int error = fileio::FileGetError(files, in); error != 0) return {kCannotRead, error};
  for (int rows = placer.RowsPlaced(); rows < kGridRows; ++rows) {
    if (const int error = fileio::FileWriteText(files, out, Bytes(kBlankRow)); error != 0) {
      return {kCannotWrite, error};
    }
  }
  return {};
}

}  // namespace

std::string DeriveOutputName(std::string_view input, std::string_view given) {
  using pc::kDosSeparators;
  if (given.empty()) return std::string(input.substr(0, pc::ExtensionDot(input, pc::kDosSeparators))) + ".COM";
  if (pc::ExtensionDot(given, pc::kDosSeparators) == std::string_view::npos) return std::string(given) + ".COM";
  return std::string(given);
}

shell::Outcome ConvertTextFile(shell::Console& console, pc::Dos& dos, const shell::ArgList& args,
                               std::string_view credit) {
  const std::string& input = args(2);
  const std::string& given = args(3);
  if (input.empty()) return Refused(kUsage);
  if (!NameFits(input)) return Refused(kBadTextName);
  if (!NameFits(given)) return Refused(kBadProgramName);
  std::string output = DeriveOutputName(input, given);
  // The output would take the place of an input that is the same file.
  if (dos.SameFile(input, output)) return Refused(kBadProgramName);

  FileTable files(dos);
  int error = 0;
  FileHandle in = -1;
  FileHandle out = -1;
  fileio::FileOpen(files, input, "RT", 0, in, error);
  if (error != 0) return FileFailed(kCannotRead, error);
  fileio::FileOpen(files, output, "CW", 0, out, error);
  if (error != 0) {
    fileio::FileCloseAll(files);
    return FileFailed(kCannotOpen, error);
  }

  console.SetColors(shell::style::kPlain);
  console.Clear();
  Utf8Sniff sniff;
  Failure failure = WriteProgram(console, files, in, out, output, credit, sniff);
  // Only a whole program takes the place of the old file.
  if (failure.code == 0) failure = {kCannotWrite, fileio::FileCommit(files, out)};
  fileio::FileCloseAll(files);
  if (failure.code != 0) {
    console.Locate(17, 1);  // below the progress box
    return FileFailed(failure.message, failure.code);
  }
  // The name as the host has it.
  shell::Outcome written = shell::Outcome::Summary(host::Cp857ToOutput(output));
  if (sniff.Utf8BeyondAscii()) {
    written.warnings.push_back({.text = shell::N_("warning: %s looks like UTF-8 text: /C wrote its bytes as code "
                                                  "page 857; /U reads such texts"),
                                .arguments = {shell::Argument::Quoted(host::Cp857ToOutput(input))}});
  }
  return written;
}

}  // namespace comout
