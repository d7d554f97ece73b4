#include "picture/drawing.h"

#include "comout/file_messages.h"
#include "comout/host_paths.h"
#include "comout/program_file.h"
#include "platform/cp857.h"
#include "platform/host_text.h"

namespace picture {

namespace {

using shell::MessageForm;
using shell::Outcome;

// Followed by the font's path and the package that brings it.
constexpr std::string_view kNoFont = "Yazı tipi okunamıyor: "_cp;
constexpr std::string_view kFontPackage = " (console-data)";

constexpr std::string_view kPageOption = "--page";
constexpr std::string_view kCellOption = "--cell";

struct Request {
  std::string input;
  std::string output;  // as given, or empty
  int page = 0;
  int cellWidth = 0;  // 0 until --cell is given
};

// The paths and options of the command line; gives the kind of refusal when
// it is no command: a usage error for a --cell without 8 or 9 after it, a
// plain refusal for no input, a third path, another option, or a page that
// is not 1 to 4.
std::optional<Outcome::Kind> ParseArguments(std::span<const std::string> args, bool takesPage, Request& request) {
  int paths = 0;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool last = i + 1 == args.size();
    if (arg == kCellOption) {
      if (request.cellWidth != 0 || last) return Outcome::Kind::kUsage;
      const std::string& width = args[++i];
      if (width != "8" && width != "9") return Outcome::Kind::kUsage;
      request.cellWidth = width[0] - '0';
    } else if (arg == kPageOption && takesPage) {
      if (request.page != 0 || last) return Outcome::Kind::kFailed;
      const std::string& number = args[++i];
      if (number.size() != 1 || number[0] < '1' || number[0] > '0' + comout::kPageCount) return Outcome::Kind::kFailed;
      request.page = number[0] - '0';
    } else if (arg.starts_with("--") || paths == 2) {
      return Outcome::Kind::kFailed;
    } else if (paths++ == 0) {
      request.input = arg;
    } else {
      request.output = arg;
    }
  }
  if (request.input.empty()) return Outcome::Kind::kFailed;
  if (request.cellWidth == 0) request.cellWidth = kGlyphWidth;
  return std::nullopt;
}

}  // namespace

std::optional<Outcome> ReadDrawing(platform::Dos& dos, std::span<const std::string> args, const DrawingCommand& command,
                                   const std::string& charset, const std::string& fontPath, Drawing& drawing) {
  Request request;
  if (const auto refusal = ParseArguments(args, command.takesPage, request)) {
    return Outcome::With(*refusal, {MessageForm::kRefusal, command.usage});
  }
  if (auto refusal = comout::OutputPath(dos, request.input, request.output, command.extension, charset,
                                        {comout::kBadProgramName, command.badOutputName}, drawing.output)) {
    return Outcome::Failed(std::move(*refusal));
  }
  drawing.input = request.input;
  drawing.page = request.page;
  drawing.cellWidth = request.cellWidth;
  if (const auto failure = comout::ReadProgram(dos, request.input, drawing.program)) return Outcome::Failed(*failure);
  if (!ReadFont(fontPath, drawing.font)) {
    return Outcome::Failed({MessageForm::kRefusal, std::string(kNoFont) + platform::CharsetToCp857(fontPath, charset) +
                                                       std::string(kFontPackage)});
  }
  return std::nullopt;
}

}  // namespace picture
