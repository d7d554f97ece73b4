/*
 * Writes the screens of a program to a file in a format that the caller describes.
 * WriteScreensFile is the path the formats share: a ScreensFile gives the extension and the
 * record's fields, and a callback makes the bytes from the program. WriteBinaryText is its
 * plainest user, with BinaryScreens as the callback. Each step returns its failure at once, and
 * the output is written last, so a refusal leaves no new file behind.
 */
#include "picture/binary_text.h"

#include <string>
#include <utility>

#include "comout/host_paths.h"
#include "comout/program_file.h"
#include "comout/sauce.h"
#include "preview/preview.h"

namespace picture {

using shell::Outcome;

std::string BinaryScreens(const comout::ComImage& image) {
  std::string cells;
  // 4 pages of 25 rows of 80 cells at 2 bytes each are 16000 bytes, taken in one allocation.
  cells.reserve(comout::kPageCount * pc::kScreenRows * pc::kScreenCols * 2);
  for (int page = 1; page <= comout::kPageCount; ++page) {
    for (const pc::Cell& cell : preview::PageScreen(image, page).cells) {
      cells += static_cast<char>(cell.ch);
      cells += static_cast<char>(cell.attr);
    }
  }
  return cells;
}

Outcome WriteScreensFile(host::Files& dos, const comout::TextCommand& command, const ScreensFile& format,
                         const std::function<shell::Result<std::string>(const comout::ComImage&)>& bytesOf) {
  const std::string& input = command.input;
  // The record's refusals come before anything is read, as for a text.
  std::optional<comout::Sauce> sauce;
  if (command.sauce) {
    shell::Result<comout::Sauce> record = comout::RequestedSauce(*command.sauce, input, command.charset);
    if (!record.ok()) return Outcome::Failed(std::move(record.failure()));
    sauce = std::move(record.value());
  }
  // The output name is settled before the program is read, so a refused name is reported first.
  shell::Result<std::string> output = comout::OutputPath(dos, input, command.output, format.extension);
  if (!output.ok()) return Outcome::Failed(std::move(output.failure()));
  shell::Result<comout::ComImage> program = comout::ReadProgram(dos, input);
  if (!program.ok()) return Outcome::Failed(std::move(program.failure()));
  shell::Result<std::string> bytes = bytesOf(program.value());
  if (!bytes.ok()) return Outcome::Failed(std::move(bytes.failure()));
  // The request knows nothing of the format, so its type fields are filled in here. The record
  // joins the bytes before the write, and both go out as one output.
  if (sauce) {
    sauce->dataType = format.dataType;
    sauce->fileType = format.fileType;
    sauce->info = format.info;
    comout::AppendSauce(bytes.value(), std::move(*sauce));
  }
  Outcome wrote = comout::WriteCommandOutput(dos, std::move(output.value()), std::move(bytes.value()));
  return format.text ? wrote : Outcome::AsBinary(std::move(wrote));
}

Outcome WriteBinaryText(host::Files& dos, const comout::TextCommand& command) {
  // Binary text 80 columns wide: FileType is half the width.
  constexpr ScreensFile kBin{".bin", comout::kSauceBinaryText, pc::kScreenCols / 2, {}};
  return WriteScreensFile(dos, command, kBin, [](const comout::ComImage& image) -> shell::Result<std::string> {
    return BinaryScreens(image);
  });
}

}  // namespace picture
