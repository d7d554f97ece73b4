#include "comout/convert.h"

#include <array>

#include "comout/com_image.h"
#include "fileio/FILEQ.h"
#include "platform/cp857.h"
#include "platform/host_text.h"

namespace comout {

namespace {

using fileio::FileHandle;
using fileio::FileTable;

constexpr std::string_view kUsage = "Komut:  DORVEKAP /C Metin_Dosyası[.ext] Com_Adı[.COM]"_cp;
constexpr std::string_view kBadInputName = "Dosya adı (ASCII) hatalı!"_cp;
constexpr std::string_view kBadOutputName = "Dosya adı (COM) hatalı!"_cp;
constexpr std::string_view kCannotRead = "Dosya okunamıyor! ("_cp;
constexpr std::string_view kCannotOpen = "Dosya açılamıyor! ("_cp;
constexpr std::string_view kCannotWrite = "Dosya yazılamıyor! ("_cp;
constexpr std::string_view kCreating = "Yaratılan dosya: "_cp;

constexpr int kFileRows = kPageCount * static_cast<int>(kPageRows);
constexpr Row kBlankRow = [] {
  Row row{};
  row.fill(' ');
  return row;
}();
constexpr Row kRule = [] {
  Row row{};
  row.fill('\xC4');
  return row;
}();

// At most 8 bytes before the first dot (or in the whole name without one),
// and no character that the command line could not give in CP857.
bool NameFits(std::string_view name) {
  if (name.find(platform::kUnreadableCharacter) != std::string_view::npos) return false;
  const std::size_t dot = name.find('.');
  return (dot == std::string_view::npos ? name.size() : dot) <= 8;
}

shell::Outcome Refused(std::string_view message) {
  return shell::Outcome::Failed({shell::MessageForm::kRefusal, message, 0});
}

// A failed file operation; the message gives its code in hexadecimal.
shell::Outcome FileFailed(std::string_view message, int code) {
  return shell::Outcome::Failed({shell::MessageForm::kHexCode, message, code});
}

// Places text rows of up to 80 bytes into the page grid of the output file,
// 23 to a page between a blank first and last row, each written with one
// call and shown in the progress box.
class RowPlacer {
 public:
  RowPlacer(shell::Console& console, FileTable& files, FileHandle out, std::string_view outputName)
      : console_(console), files_(files), out_(out), outputName_(outputName) {
    pending_.reserve(kRowWidth);
  }

  // Whether all 92 text rows are placed; later bytes are dropped.
  bool Full() const { return page_ == kPageCount; }

  // Adds bytes of the current text line. A full row goes out as soon as
  // another byte follows it. Gives 0 or the failed write's code.
  int Add(std::string_view bytes) {
    for (const char c : bytes) {
      if (Full()) return 0;
      if (pending_.size() == kRowWidth) {
        if (const int error = Place(); error != 0) return error;
        if (Full()) return 0;
      }
      pending_ += c;
    }
    return 0;
  }

  // Ends the current text line: its last row (an empty line gives a blank
  // row) goes out.
  int EndLine() { return Full() ? 0 : Place(); }

  // Blank rows up to the 100 rows of four full pages.
  int Finish() {
    int rows = page_ * static_cast<int>(kPageRows) + (line_ == 0 ? 0 : line_ + 1);
    for (; rows < kFileRows; ++rows) {
      if (const int error = fileio::FileWriteText(files_, out_, Bytes(kBlankRow)); error != 0) return error;
    }
    return 0;
  }

 private:
  int Place() {
    ++line_;
    std::size_t size = 0;
    const auto append = [&](const Row& row) {
      std::copy(row.begin(), row.end(), rowText_.begin() + static_cast<std::ptrdiff_t>(size));
      size += kRowWidth;
    };
    if (line_ == 1) append(kBlankRow);
    append(FillLine(pending_));
    if (line_ == kLinesPerPage) {
      line_ = 0;
      ++page_;
      append(kBlankRow);
    }
    pending_.clear();
    const std::string_view text(rowText_.data(), size);
    ShowProgress(text);
    return fileio::FileWriteText(files_, out_, text);
  }

