#include "comout/com_writer.h"

#include <array>
#include <string>

#include "comout/com_image.h"
#include "comout/file_messages.h"
#include "fileio/FILEQ.h"
#include "host/host_text.h"

namespace comout {

namespace {

shell::Outcome Failed(std::string_view text, int code) {
  return shell::Outcome::Failed({shell::MessageForm::kDecimalCode, text, code});
}

}  // namespace

shell::Outcome WriteComFile(pc::Dos& dos, PageSet& pages, const WorkPage& workPage,
                            std::string_view baseName, std::string_view credit, int windowError) {
  for (int i = 1; i <= kLinesPerPage; ++i) pages.Page(kPageCount).Line(i) = workPage.Line(i);
  const ComImage image = BuildComImage(pages, workPage, credit);
  const std::string_view bytes = Bytes(image);
  // Stub, status line, pages 1 to 4: six writes.
  const std::array<std::string_view, 6> parts = {
      bytes.substr(0, kViewerStubSize),           bytes.substr(kStatusLineOffset, kRowWidth),
      bytes.substr(PageOffset(1), kPageImageSize), bytes.substr(PageOffset(2), kPageImageSize),
      bytes.substr(PageOffset(3), kPageImageSize), bytes.substr(PageOffset(4), kPageImageSize)};

  std::string name = std::string(baseName) + ".COM";
  fileio::FileTable files(dos);
  fileio::FileHandle out = -1;
  int fileError = windowError;
  fileio::FileOpen(files, name, "CW", 1, out, fileError);
  if (fileError != 0) return Failed(kCannotOpen, fileError);
  int writeError = 0;
  for (const std::string_view part : parts) {
    writeError = fileio::FileWriteText(files, out, part);
    if (writeError != 0) break;
  }
  // Only a whole program takes the place of the old file; a short one
  // would crash when run.
  if (writeError == 0) writeError = fileio::FileCommit(files, out);
  fileio::FileCloseAll(files);
  if (writeError != 0) return Failed(kCannotWrite, writeError);
  // The name as the host has it.
  return shell::Outcome::Summary(host::Cp857ToOutput(name));
}

}  // namespace comout
