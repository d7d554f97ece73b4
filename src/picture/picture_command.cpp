#include "picture/picture_command.h"

#include <optional>
#include <string_view>
#include <vector>

#include "comout/file_messages.h"
#include "comout/host_paths.h"
#include "picture/png.h"
#include "picture/render.h"
#include "platform/cp857.h"
#include "platform/libraries.h"
#include "preview/preview.h"

namespace picture {

namespace {

constexpr DrawingCommand kPicture = {
    "Komut:  DORVEKAP /P Program.COM Resim[.PNG] [--page 1-4] [--cell 8|9]",
    ".PNG",
    "Dosya adı (PNG) hatalı!"_cp,
};

}  // namespace

shell::Outcome WritePicture(platform::Dos& dos, const DrawingRequest& request, const std::string& fontPath) {
  Drawing drawing;
  if (auto refusal = ReadDrawing(dos, request, kPicture, fontPath, drawing)) return std::move(*refusal);
  std::vector<platform::VideoMemory> screens;
  for (int page = 1; page <= comout::kPageCount; ++page) {
    if (request.page == 0 || request.page == page) screens.push_back(preview::PageScreen(drawing.program, page));
  }
  const platform::Png* lib = platform::LoadPng();
  if (lib == nullptr) {
    return shell::Outcome::Failed({shell::MessageForm::kLine, platform::CannotLoad(platform::kPngLibrary)});
  }
  const std::optional<std::string> png = EncodePng(*lib, RenderScreens(screens, drawing.font, request.cellWidth));
  if (!png) {
    return shell::Outcome::Failed({shell::MessageForm::kHexCode, comout::kCannotWrite, platform::doserr::kOutOfMemory});
  }
  if (const auto failure = comout::WritePathFile(dos, drawing.output, *png)) return shell::Outcome::Failed(*failure);
  return shell::Outcome::Wrote(std::move(drawing.output));
}

}  // namespace picture
