// What /P and /H draw: what they are asked for, and the program and the font
// they draw it with.
#pragma once

#include <string>
#include <string_view>

#include "comout/com_image.h"
#include "host/files.h"
#include "picture/font.h"
#include "shell/result.h"

namespace picture {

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

// Reads the font at fontPath (through zlib's library, as it is compressed);
// or gives why not, naming it and the package that brings it.
shell::Status ReadDrawingFont(const std::string& fontPath, Font& font);

// Makes the output path (by default the program's name with `extension`
// beside it, in capitals after a name in capitals, as comout::OutputPath
// makes it) and reads the program and the font at fontPath; or gives what
// stopped it: a refused name, a file that cannot be read or is no generated
// program, zlib's library (which reads the font) that cannot be loaded, or
// a font that cannot be read.
shell::Result<Drawing> ReadDrawing(host::Files& dos, const DrawingRequest& request, std::string_view extension,
                                   const std::string& fontPath);

}  // namespace picture
