/*
 * Draws the chosen pages of a program as one PNG file. ReadDrawing supplies the path, program and
 * font, PageScreen the video memory of each page, and EncodeScreensPng the bytes, which are
 * written only once complete.
 */
#include "picture/picture_command.h"

#include <cerrno>
#include <optional>
#include <vector>

#include "comout/host_paths.h"
#include "host/libraries.h"
#include "picture/png_encoder.h"
#include "picture/render.h"
#include "preview/preview.h"

namespace picture {

shell::Outcome WritePicture(host::Files& dos, const DrawingRequest& request, const std::string& fontPath) {
  shell::Result<Drawing> read = ReadDrawing(dos, request, ".png", fontPath);
  if (!read.ok()) return shell::Outcome::Failed(std::move(read.failure()));
  Drawing& drawing = read.value();
  std::vector<pc::VideoMemory> screens;
  for (int page = 1; page <= comout::kPageCount; ++page) {
    // Page 0 takes all four screens, and page 3 only the third. A number outside 0 to 4 would
    // match none and leave the list empty.
    if (request.page == 0 || request.page == page) screens.push_back(preview::PageScreen(drawing.program, page));
  }
  const host::Png* lib = host::LoadPng();
  if (lib == nullptr) {
    return shell::Outcome::Failed(shell::CannotLoad(host::kPngLibrary));
  }
  const std::optional<std::string> png = EncodeScreensPng(*lib, screens, drawing.font, request.cellWidth);
  // The encoder gives nothing when memory ran out, hence the error codes reported for the output
  // path.
  if (!png) {
    return shell::Outcome::Failed(
        shell::FileFailure(shell::N_("cannot write %s"), drawing.output, pc::doserr::kOutOfMemory, ENOMEM));
  }
  return shell::Outcome::AsBinary(comout::WriteCommandOutput(dos, std::move(drawing.output), std::move(*png)));
}

}  // namespace picture
