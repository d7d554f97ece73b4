// Names and files of the commands that take paths as the shell passed them
// (/U, /X): the DOS rule for names on the last component of a path, the
// output beside the input, and a file that is written whole or not at all.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/dos.h"
#include "shell/outcome.h"

namespace comout {

// Whether the last component of the path has 1 to 8 characters before its
// first dot, or in all when it has none. Characters are counted in the
// charset the path is written in.
bool PathNameFits(std::string_view path, const std::string& charset);

// The output path: the given one (extension added when its last component
// has no dot), else the input's directory and the input's last component up
// to its first dot, followed by extension.
std::string PathOutputName(std::string_view input, std::string_view given, std::string_view extension);

// Writes bytes as the file at path. The old file there is replaced only once
// every byte is written; otherwise it stays as it was and the failure is
// given, with its code in hexadecimal.
std::optional<shell::Message> WritePathFile(platform::Dos& dos, const std::string& path, std::string_view bytes);

}  // namespace comout
