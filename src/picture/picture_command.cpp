#include "picture/picture_command.h"

#include <optional>
#include <string_view>
#include <vector>

#include "comout/com_image.h"
#include "comout/file_messages.h"
#include "comout/host_paths.h"
#include "comout/program_file.h"
#include "picture/font.h"
#include "picture/png.h"
#include "picture/render.h"
#include "platform/cp857.h"
#include "platform/host_text.h"
#include "preview/preview.h"

namespace picture {

namespace {

using shell::MessageForm;
using shell::Outcome;

constexpr std::string_view kUsage = "Komut:  DORVEKAP /P Program.COM Resim[.PNG] [--page 1-4]";
constexpr std::string_view kBadPictureName = "Dosya adı (PNG) hatalı!"_cp;
// Followed by the font's path and the package that brings it.
constexpr std::string_view kNoFont = "Yazı tipi okunamıyor: "_cp;
constexpr std::string_view kFontPackage = " (console-data)";

constexpr std::string_view kPageOption = "--page";

struct Request {
  std::string input;
  std::string output;  // as given, or empty
  int page = 0;        // 0 for all four
};

// The paths and the page of the command line; nothing when it is no /P
// command: no input, a third path, another option, or a page that is not 1
// to 4.
std::optional<Request> ParseArguments(std::span<const std::string> args) {
  Request request;
  int paths = 0;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == kPageOption) {
      if (request.page != 0 || i + 1 == args.size()) return std::nullopt;
      const std::string& number = args[++i];
      if (number.size() != 1 || number[0] < '1' || number[0] > '0' + comout::kPageCount) return std::nullopt;
      request.page = number[0] - '0';
    } else if (arg.starts_with("--") || paths == 2) {
      return std::nullopt;
    } else if (paths++ == 0) {
      request.input = arg;
    } else {
      request.output = arg;
    }
  }
  if (request.input.empty()) return std::nullopt;
  return request;
}

Outcome Refused(std::string_view text) { return Outcome::Failed({MessageForm::kRefusal, text}); }

}  // namespace

Outcome WritePicture(platform::Dos& dos, std::span<const std::string> args, const std::string& charset,
                     const std::string& fontPath) {
  const std::optional<Request> request = ParseArguments(args);
  if (!request) return Refused(kUsage);
  std::string output;
  if (auto refusal = comout::OutputPath(dos, request->input, request->output, ".PNG", kBadPictureName, output)) {
    return Outcome::Failed(std::move(*refusal));
  }

  comout::ComImage program{};
  if (const auto failure = comout::ReadProgram(dos, request->input, program)) return Outcome::Failed(*failure);
  Font font;
  if (!ReadFont(fontPath, font)) {
    return Refused(std::string(kNoFont) + platform::CharsetToCp857(fontPath, charset) + std::string(kFontPackage));
  }
  std::vector<platform::VideoMemory> screens;
  for (int page = 1; page <= comout::kPageCount; ++page) {
    if (request->page == 0 || request->page == page) screens.push_back(preview::PageScreen(program, page));
  }
  const std::optional<std::string> png = EncodePng(RenderScreens(screens, font));
  if (!png) return Outcome::Failed({MessageForm::kHexCode, comout::kCannotWrite, platform::doserr::kOutOfMemory});
  if (const auto failure = comout::WritePathFile(dos, output, *png)) return Outcome::Failed(*failure);
  return Outcome::Wrote(std::move(output));
}

}  // namespace picture
