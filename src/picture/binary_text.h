// /X --format bin: the four screens of a generated program as video memory
// holds them, for the text-art tools that show and keep such files; and
// what the formats of the screens (bin, ans, xb) share.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "comout/com_image.h"
#include "comout/unicode_text.h"
#include "host/files.h"
#include "shell/outcome.h"
#include "shell/result.h"

namespace picture {

// The screens of pages 1 to 4 as the viewer shows them while it waits for a
// key, one under the other: 100 rows of 80 cells, each its character byte
// and then its attribute byte.
std::string BinaryScreens(const comout::ComImage& image);

// A file of the screens: its extension, and what its SAUCE record says of
// it, when the command asks for one.
struct ScreensFile {
  std::string_view extension;
  std::uint8_t dataType = 0;
  std::uint8_t fileType = 0;
  std::array<std::uint16_t, 4> info{};
  // Text a terminal may be shown (ANSI art); otherwise binary data, which
  // standard output on a terminal does not take.
  bool text = false;
};

// /X IN [OUT] in a format of the screens: the file OUT (by default beside
// IN, its name with the format's extension in the name's case, as
// comout::OutputPath makes it) of the bytes that `bytesOf` makes of the
// generated program IN (or its refusal), then, when command.sauce asks for
// one, Ctrl+Z and a SAUCE record of the format with the title, author,
// group, date and cell width asked for and the font of command.charset.
shell::Outcome WriteScreensFile(host::Files& dos, const comout::TextCommand& command, const ScreensFile& format,
                                const std::function<shell::Result<std::string>(const comout::ComImage&)>& bytesOf);

// /X IN [OUT] --format bin: BinaryScreens in PROGRAM.BIN, in code page 857,
// with the record of binary text 80 columns wide, which binary text always
// has.
shell::Outcome WriteBinaryText(host::Files& dos, const comout::TextCommand& command);

}  // namespace picture
