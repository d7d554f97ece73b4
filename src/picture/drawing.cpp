/*
 * Gathers what a drawing needs before anything is drawn: the output path, the program and the
 * font, in that order. ReadDrawing stops at the first failure and returns it; ReadDrawingFont also
 * serves callers that need the font alone.
 */
#include "picture/drawing.h"

#include "comout/host_paths.h"
#include "comout/program_file.h"
#include "host/libraries.h"

namespace picture {

shell::Status ReadDrawingFont(const std::string& fontPath, Font& font) {
  const host::Zlib* zlib = host::LoadZlib();
  if (zlib == nullptr) return shell::CannotLoad(host::kZlibLibrary);
  // ReadFont tells only success or failure, so a missing file and a wrong format give the same
  // message. After a failure the font may be partly filled and must not be used.
  if (!ReadFont(*zlib, fontPath, font)) {
    return shell::Diagnostic{.text = shell::N_("cannot read the font %s (of the package console-data)"),
                             .arguments = {shell::Argument::Quoted(fontPath)}};
  }
  return shell::Done{};
}

shell::Result<Drawing> ReadDrawing(host::Files& dos, const DrawingRequest& request, std::string_view extension,
                                   const std::string& fontPath) {
  Drawing drawing;
  drawing.request = request;
  shell::Result<std::string> output = comout::OutputPath(dos, request.input, request.output, extension);
  if (!output.ok()) return output.failure();
  drawing.output = std::move(output.value());
  shell::Result<comout::ComImage> program = comout::ReadProgram(dos, request.input);
  if (!program.ok()) return program.failure();
  drawing.program = program.value();
  shell::Status font = ReadDrawingFont(fontPath, drawing.font);
  if (!font.ok()) return font.failure();
  return drawing;
}

}  // namespace picture
