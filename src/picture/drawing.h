// What /P and /H draw: what they are asked for, and the program and the font
// they draw it with.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "comout/com_image.h"
#include "picture/font.h"
#include "platform/dos.h"
#include "shell/outcome.h"

namespace picture {

// A drawing command's own texts.
struct DrawingCommand {
  std::string_view usage;          // shown when no program is named
  std::string_view extension;      // added to an output name without a dot
  std::string_view badOutputName;  // the refusal of an output name
};

// What a drawing command is asked to draw, and where: the program and the
// output as the shell passed them ("" for the one beside the program).
struct DrawingRequest {
  std::string input = {};
  std::string output = {};
  int page = 0;  // 1 to 4, or 0 for all four
  int cellWidth = kGlyphWidth;
};

// What is drawn: the request with its output path made, the program read
// and the font.
struct Drawing {
  DrawingRequest request;
  std::string output;
  comout::ComImage program{};
  Font font;
};

// Reads the font at fontPath; gives the refusal that names it and the
// package that brings it when it cannot.
std::optional<shell::Message> ReadDrawingFont(const std::string& fontPath, Font& font);

// Makes the output path (by default the program's name with the command's
// extension beside it) and reads the program and the font at fontPath.
// Gives the outcome of what stopped it: no program named (a usage error),
// a refused name, a file that cannot be read or is no generated program, or
// a font that cannot be read.
std::optional<shell::Outcome> ReadDrawing(platform::Dos& dos, const DrawingRequest& request,
                                          const DrawingCommand& command, const std::string& fontPath,
                                          Drawing& drawing);

}  // namespace picture
