// What /P and /H draw: their command lines, and the program and the font
// they draw it with.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "comout/com_image.h"
#include "picture/font.h"
#include "platform/dos.h"
#include "shell/outcome.h"

namespace picture {

// A drawing command's own texts and options.
struct DrawingCommand {
  std::string_view usage;          // shown for a command line it cannot take
  std::string_view extension;      // added to an output name without a dot
  std::string_view badOutputName;  // the refusal of an output name
  bool takesPage = false;          // whether --page N is one of its options
};

// What a drawing command is to draw, and where.
struct Drawing {
  std::string input;  // the program's path, as given
  std::string output;
  int page = 0;  // 1 to 4, or 0 for all four
  int cellWidth = kGlyphWidth;
  comout::ComImage program{};
  Font font;
};

// Reads a drawing command's arguments, IN [OUT] with --page N (1 to 4, when
// the command takes it) and --cell 8 or 9 anywhere among them; then makes
// the output path (by default IN's name with the command's extension beside
// it) and reads the program IN and the font at fontPath. charset is that of
// the paths. Gives the outcome of what stopped it: the usage line (a usage
// error for a bad --cell), a refused name, a file that cannot be read or is
// no generated program, or a font that cannot be read.
std::optional<shell::Outcome> ReadDrawing(platform::Dos& dos, std::span<const std::string> args,
                                          const DrawingCommand& command, const std::string& charset,
                                          const std::string& fontPath, Drawing& drawing);

}  // namespace picture
