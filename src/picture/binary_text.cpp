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
  cells.reserve(comout::kPageCount * pc::kScreenRows * pc::kScreenCols * 2);
  for (int page = 1; page <= comout::kPageCount; ++page) {
    for (const pc::Cell& cell : preview::PageScreen(image, page).cells) {
      cells += static_cast<char>(cell.ch);
      cells += static_cast<char>(cell.attr);
    }
  }
  return cells;
}

Outcome WriteBinaryText(host::Files& dos, const comout::TextCommand& command) {
  const std::string& input = command.input;
  // The record's refusals come before anything is read, as for a text.
  shell::Result<comout::Sauce> record = comout::RequestedSauce(*command.sauce, input, command.charset);
  if (!record.ok()) return Outcome::Failed(std::move(record.failure()));
  shell::Result<std::string> output = comout::OutputPath(dos, input, command.output, ".bin");
  if (!output.ok()) return Outcome::Failed(std::move(output.failure()));
  shell::Result<comout::ComImage> program = comout::ReadProgram(dos, input);
  if (!program.ok()) return Outcome::Failed(std::move(program.failure()));
  comout::Sauce& sauce = record.value();
  sauce.dataType = comout::kSauceBinaryText;
  sauce.fileType = static_cast<std::uint8_t>(pc::kScreenCols / 2);
  std::string bytes = BinaryScreens(program.value());
  comout::AppendSauce(bytes, std::move(sauce));
  return comout::WriteCommandOutput(dos, std::move(output.value()), std::move(bytes));
}

}  // namespace picture
