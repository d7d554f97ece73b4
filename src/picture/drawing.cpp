#include "picture/drawing.h"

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

}  // namespace

std::optional<shell::Message> ReadDrawingFont(const std::string& fontPath, Font& font) {
  if (ReadFont(fontPath, font)) return std::nullopt;
  return shell::Message{MessageForm::kRefusal,
                        std::string(kNoFont) + platform::LocaleToCp857(fontPath) + std::string(kFontPackage)};
}

std::optional<Outcome> ReadDrawing(platform::Dos& dos, const DrawingRequest& request, const DrawingCommand& command,
                                   const std::string& fontPath, Drawing& drawing) {
  if (request.input.empty()) return Outcome::With(Outcome::Kind::kUsage, {MessageForm::kRefusal, command.usage});
  if (auto refusal =
          comout::OutputPath(dos, request.input, request.output, command.extension, command.badOutputName,
                             drawing.output)) {
    return Outcome::Failed(std::move(*refusal));
  }
  drawing.request = request;
  if (const auto failure = comout::ReadProgram(dos, request.input, drawing.program)) return Outcome::Failed(*failure);
  if (auto refusal = ReadDrawingFont(fontPath, drawing.font)) return Outcome::Failed(std::move(*refusal));
  return std::nullopt;
}

}  // namespace picture
