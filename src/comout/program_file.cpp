/*
 * Recognises a generated program by its exact size and leading stub, then hands out rows as views
 * into the loaded image.
 */
#include "comout/program_file.h"

#include <algorithm>

#include "comout/host_paths.h"

namespace comout {

shell::Result<ComImage> ReadProgram(host::Files& dos, const std::string& path) {
  shell::Result<std::string> read = ReadPathFile(dos, path, kComImageSize);
  if (!read.ok()) return read.failure();
  const std::string& bytes = read.value();
  // A longer file arrives as 8519 bytes, so it fails here too.
  if (bytes.size() != kComImageSize || !std::string_view(bytes).starts_with(ViewerStub())) {
    return shell::Diagnostic{.text = shell::N_("%s is no program made by dorvekap"),
                             .arguments = {shell::Argument::Quoted(path)}};
  }
  ComImage image{};
  std::copy(bytes.begin(), bytes.end(), image.begin());
  return image;
}

std::string_view ProgramLine(const ComImage& image, int page, int line) {
  return Bytes(image).substr(PageOffset(page) + static_cast<std::size_t>(line) * kRowWidth, kRowWidth);
}

}  // namespace comout
