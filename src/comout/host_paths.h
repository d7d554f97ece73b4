// Names and files of the commands that take paths as the shell passed them
// (/U, /X, /P, ...): the output beside the input unless given, the DOS rule
// for a program's name, and a file that is written whole or not at all.
#pragma once

#include <string>
#include <string_view>

#include "platform/dos.h"
#include "shell/result.h"

namespace comout {

// The output path of a command that reads `input` (a path of any length):
// `given` as it is, with `extension` added when its last component has no
// dot; else beside the input, its last component up to its first dot, then
// `extension`. Only a ".COM" output whose name is not given in full (derived,
// or given without a dot) follows the DOS rule of at most 8 characters before
// the dot; an output with an empty name, or that is the input itself, is
// refused.
shell::Result<std::string> OutputPath(platform::Dos& dos, std::string_view input, std::string_view given,
                                      std::string_view extension);

// Reads the whole file at path (one byte more than `most`, so that a longer
// file shows), or why it cannot be read.
shell::Result<std::string> ReadPathFile(platform::Dos& dos, const std::string& path, std::size_t most);

// Writes bytes as the file at path. The old file there is replaced only once
// every byte is written; otherwise it stays as it was and the failure is
// given.
shell::Status WritePathFile(platform::Dos& dos, const std::string& path, std::string_view bytes);

// The failure of reading the file at path, with DOS code `code`: the host's
// reason for it when it gave one.
shell::Diagnostic CannotRead(platform::Dos& dos, std::string_view path, int code);

}  // namespace comout