  void ShowProgress(std::string_view rowText) {
    console_.Locate(12, 1);
    console_.Print(kCreating);
    console_.PrintLine(outputName_);
    console_.Locate(13, 1);
    console_.Print(Bytes(kRule));
    console_.Locate(16, 1);
    console_.Print(Bytes(kRule));
    console_.Locate(14, 1);
    console_.Print(rowText);
  }

  shell::Console& console_;
  FileTable& files_;
  FileHandle out_;
  std::string_view outputName_;
  int page_ = 0;  // completed pages
  int line_ = 0;  // text rows on the current page
  std::string pending_;  // the current text line's row not yet written
  std::array<char, 3 * kRowWidth> rowText_{};
};

struct Failure {
  std::string_view message;
  int code = 0;
};

// Writes the stub, the status line and four pages: the first 92 text rows,
// each page between blank rows, then blank rows up to the end.
Failure WriteProgram(shell::Console& console, FileTable& files, FileHandle in, FileHandle out,
                     std::string_view outputName, std::string_view credit) {
  if (const int error = fileio::FileWriteText(files, out, ViewerStub()); error != 0) {
    return {kCannotWrite, error};
  }
  if (const int error = fileio::FileWriteText(files, out, Bytes(BuildStatusLine(credit))); error != 0) {
    return {kCannotWrite, error};
  }
  RowPlacer placer(console, files, out, outputName);
  while (!placer.Full() && fileio::FileAtEnd(files, in) == 0) {
    // A piece of 255 bytes is not the whole line: the next read goes on
    // with it.
    bool lineGoesOn = true;
    while (lineGoesOn && !placer.Full()) {
      const std::string piece = fileio::FileReadLine(files, in);
      if (const int error = fileio::FileGetError(files, in); error != 0) return {kCannotRead, error};
      if (const int error = placer.Add(piece); error != 0) return {kCannotWrite, error};
      lineGoesOn = piece.size() == fileio::kMaxLine && fileio::FileAtEnd(files, in) == 0;
    }
    if (const int error = placer.EndLine(); error != 0) return {kCannotWrite, error};
  }
  if (const int error = fileio::FileGetError(files, in); error != 0) return {kCannotRead, error};
  if (const int error = placer.Finish(); error != 0) return {kCannotWrite, error};
  return {};
}

}  // namespace

std::string DeriveOutputName(std::string_view input, std::string_view given) {
  if (given.empty()) return std::string(input.substr(0, input.find('.'))) + ".COM";
  if (given.find('.') == std::string_view::npos) return std::string(given) + ".COM";
  return std::string(given);
}

shell::Outcome ConvertTextFile(shell::Console& console, platform::Dos& dos, const shell::ArgList& args,
                               std::string_view credit) {
  const std::string& input = args(2);
  const std::string& given = args(3);
  if (input.empty()) return Refused(kUsage);
  if (!NameFits(input)) return Refused(kBadInputName);
  if (!NameFits(given)) return Refused(kBadOutputName);
  std::string output = DeriveOutputName(input, given);
  // Creating the output would empty an input that is the same file.
  if (dos.SameFile(input, output)) return Refused(kBadOutputName);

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

  console.SetColors(7, 0);
  console.Clear();
  Failure failure = WriteProgram(console, files, in, out, output, credit);
  // Only a whole program takes the place of the old file.
  if (failure.code == 0) failure = {kCannotWrite, fileio::FileCommit(files, out)};
  fileio::FileCloseAll(files);
  if (failure.code != 0) {
    console.Locate(17, 1);  // below the progress box
    return FileFailed(failure.message, failure.code);
  }
  return shell::Outcome::Summary(std::move(output));
}

}  // namespace comout
