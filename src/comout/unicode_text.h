// /U and /X: generated programs from and to the text files of this system,
// in the character each byte shows as on the PC, with paths as the shell
// passed them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "comout/com_image.h"
#include "comout/sauce.h"
#include "host/files.h"
#include "shell/outcome.h"

namespace comout {

// What /U and /X are asked to do: the file to read and the one to write, as
// the shell passed them ("" for the one beside the input), the charset of
// the text ("" for /U where none is given), and for /X the SAUCE record to
// put after it, if any.
struct TextCommand {
  std::string input;
  std::string output;
  std::string charset;
  std::optional<SauceRequest> sauce = std::nullopt;
};

// /U IN [OUT]: the text file IN, in its charset (a UTF-8 byte-order mark
// skipped), into the program OUT (by default beside IN, its name with
// ".com", or ".COM" after a name in capitals, as OutputPath makes it), its
// lines placed as /C places the lines of a CP857 text. LF, CR LF
// and CR end lines; a tab goes on to the next multiple of 8 columns. The
// charset is the command's, else the one the font of the text's SAUCE
// record names, else the locale's. A text with a SAUCE record of character
// data, one named .ans and one that holds a control sequence (ESC [ ...)
// are read as a terminal shows them instead (AnsiScreen): the first 92 rows
// of its screen are the lines. A character CP857 lacks, or bytes that are
// no character, in what would be placed are refused with their line and
// column before anything is written.
shell::Outcome ConvertUnicodeText(host::Files& dos, const TextCommand& command, std::string_view credit);

// /X IN [OUT]: the four pages of the generated program IN as UTF-8 text in
// OUT (by default beside IN, its name with ".txt", or ".TXT" after a name
// in capitals, as OutputPath makes it): 23 lines a page, each
// ended by LF, trailing blanks cut. /U turns it back into the same program,
// but that a NUL byte comes back as a blank. With a SAUCE request the text
// is as its viewers show it: lines ended by CR LF, but one of 80 columns,
// which they go on from at the next row by themselves; in code page 857 the
// pages' own bytes, a byte the viewers act on (ViewersActOn) refused with
// its page, line and column. Ctrl+Z and a record of character data follow
// the text: 80 columns, its lines, the font of its charset, which must be a
// code page SAUCE names (a usage error otherwise).
shell::Outcome ExtractUnicodeText(host::Files& dos, const TextCommand& command);

// The text /X writes of a program's pages: 23 lines a page, each byte as
// its character in UTF-8, blanks at the end of a line cut, each line ended
// by LF.
std::string ProgramText(const ComImage& image);

// The 23 lines of page 1 to 4 of that text.
std::string PageText(const ComImage& image, int page);

}  // namespace comout
