#include "comout/com_writer.h"

#include <array>
#include <string>

#include "comout/com_image.h"
#include "fileio/FILEQ.h"
#include "platform/cp857.h"
#include "shell/summary.h"

namespace comout {

namespace {

constexpr std::string_view kCannotOpen = "Dosya açılamıyor! ("_cp;
constexpr std::string_view kCannotWrite = "Dosya yazılamıyor! ("_cp;

// One line in light grey on black at the console's print position: the
// message, the code as a number and ")". Then every file is closed and a
// beep sounds.
void Report(shell::Console& console, fileio::FileTable& files, std::string_view message, int code) {
  console.SetColors(7, 0);
  console.Print(message);
  console.PrintNumber(code);
  console.PrintLine(")");
  fileio::FileCloseAll(files);
  console.Beep();
}

}  // namespace

WriteResult WriteComFile(shell::Console& console, PageSet& pages, const WorkPage& workPage,
                         std::string_view baseName, std::string_view credit, int& fileError) {
  for (int i = 1; i <= kLinesPerPage; ++i) pages.Page(kPageCount).Line(i) = workPage.Line(i);
  const ComImage image = BuildComImage(pages, workPage, credit);
  const std::string_view bytes = Bytes(image);
  // Stub, status line, pages 1 to 4: six writes.
  const std::array<std::string_view, 6> parts = {
      bytes.substr(0, kViewerStubSize),           bytes.substr(kStatusLineOffset, kRowWidth),
      bytes.substr(PageOffset(1), kPageImageSize), bytes.substr(PageOffset(2), kPageImageSize),
      bytes.substr(PageOffset(3), kPageImageSize), bytes.substr(PageOffset(4), kPageImageSize)};

  const std::string name = std::string(baseName) + ".COM";
  platform::Dos& dos = console.pc().dos();
  fileio::FileTable files(dos);
  fileio::FileHandle out = -1;
  fileio::FileOpen(files, name, "CW", 1, out, fileError);
  if (fileError != 0) {
    Report(console, files, kCannotOpen, fileError);
    return WriteResult::kFailed;
  }
  int writeError = 0;
  for (const std::string_view part : parts) {
    writeError = fileio::FileWriteText(files, out, part);
    if (writeError != 0) break;
  }
  fileio::FileClose(files, out);
  if (writeError != 0) {
    // A short program would crash when run: it must not stay behind.
    fileio::FileCloseAll(files);
    dos.Delete(name);
    Report(console, files, kCannotWrite, writeError);
    return WriteResult::kFailed;
  }
  shell::CommandSummary(console, credit);
  return WriteResult::kWritten;
}

}  // namespace comout
