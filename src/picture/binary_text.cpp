#include "picture/binary_text.h"

#include <string_view>

#include "comout/host_paths.h"
#include "comout/program_file.h"
#include "comout/sauce.h"
#include "preview/preview.h"

namespace picture {

namespace {

using shell::Message;
using shell::MessageForm;
using shell::Outcome;

constexpr std::string_view kUsage = "Usage: dorvekap /X PROGRAM.COM [FILE.BIN] --format bin";
constexpr std::string_view kBadName = "Bad file name (BIN)!";
constexpr char kEndOfFile = 0x1A;

}  // namespace

std::string BinaryScreens(const comout::ComImage& image) {
  std::string cells;
  cells.reserve(comout::kPageCount * platform::kScreenRows * platform::kScreenCols * 2);
  for (int page = 1; page <= comout::kPageCount; ++page) {
    for (const platform::Cell& cell : preview::PageScreen(image, page).cells) {
      cells += static_cast<char>(cell.ch);
      cells += static_cast<char>(cell.attr);
    }
  }
  return cells;
}

Outcome WriteBinaryText(platform::Dos& dos, const comout::TextCommand& command) {
  const std::string& input = command.input;
  if (input.empty()) return Outcome::With(Outcome::Kind::kUsage, {MessageForm::kRefusal, kUsage});
  std::string output;
  if (auto refusal = comout::OutputPath(dos, input, command.output, ".BIN", kBadName, output)) {
    return Outcome::Failed(std::move(*refusal));
  }
  comout::ComImage image{};
  if (auto failure = comout::ReadProgram(dos, input, image)) return Outcome::Failed(std::move(*failure));
  const std::string charset = "CP857";
  auto record = comout::RequestedSauce(command.sauce.value_or(comout::SauceRequest{}), input, charset);
  if (Message* refusal = std::get_if<Message>(&record)) return Outcome::Failed(std::move(*refusal));
  comout::Sauce& sauce = std::get<comout::Sauce>(record);
  std::string bytes = BinaryScreens(image);
  sauce.fileSize = static_cast<std::uint32_t>(bytes.size());
  sauce.dataType = comout::kSauceBinaryText;
  sauce.fileType = static_cast<std::uint8_t>(platform::kScreenCols / 2);
  sauce.font = *comout::SauceFont(charset);
  bytes += kEndOfFile;
  bytes += comout::SauceBytes(sauce);
  if (auto failure = comout::WritePathFile(dos, output, bytes)) return Outcome::Failed(std::move(*failure));
  return Outcome::Wrote(std::move(output));
}

}  // namespace picture
